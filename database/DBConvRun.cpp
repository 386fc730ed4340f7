#include "database/DBConvRun.h"

#include "database/HiddenOutputCopies.h"

#include "core/BatchRunning.h"
#include "core/ConvertOptions.h"
#include "core/mTezC.h"
#include "core/Err.h"
#include "core/FileGrid.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/dlgProgress.h"
#include "core/SuspendedRedraw.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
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

// Copies and converts one table; false, with an error-log record under procName, when it
// failed (the output is then rolled back).
bool ConvertTable(AdoConnection& in, const QString& inTable, AdoConnection& out, const QString& outTable,
                  ConvFlags flags, bool renameColumns, const QString& procName)
{
    try {
        SetConvertOption(flags);
        data::CopyOptions options = ConversionOptions(renameColumns);
        options.progress = ShowRowsWritten;
        data::CopyTable(in.get(), inTable, out.get(), outTable, options);
        return true;
    } catch (const data::DataError& e) {
        Err().Set(errInvalidCall, e.description());
        ErrorLog(procName);
    } catch (...) {
        ErrorLog(procName);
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
// recorded. Written whether or not the run-log switch is on: the row's mark says only that it
// failed.
void LogTableFailure(const QString& tableLine)
{
    if (gsLogFile.isEmpty())
        return;
    WriteTEXT(TimeStamped(tableLine + QStringLiteral(" failed: ") + Err().Description.simplified()), gsLogFile);
}

// The shared row loop of both runs. A failed table whose connections no longer answer ends
// the run (every later table would fail the same way).
bool ConvertRows(FlexGrid* lst, const TableEntries& ins, const TableEntries& outs, AdoConnection& in,
                 AdoConnection& out, ConvFlags flags, const QSet<QString>& forbidden, bool renameColumns,
                 const char* logPrefix, const QString& tableProc)
{
    const auto skipped = [&](int i) {
        return (lst->RowData(i) & kRowConverted) || lst->TextMatrix(i, 2) == lst->TextMatrix(i, 3);
    };
    int tables = 0;
    for (int i = 1; i < lst->Rows(); ++i)
        tables += skipped(i) ? 0 : 1;
    dlgProgress().CountFiles(tables);
    for (int i = 1; i < lst->Rows(); ++i) {
        if (skipped(i))
            continue;
        QString inTable, outTable;
        RowTables(lst, i, ins, outs, inTable, outTable);
        gvMsg = QString::fromLatin1(logPrefix) + inTable + QStringLiteral("-") + outTable;
        WriteLog(gvMsg);
        if (forbidden.contains(outTable.toLower())) {
            // The output would replace a table of the source: refused, nothing is touched.
            Err().Set(errPermissionDenied,
                      QStringLiteral("The output table %1 is a table of the source database").arg(outTable));
            ErrorLog(tableProc);
            LogTableFailure(gvMsg);
            MarkRowFailed(lst, i);
            dlgProgress().FileDone();
            continue;
        }
        ShowProgress(outTable);
        const bool ok = ConvertTable(in, inTable, out, outTable, flags, renameColumns, tableProc);
        dlgProgress().FileDone();
        if (ok) {
            MarkRowDone(lst, i);
        } else {
            LogTableFailure(gvMsg);
            MarkRowFailed(lst, i);
            if (!Answers(in) || !Answers(out))
                return false;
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
                                   QStringLiteral("Utility_ConvSQLTable"));
        }
        if (finished) {
            gvMsg = QStringLiteral("SQLConv Done.");
            WriteLog(gvMsg);
            // The summary names the server's kind: "MSSQL" only for SQL Server.
            SummaryMessage(cnt.engine() == data::Engine::SqlServer ? 4037 : 6102);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("Utility_ExecuteSQLConv"));
    }
    EndOfRun();
}

void MarkRowsFailed(FlexGrid* lst)
{
    SuspendedRedraw redraw(lst);
    for (int i = 1; i < lst->Rows(); ++i)
        if (!(lst->RowData(i) & kRowConverted))
            MarkRowFailed(lst, i);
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

} // namespace

void ExecuteMDBConv(FlexGrid* lst, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl, ConvFlags flags,
                    AdoConnection& cnt, const QString& outDB, ExistingOutput existing)
{
    if (lst->Rows() < 2)
        return EndOfRun();
    const BatchRunningScope running;
    const AnsweringWhileReadersWork answering;
    QString written = outDB; // where the tables go: outDB itself, or a new file beside it
    try {
        const QString inPath = cnt.Property(QStringLiteral("Data Source"));
        if (QFileInfo::exists(outDB)) {
            if (SameFile(outDB, inPath) || existing == ExistingOutput::Refuse) {
                MsgBox(SameFile(outDB, inPath) ? QStringLiteral("输出数据库不可以是输入数据库") : QStringLiteral("输出MDB档已存在"));
                return EndOfRun();
            }
            written = NewHiddenCopyBeside(outDB);
            if (written.isEmpty())
                Err().Raise(errPermissionDenied, QStringLiteral("Cannot write beside ") + outDB);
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
            QApplication::processEvents();
            SuspendedRedraw redraw(lst);
            finished = ConvertRows(lst, mcollTbl, mcollOutTbl, cnt, out, flags, {}, true, "MDBConv:",
                                   QStringLiteral("Utility_ConvertADOTable"));
            out.Close();
        }
        if (written != outDB) {
            // The earlier output is replaced only by a complete one, which takes its mode and
            // owner.
            const QString copy = written;
            written = outDB;
            if (!finished || !AllConverted(lst)) {
                QFile::remove(copy);
                ForgetHiddenCopy(copy);
                FileListClearDone(lst);
                finished = false;
            } else if (ReplaceFile(QFile::encodeName(copy), QFile::encodeName(outDB)) != 0) {
                QFile::remove(copy);
                ForgetHiddenCopy(copy);
                FileListClearDone(lst);
                Err().Raise(errPermissionDenied, QStringLiteral("Cannot replace ") + outDB);
            } else {
                ForgetHiddenCopy(copy);
            }
        }
        if (finished) {
            gvMsg = QStringLiteral("MDBConv Done.");
            WriteLog(gvMsg);
            SummaryMessage(4036);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("Utility_ExecuteMDBConv"));
        if (written != outDB) {
            QFile::remove(written);
            ForgetHiddenCopy(written);
        }
    }
    EndOfRun();
}
