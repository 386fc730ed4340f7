#include "database/DBConvRun.h"

#include "database/HiddenOutputCopies.h"

#include "core/BatchRunning.h"
#include "core/ConvertOptions.h"
#include "core/Err.h"
#include "core/FileGrid.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/mTezC.h"
#include "core/OutputRecord.h"
#include "core/dlgProgress.h"
#include "core/SuspendedRedraw.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReplaceFile.h"
#include "platform/data/DataError.h"
#include "platform/data/IsolatedAccessFile.h"
#include "platform/data/TableCopy.h"
#include "resources/Pictures.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QLabel>
#include <QSet>
#include <cstring>
#include <sys/stat.h>

namespace {

void MarkRowDone(FlexGrid* lst, int row)
{
    lst->setRow(row);
    lst->setCol(0);
    lst->setRowData(row, lst->RowData(row) | kRowConverted);
    lst->setText(QString());
    lst->setCellPicture(LoadResPicture(ResPicDone));
    lst->setCellPictureAlignment(flexAlignCenterCenter);
}

void MarkRowFailed(FlexGrid* lst, int row)
{
    lst->setRow(row);
    lst->setCol(0);
    lst->setRowData(row, lst->RowData(row) & ~kRowConverted);
    lst->setText(QStringLiteral("."));
    lst->setCellAlignment(flexAlignCenterCenter);
    lst->setCellPicture(LoadResPicture(ResPicFailed));
    lst->setCellPictureAlignment(flexAlignCenterCenter);
}

// The input and output table of a row, from its list number and the two lists.
void RowTables(FlexGrid* lst, int row, const TableEntries& ins, const TableEntries& outs, QString& in, QString& out)
{
    const int p = lst->TextMatrix(row, 4).trimmed().toInt();
    if (p < 1 || p > ins.size() || p > outs.size())
        Err().Raise(errSubscript);
    in = ins[p - 1].table;
    out = outs[p - 1].table;
}

// The index of the first text whose conversion failed, or -1.
qsizetype FirstFailed(int32_t statement, data::TextBatch& texts, int type, int option)
{
    qsizetype failed = -1;
    if (statement == ghStmt)
        ConvertUStrings(texts, type, option, &failed);
    else
        ConvertUStringsOn(statement, texts, type, option, &failed);
    return failed;
}

data::CopyOptions ConversionOptions(bool renameColumns)
{
    data::CopyOptions options;
    const int type = giConvType;
    const int option = giConvOption;
    options.convertTexts = [type, option](data::TextBatch& texts) { return FirstFailed(ghStmt, texts, type, option); };
    // Threads convert on clones of the library statement, with the options of the table.
    options.threadConversions = [type, option](int count) {
        std::vector<data::TextConversion> conversions;
        for (const int32_t statement : ConversionClones(count))
            conversions.push_back(
                [statement, type, option](data::TextBatch& texts) { return FirstFailed(statement, texts, type, option); });
        return conversions;
    };
    if (renameColumns)
        options.convertNames = options.convertTexts;
    return options;
}

// Keeps the window painted and answering while a table is copied, at most every tenth of a
// second (commands wait: a run is going on).
void KeepWindowAnswering()
{
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < 100)
        return;
    last.start();
    QApplication::processEvents();
}

// The rows of the table being copied, shown under its name.
void ShowRowsWritten(qint64 rows)
{
    static QElapsedTimer last;
    if (!last.isValid() || last.elapsed() >= 100) {
        last.start();
        dlgProgress().ShowWorkSheet(QStringLiteral("已转换 %1 行").arg(rows));
    }
    KeepWindowAnswering();
}

// While it lives, waiting for an Access reader keeps the window answering.
class AnsweringWhileReadersWork {
public:
    AnsweringWhileReadersWork() { data::IsolatedAccessFile::setWhileWaiting(KeepWindowAnswering); }
    ~AnsweringWhileReadersWork() { data::IsolatedAccessFile::setWhileWaiting({}); }
    AnsweringWhileReadersWork(const AnsweringWhileReadersWork&) = delete;
    AnsweringWhileReadersWork& operator=(const AnsweringWhileReadersWork&) = delete;
};

void OpenOutput(AdoConnection& out, const data::ConnectionParams& params, int timeoutSeconds,
                data::Connection::FileMode mode)
{
    out = AdoConnection();
    out.impl = std::make_shared<data::Connection>();
    try {
        out.impl->open(params, timeoutSeconds, mode);
    } catch (const data::DataError& e) {
        Err().Raise(errInvalidCall, e.description());
    }
    out.ConnectionString = out.impl->ConnectionString();
}

