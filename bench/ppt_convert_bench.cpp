// Speed of the presentation converter on the program's office: a deck of many slides (one
// text box, a table and a group each) and a deck of one slide with very many shapes. Prints
// seconds and guarded calls into the office for each conversion.
// usage: ppt_convert_bench [slides, default 200] [shapes, default 10000]
// (run with QT_QPA_PLATFORM=offscreen where there is no display)
#include "common/GeneratedTables.h"
#include "core/Globals.h"
#include "core/dlgProgress.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/CodePage.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeSuite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using office::DocumentKind;

// The head of a flat OpenDocument presentation: the namespaces the shapes below use and the
// mimetype that lets the office load the single XML file as a presentation.
const char kHead[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:body><office:presentation>
)";
const char kTail[] = "</office:presentation></office:body></office:document>\n";

// A rectangle with Simplified text and its number, placed on a grid of 20 columns 12 mm apart and
// 30 rows 6 mm apart, so positions repeat every 600 boxes; for n = 45: x = 10 + 5 * 12 = 70 mm, y
// = 10 + 2 * 6 = 22 mm.
QString Box(int n)
{
    return QStringLiteral("<draw:rect svg:x=\"%1mm\" svg:y=\"%2mm\" svg:width=\"20mm\" svg:height=\"5mm\"><text:p>软件%3</text:p></draw:rect>")
        .arg(10 + n % 20 * 12)
        .arg(10 + n / 20 % 30 * 6)
        .arg(n);
}

// Each slide holds Box(s), a frame with a table of one row and two cells, and a group of Box(s +
// 1) and Box(s + 2), so neighbouring slides share numbers but never a page; pages are named p1
// upwards.
QByteArray ManySlides(int slides)
{
    QString xml = QString::fromLatin1(kHead);
    for (int s = 0; s < slides; ++s)
        xml += QStringLiteral("<draw:page draw:name=\"p%1\">").arg(s + 1) + Box(s) +
               QStringLiteral("<draw:frame svg:x=\"2cm\" svg:y=\"8cm\" svg:width=\"8cm\" svg:height=\"2cm\"><table:table>"
                              "<table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
                              "<table:table-cell><text:p>鼠标</text:p></table:table-cell><table:table-cell><text:p>网络"
                              "</text:p></table:table-cell></table:table-row></table:table></draw:frame><draw:g>") +
               Box(s + 1) + Box(s + 2) + QStringLiteral("</draw:g></draw:page>\n");
    return (xml + QString::fromLatin1(kTail)).toUtf8();
}

// All shapes go on the single page p1; beyond 600 shapes the grid of Box repeats and boxes lie on
// one another.
QByteArray ManyShapes(int shapes)
{
    QString xml = QString::fromLatin1(kHead) + QStringLiteral("<draw:page draw:name=\"p1\">");
    for (int n = 0; n < shapes; ++n)
        xml += Box(n);
    return (xml + QStringLiteral("</draw:page>\n") + QString::fromLatin1(kTail)).toUtf8();
}

// Writes the flat XML, then has the program's office load it as a presentation and store it with
// the PowerPoint 97 filter; only a failed or short write gives false, and nothing the office does
// changes the returned value.
bool MakePpt(const QString& flatPath, const QByteArray& flat, const QString& pptPath)
{
    QFile file(flatPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(flat) != flat.size())
        return false;
    file.close();
    office_session::ProgramOffice().Load(flatPath, DocumentKind::Presentation)
        .StoreAs(pptPath, QString::fromLatin1(office::kFilterPowerPoint97));
    return true;
}

// The office's call statistics before and after the conversion give the guarded calls made and the
// seconds spent inside them; with 2 s in all and 0.5 s inside, 25% is printed.
bool Measure(const char* what, const QString& ppt, const QString& output)
{
    const office::CallStatistics before = office_session::ProgramOffice().Statistics();
    QElapsedTimer timer;
    timer.start();
    const bool ok = ConvertPPT(dlgProgress(), ppt, output, ConvFlags{true, false, false, false});
    const double seconds = timer.elapsed() / 1000.0;
    const office::CallStatistics after = office_session::ProgramOffice().Statistics();
    std::printf("%s: %s in %.2f s, %ld guarded calls into the office (%.1f%% of the time inside them)\n", what,
                ok ? "converted" : "FAILED", seconds, after.calls - before.calls,
                100.0 * (after.seconds - before.seconds) / seconds);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A count that is not a number gives 0 from atoi: a deck with no slides or no shapes.
    const int slides = argc > 1 ? std::atoi(argv[1]) : 200;
    const int shapes = argc > 2 ? std::atoi(argv[2]) : 10000;
    // A data folder already named in the environment is kept; otherwise the build's is used.
    if (qEnvironmentVariableIsEmpty("TEZDESK_DATA_DIR"))
        qputenv("TEZDESK_DATA_DIR", TEZDESK_BUILD_DATA_DIR);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The program's home and the office profile both lie in the temporary folder, which is removed
    // with dir when main returns.
    qputenv("TEZDESK_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    settings.profileDir = dir.filePath(QStringLiteral("profile"));
    office_session::SetProgramOfficeSettings(settings);
    FormSlot<FrmMain>() = new FrmMain;
    // The conversion library's environment, a statement and the ten generated tables must exist
    // before any conversion.
    _TezCreateEnv(&ghEnv);
    _TezCreateStmt(ghEnv, &ghStmt, 1000);
    for (int i = 0; i < 10; ++i)
        _TezLoadCCT(ghEnv, i, ToSystemCodePage(generated_tables::tablePath(i)).constData(), 0, 0);
    if (!InitPowerPointApp()) {
        std::fprintf(stderr, "ppt_convert_bench: the office does not start\n");
        return 1;
    }
    bool ok = false;
    try {
        const QString slidesPpt = dir.filePath(QStringLiteral("slides.ppt"));
        const QString shapesPpt = dir.filePath(QStringLiteral("shapes.ppt"));
        // With &&, the second deck is not made when the first could not be.
        ok = MakePpt(dir.filePath(QStringLiteral("slides.fodp")), ManySlides(slides), slidesPpt) &&
             MakePpt(dir.filePath(QStringLiteral("shapes.fodp")), ManyShapes(shapes), shapesPpt);
        std::printf("%d slides, %d shapes on one slide\n", slides, shapes);
        // The first measurement runs only when both decks were made; the second runs whatever ok
        // is, so its line is always printed, and its result is still combined with the earlier
        // ones.
        ok = ok && Measure("many slides", slidesPpt, dir.filePath(QStringLiteral("slides.out.ppt")));
        ok = Measure("many shapes", shapesPpt, dir.filePath(QStringLiteral("shapes.out.ppt"))) && ok;
    } catch (const office::OfficeError& e) {
        std::fprintf(stderr, "ppt_convert_bench: %s\n", qPrintable(e.message()));
    }
    // The presentation application is closed before the program's office is stopped.
    ExitPowerPointApp();
    office_session::StopProgramOffice();
    return ok ? 0 : 1;
}
