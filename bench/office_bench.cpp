// Speed of the office conversion. First the office layer alone: one office process loads,
// stores under a new name in the same format and closes 100 small Word, Excel and PowerPoint
// documents (the Word documents once more through the RTF route). Then the converters on the
// program's one office: 100 small workbooks through ConvertXLS and 100 small presentations
// through ConvertPPT, one sheet of 100,000 text cells, and one presentation of 200 slides.
// Prints documents per second, seconds, and the guarded calls into the office (each a group
// of cross-process calls) with the share of the time spent inside them.
// usage: office_bench [documents, default 100]
// (run with QT_QPA_PLATFORM=offscreen where there is no display)
#include "common/LoadGeneratedTables.h"
#include "core/ConvertOptions.h"
#include "core/Globals.h"
#include "core/dlgProgress.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/Form.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeSuite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

using office::DocumentKind;

// Writes the whole array, replacing any earlier file; true only when the open succeeds and every
// byte was written, so a short write counts as failure.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const char kFlatSheet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="工作表1">
<table:table-row><table:table-cell><text:p>软件</text:p></table:table-cell><table:table-cell><text:p>鼠标</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell><text:p>网络</text:p></table:table-cell><table:table-cell><text:p>数据库</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)";

// Flat presentation of one slide with one text frame, written as s.fodp and converted into s.ppt.
const char kFlatSlides[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:body><office:presentation><draw:page draw:name="page1">
<draw:frame svg:x="2cm" svg:y="2cm" svg:width="10cm" svg:height="3cm"><draw:text-box><text:p>软件和鼠标</text:p></draw:text-box></draw:frame>
</draw:page></office:presentation></office:body></office:document>
)";

// RTF source with a header and one paragraph, written as s.rtf and converted into s.doc.
const char kRtf[] = "{\\rtf1\\ansi{\\header\\pard \\u36575?\\u20214?\\par}\\pard \\u36575?\\u20214?\\u21644?\\u40736?\\u27161?\\par}";

// The three small source documents in Word 97, Excel 97 and PowerPoint 97 format, made once
// by the office's own command-line conversion.
bool MakeSources(const QString& dir)
{
    // All three inputs must be on disk before any conversion; one failed write ends the setup with
    // false.
    if (!Write(dir + "/s.rtf", kRtf) || !Write(dir + "/s.fods", kFlatSheet) || !Write(dir + "/s.fodp", kFlatSlides))
        return false;
    const QString program = office::DefaultOfficeSettings().programDir + "/soffice.bin";
    // A private user profile inside the temporary folder, passed as a file URL, keeps these
    // conversions apart from the user's own office profile.
    const QString profile = "-env:UserInstallation=" + QUrl::fromLocalFile(dir + "/cli-profile").toString();
    // One process per target format, since --convert-to takes a single format; each pair names the
    // target extension and its input file.
    for (const auto& [format, input] : {std::pair("doc", "s.rtf"), std::pair("xls", "s.fods"), std::pair("ppt", "s.fodp")}) {
        // The first start on a fresh profile only sets it up and ends (code 81): run again.
        for (int attempt = 0; attempt < 2 && !QFile::exists(dir + "/s." + format); ++attempt) {
            QProcess p;
            p.start(program, {"--headless", "--norestore", profile, "--convert-to", format, "--outdir", dir,
                              dir + "/" + input});
            // A process still running after two minutes aborts the setup; the exit code is not
            // read, only whether the output appeared.
            if (!p.waitForFinished(120000))
                return false;
        }
    }
    // Success is judged only by the three output files existing, whatever the processes returned.
    return QFile::exists(dir + "/s.doc") && QFile::exists(dir + "/s.xls") && QFile::exists(dir + "/s.ppt");
}

// A flat spreadsheet of one sheet holding rows x columns text cells.
QByteArray BigSheet(int rows, int columns)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="数据">
)";
    // The cell template is built once as UTF-8; each cell replaces "%1" in a copy, so the template
    // keeps its placeholder.
    const QByteArray cell = QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>软件和鼠标%1</text:p></table:table-cell>").toUtf8();
    for (int r = 0; r < rows; ++r) {
        xml += "<table:table-row>";
        // Each cell holds its running index r * columns + c, so every text differs; with 10
        // columns, row 3 column 4 holds 34.
        for (int c = 0; c < columns; ++c)
            xml += QByteArray(cell).replace("%1", QByteArray::number(r * columns + c));
        xml += "</table:table-row>\n";
    }
    return xml + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