// Copies and converts one table; false, with the failure set in Err(), when it failed (the
// output is then rolled back).
bool ConvertTable(AdoConnection& in, const QString& inTable, AdoConnection& out, const QString& outTable,
                  ConvFlags flags, bool renameColumns)
{
    try {
        SetConvertOption(flags);
        data::CopyOptions options = ConversionOptions(renameColumns);
        options.progress = ShowRowsWritten;
        data::CopyTable(in.get(), inTable, out.get(), outTable, options);
        return true;
    } catch (const data::DataError& e) {
        Err().Set(errInvalidCall, e.description());
    } catch (...) {
        CaptureCurrentException();
    }
    return false;
}

void ShowProgress(const QString& table)
{
    DlgProgress& progress = dlgProgress();
    progress.setWindowTitle(AppTitle());
    progress.lblWSheet->clear();
    progress.ShowStep(table, 10);
}

void EndOfRun()
{
    try {
        SetMousePointer(vbDefault);
        UnloadForm<DlgProgress>();
    } catch (...) {
    }
}

// True while the connection's server still answers.
bool Answers(const AdoConnection& c)
{
    return c.impl && c.impl->ping();
}

// The run log's line of a failed table: the table's own line and the reason the error log
// recorded (the reason alone without a line). Written whether or not the run-log switch is
// on: the row's mark says only that it failed.
void LogTableFailure(const QString& tableLine)
{
    const QString why = Err().Description.simplified();
    WriteRunLogLine(tableLine.isEmpty() ? why : tableLine + QStringLiteral(" failed: ") + why);
}

// A failed table, the failure set in Err(): its own error-log record (with a beep for the
// failure that stops it; quietly for the tables that one failure leaves unconverted), its
// run-log line and its mark.
void RecordTableFailure(FlexGrid* lst, int row, const QString& tableLine, const QString& procName, bool beep)
{
    if (beep)
        ErrorLog(procName);
    else
        ErrorLogQuiet(procName);
    LogTableFailure(tableLine);
    MarkRowFailed(lst, row);
}

// True for a row a run passes over: converted already, or its output would be its input.
bool PassedOver(FlexGrid* lst, int row)
{
    return (lst->RowData(row) & kRowConverted) || lst->TextMatrix(row, 2) == lst->TextMatrix(row, 3);
}

// The shared row loop of both runs; next is the row being converted, and after the loop the
// first row it did not reach. A failed table whose connections no longer answer ends the run
// (every later table would fail the same way); the tables left fail, each saying so.
bool ConvertRows(FlexGrid* lst, const TableEntries& ins, const TableEntries& outs, AdoConnection& in,
                 AdoConnection& out, ConvFlags flags, const QSet<QString>& forbidden, bool renameColumns,
                 const char* logPrefix, const QString& tableProc, int& next)
{
    int tables = 0;
    for (int i = 1; i < lst->Rows(); ++i)
        tables += PassedOver(lst, i) ? 0 : 1;
    dlgProgress().CountFiles(tables);
    QSet<QString> written; // the output tables of this run's rows
    for (next = 1; next < lst->Rows(); ++next) {
        const int i = next;
        if (PassedOver(lst, i))
            continue;
        QString inTable, outTable;
        RowTables(lst, i, ins, outs, inTable, outTable);
        gvMsg = QString::fromLatin1(logPrefix) + inTable + QStringLiteral("-") + outTable;
        WriteLog(gvMsg);
        // The output would replace a table of the source, or the output of an earlier row of
        // this run: refused, nothing is touched.
        const QString key = outTable.toLower();
        const QString refused = forbidden.contains(key) ? QStringLiteral("The output table %1 is a table of the source "
                                                                         "database")
            : written.contains(key) ? QStringLiteral("The output table %1 was written by an earlier row of this run; it is "
                                                     "left as it is")
                                    : QString();
        if (!refused.isEmpty()) {
            Err().Set(errPermissionDenied, refused.arg(outTable));
            RecordTableFailure(lst, i, gvMsg, tableProc, true);
            dlgProgress().FileDone();
            continue;
        }
        ShowProgress(outTable);
        const bool ok = ConvertTable(in, inTable, out, outTable, flags, renameColumns);
        dlgProgress().FileDone();
        if (ok) {
            MarkRowDone(lst, i);
            written.insert(key);
        } else {
            RecordTableFailure(lst, i, gvMsg, tableProc, true);
            if (!Answers(in) || !Answers(out)) {
                ++next;
                FailRowsLeft(lst, next, Err().Number,
                             QStringLiteral("the run ended when the database stopped answering after the table %1 "
                                            "failed")
                                 .arg(inTable),
                             tableProc);
                return false;
            }
        }
        QApplication::processEvents();
    }
    return true;
}

