// The program's office conversion beside a plain office round trip, on the same documents in
// one run. The office makes a mix of small documents with Chinese text (Word 97, .docx,
// Excel 97, .xlsx, PowerPoint 97, .pptx, in turn); then
//   1. the office's own command-line conversion writes each document again in its own
//      format (headless, a private profile that is already set up; one call per format, as
//      the command line takes one target format per call);
//   2. one office process (the office layer alone) loads each document and stores it again in
//      its own format;
//   3. the folder-tree run converts the same folder (Simplified to Traditional with
//      vocabulary, Office documents included) on the program's office.
// Both times include their office starts. 2 and 3 run in turn, twice each; the fastest of
// each is compared. Prints documents per second of each and the ratio.
// With "big", the documents are bigger: Word documents of a few pages of mixed paragraphs and
// a table, workbooks of four sheets of 60 rows, presentations of ten slides with tables,
// groups and notes.
// usage: office_mix_bench [documents, default 50] [big]
// (run with QT_QPA_PLATFORM=offscreen where there is no display)
#include "common/LoadGeneratedTables.h"
#include "common/OneRowList.h"
#include "common/RtfDocuments.h"
#include "app/Composition.h"
#include "batch/BatchRuns.h"
#include "core/FileRowFlags.h"
#include "core/FileTypes.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/OfficeAccess.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeSession.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeFormats.h"
#include "platform/office/OfficeSuite.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

using office_tests::RtfText;

using office::DocumentKind;

struct Format {
    const char* extension;
    DocumentKind kind;
    const char* filter;
};

const Format kMix[] = {
    {"doc", DocumentKind::Text, office::kFilterWord97},
    {"docx", DocumentKind::Text, "MS Word 2007 XML"},
    {"xls", DocumentKind::Spreadsheet, office::kFilterExcel97},
    {"xlsx", DocumentKind::Spreadsheet, "Calc MS Excel 2007 XML"},
    {"ppt", DocumentKind::Presentation, office::kFilterPowerPoint97},
    {"pptx", DocumentKind::Presentation, "Impress MS PowerPoint 2007 XML"},
};

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A sentence whose runs mix formatting ("软件" bold, "鼠标" italic), in RTF or in flat ODF.
const QString kSentence[] = {QStringLiteral("这个"), QStringLiteral("软件"), QStringLiteral("用"), QStringLiteral("鼠标"),
                             QStringLiteral("操作网络和数据库。")};

QByteArray RtfSentence()
{
    return RtfText(kSentence[0]) + "{\\b " + RtfText(kSentence[1]) + "}" + RtfText(kSentence[2]) + "{\\i " +
           RtfText(kSentence[3]) + "}" + RtfText(kSentence[4]);
}

QString FlatSentence()
{
    return kSentence[0] + QStringLiteral("<text:span text:style-name=\"B\">") + kSentence[1] +
           QStringLiteral("</text:span>") + kSentence[2] + QStringLiteral("<text:span text:style-name=\"I\">") +
           kSentence[3] + QStringLiteral("</text:span>") + kSentence[4];
}

// A Word document: the text in the title, a header and two paragraphs; a bigger one has a few
// pages of mixed paragraphs and a table besides.
QByteArray Rtf(const QString& text, bool big)
{
    const QByteArray body = RtfText(text);
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}{\\info{\\title " + body + "}}"
                     "{\\header\\pard " + body + "\\par}\\pard " + body + "\\par\\pard " + body + "\\par";
    if (big) {
        for (int i = 0; i < 150; ++i)
            rtf += "\\pard " + RtfText(QStringLiteral("第%1段：").arg(i)) + RtfSentence() + "\\par\n";
        for (int row = 0; row < 3; ++row)
            rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + RtfSentence() + "\\cell " + body + "\\cell\\row\n";
        rtf += "\\pard\\par";
    }
    return rtf + "}";
}

const char kFlatNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" ";

QString FlatDocument(const char* mimeType, const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document ") + QLatin1String(kFlatNamespaces) +
           QStringLiteral("office:mimetype=\"application/vnd.oasis.opendocument.%1\"><office:automatic-styles>"
                          "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
                          "style:font-weight-asian=\"bold\"/></style:style><style:style style:name=\"I\" style:family=\"text\">"
                          "<style:text-properties fo:font-style=\"italic\" style:font-style-asian=\"italic\"/></style:style>"
                          "</office:automatic-styles><office:body>")
               .arg(QLatin1String(mimeType)) +
           body + QStringLiteral("</office:body></office:document>\n");
}

QString TextCell(const QString& paragraph)
{
    return QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>").arg(paragraph);
}