// A flat presentation of the given number of slides, each with a text frame and a notes page.
QByteArray ManySlides(int slides)
{
    // The presentation namespace is declared as well, because every page carries a notes element.
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:body><office:presentation>
)";
    // Every %1 in the page takes the same index i, which names the page p<i> and numbers both the
    // slide text and the note text.
    for (int i = 0; i < slides; ++i)
        xml += QStringLiteral("<draw:page draw:name=\"p%1\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"10cm\" "
                              "svg:height=\"3cm\"><draw:text-box><text:p>软件和鼠标 %1</text:p></draw:text-box></draw:frame>"
                              "<presentation:notes><draw:frame presentation:class=\"notes\" svg:x=\"2cm\" svg:y=\"14cm\" "
                              "svg:width=\"17cm\" svg:height=\"10cm\"><draw:text-box><text:p>网络 %1</text:p></draw:text-box>"
                              "</draw:frame></presentation:notes></draw:page>\n").arg(i).toUtf8();
    return xml + "</office:presentation></office:body></office:document>\n";
}

// A document of the kind written in the format through the program's office.
QString Through(const QString& flat, const QByteArray& bytes, const QString& target, DocumentKind kind, const char* filter)
{
    // A failed write of the flat file returns an empty path.
    if (!Write(flat, bytes))
        return QString();
    // Load and store run on the program's office session, the same one the converters use; an
    // office failure arrives as OfficeError, caught in ConverterCases.
    office_session::ProgramOffice().Load(flat, kind).StoreAs(target, QString::fromLatin1(filter));
    return target;
}

using Converter = bool (*)(DlgProgress&, const QString&, const QString&, ConvFlags);

// Runs the converter over the sources; prints seconds, documents per second and calls.
void TimeConverter(const char* what, Converter convert, const QStringList& sources, const QString& outDir)
{
    // The session's statistics are cumulative, so the printed figures are differences between
    // snapshots taken around the loop.
    const office::CallStatistics before = office_session::ProgramOffice().Statistics();
    QElapsedTimer timer;
    timer.start();
    int failed = 0;
    for (int i = 0; i < sources.size(); ++i) {
        // Targets are prefixed with the source index, so repeated conversions of the same s.xls
        // each get their own file, such as c7-s.xls.
        const QString target = QDir(outDir).filePath(QStringLiteral("c%1-").arg(i) + QFileInfo(sources.at(i)).fileName());
        // A failed conversion is counted, not fatal, so one bad document does not stop the timing.
        if (!convert(dlgProgress(), sources.at(i), target, ConvFlags{true, false, false, false}))
            ++failed;
    }
    const double seconds = timer.elapsed() / 1000.0;
    const office::CallStatistics after = office_session::ProgramOffice().Statistics();
    // The share of time inside guarded calls falls back to 0 when no time elapsed.
    std::printf("%-34s %4d documents (%d failed) in %7.2f s: %6.1f documents per second; "
                "%ld guarded calls, %.1f%% of the time inside them\n",
                what, int(sources.size()), failed, seconds, sources.size() / seconds, after.calls - before.calls,
                seconds > 0 ? 100.0 * (after.seconds - before.seconds) / seconds : 0.0);
}

// Sets up the program's global state, starts its office, times four converter cases, then shuts
// the office down.
void ConverterCases(const QString& dir, int documents)
{
    // The environment, statement, tables and main form are created before the office starts and
    // before any converter runs.
    _TezCreateEnv(&ghEnv);
    _TezCreateStmt(ghEnv, &ghStmt, 1000);
    LoadGeneratedTables(ghEnv);
    FormSlot<FrmMain>() = new FrmMain;
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    // A separate profile folder keeps the program's office apart from the profile of main's
    // OfficeSuite.
    settings.profileDir = dir + "/program-profile";
    office_session::SetProgramOfficeSettings(settings);
    // Both the spreadsheet and the presentation side must start; if either fails, no case is
    // timed.
    if (!InitExcelApp() || !InitPowerPointApp()) {
        std::fprintf(stderr, "office_bench: the program's office does not start\n");
        return;
    }
    const QString outDir = dir + "/converted";
    QDir().mkpath(outDir);
    QStringList workbooks, presentations;
    // The same source path repeats documents times, so each small case converts one file over and
    // over.
    for (int i = 0; i < documents; ++i) {
        workbooks << dir + "/s.xls";
        presentations << dir + "/s.ppt";
    }
    TimeConverter("ConvertXLS, small workbooks", ConvertXLS, workbooks, outDir);
    TimeConverter("ConvertPPT, small presentations", ConvertPPT, presentations, outDir);
    // The big cases share one try, so an office error while building or converting skips the rest
    // of them but still reaches the shutdown below.
    try {
        // 10,000 rows of 10 columns make the 100,000 text cells.
        const QString sheet = Through(dir + "/big.fods", BigSheet(10000, 10), dir + "/big.xls", DocumentKind::Spreadsheet,
                                      office::kFilterExcel97);
        TimeConverter("ConvertXLS, 100,000 text cells", ConvertXLS, {sheet}, outDir);
        const QString deck = Through(dir + "/many.fodp", ManySlides(200), dir + "/many.ppt", DocumentKind::Presentation,
                                     office::kFilterPowerPoint97);
        TimeConverter("ConvertPPT, 200 slides", ConvertPPT, {deck}, outDir);
    } catch (const office::OfficeError& e) {
        std::fprintf(stderr, "office_bench: %s\n", qPrintable(e.message()));
    }
    // The Excel and PowerPoint sides end before the session's office is stopped.
    ExitExcelApp();
    ExitPowerPointApp();
    office_session::StopProgramOffice();
}

}  // namespace