void SummaryMessage(int title)
{
    if (!gbSchedRun)
        MsgBox(LoadResString(title) + QStringLiteral("\r\n") + LoadResString(4025), vbInformation);
}

} // namespace

QString getTableName(const QString& qualifiedName)
{
    const int dot = qualifiedName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : qualifiedName.mid(dot + 1);
}

QString ConvertedOrSame(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString converted = ConvertUString(text, giConvType, giConvOption);
    return converted.isEmpty() ? text : converted;
}

QString ProgramFolderOutputRefusal(const QString& outDB)
{
    QString place = QFileInfo(outDB).absoluteFilePath();
    // A chain of links is followed as far as opening the file would follow it.
    for (int hop = 0; hop <= 40; ++hop) {
        const QFileInfo info(place);
        if (IsInProgramFolder(place) && (info.fileName() != kDefaultMDBOutput || info.isDir()))
            return ProgramFolderRefusal(outDB);
        if (!info.isSymLink())
            break;
        place = info.symLinkTarget();
    }
    return QString();
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (stat(QFile::encodeName(a).constData(), &sa) != 0 || stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void ExecuteSQLConv(FlexGrid* lst, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl, ConvFlags flags,
                    AdoConnection& cnt, const QString& outDB)
{
    if (lst->Rows() < 2)
        return EndOfRun();
    // The window is painted while tables are copied; its commands wait for the run.
    const BatchRunningScope running;
    int next = 1;
    bool ended = false;
    try {
        SetMousePointer(vbHourglass);
        data::ConnectionParams params = cnt.get().params();
        params.database = outDB;
        params.autoTranslate = true;
        AdoConnection out;
        OpenOutput(out, params, 5, data::Connection::FileMode::MustExist);
        // Writing into the source database never touches a table the list reads.
        QSet<QString> forbidden;
        if (outDB.compare(cnt.Property(QStringLiteral("Initial Catalog")), Qt::CaseInsensitive) == 0)
            for (const TableEntry& t : mcollTbl)
                forbidden.insert(t.table.toLower());
        bool finished = false;
        {
            SuspendedRedraw redraw(lst);
            finished = ConvertRows(lst, mcollTbl, mcollOutTbl, cnt, out, flags, forbidden, false, "SQLConv:",
                                   QStringLiteral("Utility_ConvSQLTable"), next);
        }
        if (finished) {
            gvMsg = QStringLiteral("SQLConv Done.");
            WriteLog(gvMsg);
            // The summary names the server's kind: "MSSQL" only for SQL Server.
            SummaryMessage(cnt.engine() == data::Engine::SqlServer ? 4037 : 6102);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("Utility_ExecuteSQLConv"));
        ended = true;
    }
    if (ended)
        FailRowsLeft(lst, next, Err().Number, QStringLiteral("the run ended: ") + Err().Description,
                     QStringLiteral("Utility_ExecuteSQLConv"));
    EndOfRun();
}

void FailRowsLeft(FlexGrid* lst, int first, int number, const QString& why, const QString& procName)
{
    SuspendedRedraw redraw(lst);
    for (int i = std::max(1, first); i < lst->Rows(); ++i) {
        if (PassedOver(lst, i))
            continue;
        Err().Set(number, QStringLiteral("The table %1 was not converted: %2").arg(lst->TextMatrix(i, 2), why));
        RecordTableFailure(lst, i, QString(), procName, false);
    }
}

bool IsEarlierMDBOutput(const QString& outDB, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl,
                        ConvFlags flags, AdoConnection& cnt)
{
    if (!data::IsSqliteFile(outDB))
        return false;
    try {
        data::ConnectionParams params;
        params.engine = data::Engine::Sqlite;
        params.server = outDB;
        data::Connection existing;
        existing.open(params, 3);
        // A file this program did not write is never taken for one of its outputs, whatever
        // it holds (no table, a view, tables of the listed names and columns).
        if (!existing.isMarkedOutput())
            return false;
        SetConvertOption(flags);
        const data::CopyOptions options = ConversionOptions(true);
        for (const QString& table : existing.userTables()) {
            int p = 0;
            while (p < mcollOutTbl.size() && mcollOutTbl[p].table.compare(table, Qt::CaseInsensitive) != 0)
                ++p;
            if (p == mcollOutTbl.size() || p >= mcollTbl.size())
                return false;
            const QStringList names =
                data::OutputColumnNames(mcollTbl[p].table, cnt.get().columns(mcollTbl[p].table), options);
            if (!data::HasColumnNames(existing.columns(table), names))
                return false;
        }
        return true;
    } catch (...) {
        // A file that cannot be read as a database is no output of this program.
    }
    return false;
}

namespace {

// True when every row carries the converted mark.
bool AllConverted(FlexGrid* lst)
{
    for (int i = 1; i < lst->Rows(); ++i)
        if (!(lst->RowData(i) & kRowConverted))
            return false;
    return true;
}

// The tables converted into a copy beside outDB that was discarded: each fails, saying so.
void FailRowsOfDiscardedCopy(FlexGrid* lst, const QString& outDB, const QString& why)
{
    SuspendedRedraw redraw(lst);
    for (int i = 1; i < lst->Rows(); ++i) {
        if (!(lst->RowData(i) & kRowConverted))
            continue;
        Err().Set(errInvalidCall, QStringLiteral("The table %1 was converted into a new copy of %2, which was "
                                                 "discarded (%3); %2 is left as it was")
                                      .arg(lst->TextMatrix(i, 2), outDB, why));
        RecordTableFailure(lst, i, QString(), QStringLiteral("Utility_ExecuteMDBConv"), false);
    }
}

} // namespace

void ExecuteMDBConv(FlexGrid* lst, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl, ConvFlags flags,
                    AdoConnection& cnt, const QString& outDB, ExistingOutput existing)
{
    if (lst->Rows() < 2)
        return EndOfRun();
    const BatchRunningScope running;
    const AnsweringWhileReadersWork answering;
    QString written = outDB; // where the tables go: outDB itself, or a new file beside it
    int next = 1;
    QString discarded; // why the copy beside outDB was discarded, when it was
    bool ended = false;
    try {
        const QString inPath = cnt.Property(QStringLiteral("Data Source"));
        if (QFileInfo::exists(outDB)) {
            if (SameFile(outDB, inPath) || existing == ExistingOutput::Refuse) {
                MsgBox(SameFile(outDB, inPath) ? QStringLiteral("输出数据库不可以是输入数据库") : QStringLiteral("输出MDB档已存在"));
                return EndOfRun();
            }
            const QString copy = NewHiddenCopyBeside(outDB);
            if (copy.isEmpty())
                Err().Raise(errPermissionDenied, QStringLiteral("Cannot write beside ") + outDB);
            written = copy;
        }
        // A new output file holds none of the tables: every row is converted again.
        FileListClearDone(lst);
        bool finished = false;
        {
            data::ConnectionParams params;
            params.engine = data::Engine::Access;
            params.server = written;
            AdoConnection out;
            OpenOutput(out, params, 3, data::Connection::FileMode::Create);
            // Marked as this program's output before any table goes in: a later unattended run
            // may replace it, and only it.
            out.get().markOutput();
            QApplication::processEvents();
            SuspendedRedraw redraw(lst);
            finished = ConvertRows(lst, mcollTbl, mcollOutTbl, cnt, out, flags, {}, true, "MDBConv:",
                                   QStringLiteral("Utility_ConvertADOTable"), next);
            out.Close();
        }
        if (written != outDB) {
            // The earlier output is replaced only by a complete one, which takes its mode and
            // owner.
            if (!finished || !AllConverted(lst)) {
                discarded = QStringLiteral("not every table could be converted");
            } else if (const int error = ReplaceFile(QFile::encodeName(written), QFile::encodeName(outDB)); error != 0) {
                discarded = QStringLiteral("it could not replace the file: ") + QString::fromLocal8Bit(std::strerror(error));
            } else {
                ForgetHiddenCopy(written);
                written = outDB;
            }
        }
        if (finished && discarded.isEmpty()) {
            gvMsg = QStringLiteral("MDBConv Done.");
            WriteLog(gvMsg);
            SummaryMessage(4036);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("Utility_ExecuteMDBConv"));
        ended = true;
        discarded = QStringLiteral("the run ended: ") + Err().Description;
    }
    if (ended)
        FailRowsLeft(lst, next, Err().Number, discarded, QStringLiteral("Utility_ExecuteMDBConv"));
    if (written != outDB) {
        QFile::remove(written);
        ForgetHiddenCopy(written);
        FailRowsOfDiscardedCopy(lst, outDB, discarded);
    }
    EndOfRun();
}