// A workbook: the text and a second text in a row, a number below; a bigger one has four
// sheets of 60 such rows, the second cell of each with mixed runs.
QByteArray FlatSheet(const QString& text, bool big)
{
    QString tables;
    for (int sheet = 0; sheet < (big ? 4 : 1); ++sheet) {
        tables += QStringLiteral("<table:table table:name=\"工作表%1\">").arg(sheet + 1);
        for (int row = 0; row < (big ? 60 : 1); ++row)
            tables += QStringLiteral("<table:table-row>") + TextCell(text) +
                      TextCell(big ? FlatSentence() : QStringLiteral("网络和数据库")) +
                      QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"42\"><text:p>42</text:p>"
                                     "</table:table-cell></table:table-row>");
        tables += QStringLiteral("</table:table>");
    }
    return FlatDocument("spreadsheet", QStringLiteral("<office:spreadsheet>") + tables + QStringLiteral("</office:spreadsheet>"))
        .toUtf8();
}

QString Frame(int y, const QString& paragraphs)
{
    return QStringLiteral("<draw:frame svg:x=\"2cm\" svg:y=\"%1cm\" svg:width=\"10cm\" svg:height=\"2cm\"><draw:text-box>%2"
                          "</draw:text-box></draw:frame>")
        .arg(y)
        .arg(paragraphs);
}

// A presentation: two slides of a text box each; a bigger one has ten slides, each with a box
// of two mixed paragraphs, a table, a group of two boxes and a notes page.
QByteArray FlatSlides(const QString& text, bool big)
{
    QString pages;
    if (!big) {
        pages = QStringLiteral("<draw:page draw:name=\"p1\">") + Frame(2, QStringLiteral("<text:p>%1</text:p>").arg(text)) +
                QStringLiteral("</draw:page><draw:page draw:name=\"p2\">") + Frame(2, QStringLiteral("<text:p>网络和数据库</text:p>")) +
                QStringLiteral("</draw:page>");
    }
    for (int slide = 0; big && slide < 10; ++slide)
        pages += QStringLiteral("<draw:page draw:name=\"p%1\">").arg(slide + 1) +
                 Frame(2, QStringLiteral("<text:p>%1</text:p><text:p>%2</text:p>").arg(text, FlatSentence())) +
                 QStringLiteral("<draw:frame svg:x=\"2cm\" svg:y=\"6cm\" svg:width=\"12cm\" svg:height=\"2cm\"><table:table>"
                                "<table:table-column table:number-columns-repeated=\"2\"/><table:table-row>") +
                 TextCell(FlatSentence()) + TextCell(text) +
                 QStringLiteral("</table:table-row></table:table></draw:frame><draw:g>") + Frame(10, QStringLiteral("<text:p>%1</text:p>").arg(FlatSentence())) +
                 Frame(13, QStringLiteral("<text:p>网络和数据库</text:p>")) + QStringLiteral("</draw:g><presentation:notes>") +
                 Frame(16, QStringLiteral("<text:p>%1</text:p>").arg(FlatSentence())) + QStringLiteral("</presentation:notes></draw:page>");
    return FlatDocument("presentation", QStringLiteral("<office:presentation>") + pages + QStringLiteral("</office:presentation>")).toUtf8();
}

// The mix, made by the program's office; the paths grouped by format.
bool MakeMix(const QString& folder, int documents, bool big, QHash<QString, QStringList>& byFormat)
{
    QDir().mkpath(folder);
    for (int i = 0; i < documents; ++i) {
        const Format& f = kMix[i % std::size(kMix)];
        const QString text = QStringLiteral("第%1号文档：这个软件用鼠标操作，中文文档").arg(i);
        const QString flat = QStringLiteral("%1/src%2.%3").arg(folder).arg(i).arg(
            f.kind == DocumentKind::Text ? "rtf" : f.kind == DocumentKind::Spreadsheet ? "fods" : "fodp");
        const QByteArray bytes = f.kind == DocumentKind::Text          ? Rtf(text, big)
                                 : f.kind == DocumentKind::Spreadsheet ? FlatSheet(text, big)
                                                                       : FlatSlides(text, big);
        const QString target = QStringLiteral("%1/文档%2.%3").arg(folder).arg(i).arg(QString::fromLatin1(f.extension));
        if (!Write(flat, bytes))
            return false;
        try {
            office_session::ProgramOffice().Load(flat, f.kind).StoreAs(target, QString::fromLatin1(f.filter));
        } catch (const office::OfficeError& e) {
            std::fprintf(stderr, "office_mix_bench: %s\n", qPrintable(e.message()));
            return false;
        }
        QFile::remove(flat);
        byFormat[QString::fromLatin1(f.extension)] << target;
    }
    return true;
}