int main(int argc, char** argv)
{
    // The build-time data directory is used only when none is set in the environment.
    if (qEnvironmentVariableIsEmpty("TEZDESK_DATA_DIR"))
        qputenv("TEZDESK_DATA_DIR", TEZDESK_DATA_DIR);
    QApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 100;
    // Sources, outputs and profiles all live in this temporary folder, which is removed when dir
    // goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid() || !MakeSources(dir.path())) {
        std::fprintf(stderr, "office_bench: cannot make the source documents\n");
        return 1;
    }
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    settings.profileDir = dir.filePath("profile");
    // This suite is apart from the program's office session used later by ConverterCases; its
    // start is timed on its own and kept out of the per-document rate.
    office::OfficeSuite suite(settings);
    QElapsedTimer timer;
    timer.start();
    suite.Start();
    std::printf("office start: %lld ms\n", timer.elapsed());

    struct Kind {
        const char* extension;
        DocumentKind kind;
        const char* filter;
    };
    const Kind kinds[] = {{"doc", DocumentKind::Text, office::kFilterWord97},
                          {"xls", DocumentKind::Spreadsheet, office::kFilterExcel97},
                          {"ppt", DocumentKind::Presentation, office::kFilterPowerPoint97}};
    // The snapshot is taken after the start, so start-up calls are left out of the printed count.
    const office::CallStatistics before = suite.Statistics();
    timer.restart();
    int failed = 0;
    for (int i = 0; i < documents; ++i) {
        // Kinds cycle doc, xls, ppt by index; with 100 documents that is 34 Word documents, 33
        // workbooks and 33 presentations.
        const Kind& k = kinds[i % 3];
        const QString source = dir.filePath(QString("s.") + k.extension);
        // The index keeps every target distinct while the one source of each kind is reused.
        const QString target = dir.filePath(QString("out%1.").arg(i) + k.extension);
        try {
            office::OfficeDocument document = suite.Load(source, k.kind);
            document.StoreAs(target, QString::fromLatin1(k.filter));
            // Word documents also take the RTF route: stored as RTF under a .wpc name, loaded back
            // and stored as Word 97 over the first target, so each costs two loads and three
            // stores.
            if (k.kind == DocumentKind::Text) {
                document.StoreAs(target + ".wpc", QString::fromLatin1(office::kFilterRtf));
                office::OfficeDocument rtf = suite.Load(target + ".wpc", DocumentKind::Text);
                rtf.StoreAs(target, QString::fromLatin1(office::kFilterWord97));
            }
        } catch (const office::OfficeError& e) {
            // An office error marks this document failed and the loop goes on with the next.
            ++failed;
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
    const double seconds = timer.elapsed() / 1000.0;
    const office::CallStatistics after = suite.Statistics();
    // The suite is stopped before ConverterCases starts the program's own office.
    suite.Stop();
    std::printf("%d documents (%d failed) in %.2f s: %.1f documents per second\n", documents, failed, seconds,
                documents / seconds);
    std::printf("guarded calls into the office: %ld, %.1f%% of the time inside them\n", after.calls - before.calls,
                100.0 * (after.seconds - before.seconds) / seconds);
    // The converter cases reuse the source documents made above in the same temporary folder.
    ConverterCases(dir.path(), documents);
    // The exit status reflects only the office-layer loop; converter failures are printed but do
    // not change it.
    return failed == 0 ? 0 : 1;
}