int FilesUnder(const QString& folder)
{
    int n = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

// The office's command line: one call per format, each file written again in its own format.
double PlainRoundTrip(const QString& profile, const QHash<QString, QStringList>& byFormat, const QString& outDir)
{
    const QString program = office::DefaultOfficeSettings().programDir + "/soffice.bin";
    const QString installation = "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString();
    auto run = [&](const QString& target, const QStringList& files, const QString& out) {
        QProcess p;
        p.start(program, QStringList{"--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                                     "--nolockcheck", installation, "--convert-to", target, "--outdir", out} + files);
        p.waitForFinished(600000);
        return p.exitCode();
    };
    // Set the fresh profile up first (its first start ends after doing so), untimed.
    const QString warm = QFileInfo(outDir).path() + "/warm";
    for (int attempt = 0; attempt < 2 && FilesUnder(warm) == 0; ++attempt)
        run(QStringLiteral("doc:MS Word 97"), {byFormat.value("doc").value(0)}, warm);
    QElapsedTimer timer;
    timer.start();
    for (const Format& f : kMix)
        run(QString::fromLatin1(f.extension) + ':' + QString::fromLatin1(f.filter), byFormat.value(f.extension), outDir);
    return timer.elapsed() / 1000.0;
}

// Seconds spent by kind of document.
struct KindSeconds {
    double word = 0, excel = 0, powerPoint = 0;
};

// One office process, started for the documents: each loaded and stored again in its own
// format, the nearest a round trip can come to the least an office needs per document. The
// documents go in the order the folder-tree run takes them (by name, the kinds mixed): an
// office that turns from one kind of document to another works differently from one that
// takes all of a kind in turn, so the two are timed on the same sequence.
double OneOfficeRoundTrip(const QString& profile, const QHash<QString, QStringList>& byFormat, const QString& outDir,
                          int& written, KindSeconds& byKind)
{
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    settings.profileDir = profile;
    office::OfficeSuite suite(settings);
    // Set the fresh profile up first, untimed.
    suite.Start();
    suite.Stop();
    QDir().mkpath(outDir);
    std::vector<std::pair<QByteArray, const Format*>> documents;
    for (const Format& f : kMix)
        for (const QString& file : byFormat.value(QString::fromLatin1(f.extension)))
            documents.emplace_back(QFile::encodeName(file), &f);
    std::sort(documents.begin(), documents.end());
    written = 0;
    QElapsedTimer timer;
    timer.start();
    for (const auto& [path, f] : documents) {
        QElapsedTimer documentTimer;
        documentTimer.start();
        const QString file = QFile::decodeName(path);
        try {
            suite.Load(file, f->kind).StoreAs(outDir + '/' + QFileInfo(file).fileName(), QString::fromLatin1(f->filter));
            ++written;
        } catch (const office::OfficeError& e) {
            std::fprintf(stderr, "office_mix_bench: %s\n", qPrintable(e.message()));
        }
        double& total = f->kind == DocumentKind::Text ? byKind.word
                        : f->kind == DocumentKind::Spreadsheet ? byKind.excel : byKind.powerPoint;
        total += documentTimer.nsecsElapsed() / 1e9;
    }
    suite.Stop();
    return timer.elapsed() / 1000.0;
}

// Times every office procedure the batch runs call (the Word route's steps on the office, the
// workbook and presentation converters) into seconds.
void TimeOfficeProcedures(KindSeconds& seconds)
{
    OfficeServices& office = Office();
    auto timed = [](double& total, auto procedure) {
        return [&total, procedure](auto&&... args) {
            QElapsedTimer timer;
            timer.start();
            auto restore = qScopeGuard([&] { total += timer.nsecsElapsed() / 1e9; });
            return procedure(std::forward<decltype(args)>(args)...);
        };
    };
    office.ConvertDOC = timed(seconds.word, office.ConvertDOC);
    office.ConvertXLS = timed(seconds.excel, office.ConvertXLS);
    office.ConvertPPT = timed(seconds.powerPoint, office.ConvertPPT);
}

constexpr int kRounds = 2;

struct RoundTrip {
    double seconds = 0;
    int written = 0;
    KindSeconds byKind;
};

struct ProgramRun {
    double seconds = 0;
    int written = 0;
    int starts = 0;
    bool done = false;
    KindSeconds byKind;
    office::CallStatistics calls;
};

// The folder-tree run over the folder into a fresh output folder, on the program's office
// (started by the run, Simplified to Traditional with vocabulary).
ProgramRun RunFolderTree(const QString& in, const QString& out)
{
    office_session::StopProgramOffice();
    FlexGrid grid;
    FillOneRow(grid, in, out);
    const int starts = office_session::ProgramOffice().Starts();
    const office::CallStatistics before = office_session::ProgramOffice().Statistics();
    QElapsedTimer timer;
    timer.start();
    ProgramRun run;
    run.done = ExecutePathConv(&grid, ConvFlags{true, true, false, false}, gcolHtmlExt, true, true);
    run.seconds = timer.elapsed() / 1000.0;
    run.written = FilesUnder(out);
    run.starts = office_session::ProgramOffice().Starts() - starts;
    const office::CallStatistics after = office_session::ProgramOffice().Statistics();
    run.calls.calls = after.calls - before.calls;
    run.calls.seconds = after.seconds - before.seconds;
    return run;
}

int ErrorRecords(const QString& errFile)
{
    QFile f(errFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("处理程序"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TEZDESK_DATA_DIR"))
        qputenv("TEZDESK_DATA_DIR", TEZDESK_DATA_DIR);
    QApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 50;
    const bool big = argc > 2 && QByteArrayView(argv[2]) == "big";
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    _TezCreateEnv(&ghEnv);
    _TezCreateStmt(ghEnv, &ghStmt, 1000);
    LoadGeneratedTables(ghEnv);
    FormSlot<FrmMain>() = new FrmMain;
    ComposeProgram();
    InitFileTypes();
    gbSchedRun = true;
    gsErrFile = dir.filePath("tezdesk.ERR");
    office::OfficeSettings settings = office::DefaultOfficeSettings();
    settings.profileDir = dir.filePath("program-profile");
    office_session::SetProgramOfficeSettings(settings);

    const QString in = dir.filePath("in");
    QHash<QString, QStringList> byFormat;
    if (!MakeMix(in, documents, big, byFormat)) {
        std::fprintf(stderr, "office_mix_bench: cannot make the documents\n");
        return 1;
    }
    office_session::StopProgramOffice();
    std::printf("%d %sdocuments:", documents, big ? "bigger " : "");
    for (const Format& f : kMix)
        std::printf(" %lld %s", qsizetype(byFormat.value(f.extension).size()), f.extension);
    std::printf("\n");

    const QString plainOut = dir.filePath("plain");
    const double plainSeconds = PlainRoundTrip(dir.filePath("cli-profile"), byFormat, plainOut);
    const int plainWritten = FilesUnder(plainOut);

    // The one-process round trip and the run in turn, each timed on its own fresh office: the
    // fastest of each is compared, so that a passing load on the machine weighs on neither.
    RoundTrip one;
    ProgramRun ours;
    KindSeconds procedureSeconds;
    TimeOfficeProcedures(procedureSeconds);
    for (int round = 0; round < kRounds; ++round) {
        RoundTrip trip;
        trip.seconds = OneOfficeRoundTrip(dir.filePath("one-profile"), byFormat, dir.filePath("one%1").arg(round),
                                          trip.written, trip.byKind);
        if (trip.written == documents && (one.written == 0 || trip.seconds < one.seconds))
            one = trip;
        procedureSeconds = {};
        ProgramRun run = RunFolderTree(in, dir.filePath("ours%1").arg(round));
        run.byKind = procedureSeconds;
        if (ours.written == 0 || !run.done || (ours.done && run.seconds < ours.seconds))
            ours = run;
    }
    const double plainRate = plainWritten / plainSeconds;
    const double oneRate = one.written / one.seconds;
    const double ourRate = ours.written / ours.seconds;
    std::printf("command-line round trip, %d calls (one per format): %3d documents in %6.2f s: %5.2f documents per second\n",
                int(std::size(kMix)), plainWritten, plainSeconds, plainRate);
    std::printf("fastest of %d rounds each, in turn:\n", kRounds);
    std::printf("round trip on one office process (load, store):     %3d documents in %6.2f s: %5.2f documents per second\n",
                one.written, one.seconds, oneRate);
    std::printf("folder-tree run, converting (%d office start%s):      %3d documents in %6.2f s: %5.2f documents per second%s\n",
                ours.starts, ours.starts == 1 ? "" : "s", ours.written, ours.seconds, ourRate,
                ours.done ? "" : " (the run reported failures)");
    std::printf("one-process round trip by kind: Word documents %.2f s, workbooks %.2f s, presentations %.2f s\n",
                one.byKind.word, one.byKind.excel, one.byKind.powerPoint);
    std::printf("the run's office procedures: Word documents %.2f s (ConvertDOC: load, convert, store), "
                "workbooks %.2f s, presentations %.2f s\n",
                ours.byKind.word, ours.byKind.excel, ours.byKind.powerPoint);
    std::printf("the run's guarded calls into the office: %ld, %.2f s inside them; error-log records: %d\n",
                ours.calls.calls, ours.calls.seconds, ErrorRecords(gsErrFile));
    std::printf("ratio to the command-line round trip: %.0f%%; to the one-process round trip: %.0f%% (target at least 90%%)\n",
                100.0 * ourRate / plainRate, 100.0 * ourRate / oneRate);
    office_session::StopProgramOffice();
    return ours.done && ours.written == documents ? 0 : 1;
}
