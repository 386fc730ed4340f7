// The commands of the database window: opening a source, the run, the viewers and the
// choice of the output database.
#include "database/DBConvRun.h"
#include "database/frmDBConv.h"
#include "database/frmSelectADODB.h"
#include "database/frmSelectOutDB.h"
#include "database/frmTableView.h"

#include "core/FileGrid.h"
#include "core/Err.h"
#include "core/FileUtil.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/BatchRunning.h"
#include "core/OutputSettingGate.h"
#include "core/RowsOutcome.h"
#include "platform/FlexGrid.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

bool FrmDBConv::GetConvSetting()
{
    if (!PassOutputSettingGate())
        return false;
    const int code = cbCodeConv->currentIndex();
    const bool first = cbPhraseConv->currentIndex() == 0;
    // Reached only when the gate passes, so a refusal leaves flags as they were. Example: code
    // index 1 with the first phrase entry gives {true, true, true, true}. Code indexes 2 and 3 set
    // the second field true whatever the phrase choice, and put that choice into the fourth field.
    // Any index outside 0 to 3, including -1 for an empty box, keeps the earlier flags and still
    // returns true.
    switch (code) {
    case 0: flags = {true, first, false, false}; break;
    case 1: flags = {true, first, true, true}; break;
    case 2: flags = {false, true, false, first}; break;
    case 3: flags = {false, true, true, first}; break;
    default: break;
    }
    return true;
}

void FrmDBConv::OpenAccessSource(const QString& path)
{
    // A file that cannot be opened changes nothing: the listed source stays as it was.
    AdoConnection opened;
    if (!ConnectMDB(path, opened))
        return;
    // The window switches to the new source only after the connect succeeded.
    mCnt = opened;
    // The path keeps its letter case: file names are case-sensitive here.
    mvDB = path;
    // An output that is already set keeps its file name but moves into the new source's folder:
    // with output /a/out.mdb and source /b/in.mdb it becomes /b/out.mdb. With no output yet, the
    // default output in the program folder is used.
    if (!mvOutDB.isEmpty())
        mvOutDB = PathJoin(QFileInfo(mvDB).absolutePath(), GetFileName(mvOutDB));
    else
        mvOutDB = PathJoin(ProgramFolder(), kDefaultMDBOutput);
    QApplication::processEvents();
    // A refused gate leaves the new source and output set, but the grid and entry lists stay as
    // they were.
    if (!GetConvSetting())
        return;
    QApplication::processEvents();
    DBTableList(lstTables, mCnt, QString());
    EnableMenu();
}

void FrmDBConv::OpenSqlSource()
{
    // When SetConnection returns false, everything stays as it was.
    if (!frmSelectADODB().SetConnection(mCnt))
        return;
    // For a server source, the output starts as the source's own catalog; ChooseOutput can change
    // it later.
    mvDB = mCnt.Property(QStringLiteral("Initial Catalog"));
    mvOutDB = mvDB;
    QApplication::processEvents();
    if (!GetConvSetting())
        return;
    QApplication::processEvents();
    // Each output name is the converted table name with a prefix in front of it: T2S when
    // flags.bB52GB is set, S2T otherwise.
    DBTableList(lstTables, mCnt, flags.bB52GB ? QStringLiteral("T2S") : QStringLiteral("S2T"));
    EnableMenu();
}

bool FrmDBConv::ConnectSource()
{
    // An open connection is reused. Otherwise the saved connection string is opened into mCnt,
    // which covers a project read back with its connection only named.
    if (mCnt.IsOpen())
        return true;
    return ConnectADO(mCnt.ConnectionString, mCnt);
}

bool FrmDBConv::ReplaceExistingOutput(ExistingOutput& existing)
{
    if (gbSchedRun) {
        // Unattended, a run replaces its own earlier output and nothing else.
        if (!IsEarlierMDBOutput(mvOutDB, mcollTbl, mcollOutTbl, flags, mCnt)) {
            // Every row not yet converted, from row 1 on, fails with this reason, and the file is
            // left untouched.
            FailRowsLeft(lstTables, 1, errPermissionDenied,
                         QStringLiteral("the output file %1 exists and is no earlier output of this table list; it "
                                        "is left as it is")
                             .arg(mvOutDB),
                         QStringLiteral("Utility_ExecuteMDBConv"));
            return false;
        }
    } else {
        gvMsg = QStringLiteral("文件已存在, 是否覆写?") + QStringLiteral("(") + mvOutDB + QStringLiteral(")");
        // Answering No keeps the file and drops the run, so nothing is recorded in the rows.
        if (MsgBox(gvMsg, vbYesNo | vbQuestion) == vbNo)
            return false;
    }
    // Reached only after the unattended check passed or the user agreed to overwrite.
    existing = ExistingOutput::Replace;
    return true;
}

void FrmDBConv::FailSourceNotOpened(const QString& procName)
{
    // ConnectADO recorded why; every table says that it was not converted.
    FailRowsLeft(lstTables, 1, Err().Number,
                 QStringLiteral("its source database could not be opened: ") + Err().Description, procName);
}

bool FrmDBConv::RunConversion(const QString& type)
{
    // Returns true when the run was attempted, even when every row was failed with a reason. It
    // returns false when the run was dropped before anything was recorded: a refused gate, an
    // output that is the source, or a declined overwrite.
    if (type == QLatin1String("ACCESS")) {
        if (!GetConvSetting())
            return false;
        // A failed connect still returns true, because the rows then carry the failure and the
        // outcome is read from them.
        if (!ConnectSource()) {
            FailSourceNotOpened(QStringLiteral("Utility_ExecuteMDBConv"));
            return true;
        }
        // The source is never overwritten, whatever its output is called.
        if (SameFile(mvOutDB, mvDB)) {
            MsgBox(QStringLiteral("输出数据库不可以是输入数据库") + QStringLiteral("(") + mvOutDB + QStringLiteral(")"));
            return false;
        }
        // Whatever a project or its side file names as the output, nothing is written into
        // the program folder but the window's own default output: every row fails, saying why.
        if (const QString refusal = ProgramFolderOutputRefusal(mvOutDB); !refusal.isEmpty()) {
            FailRowsLeft(lstTables, 1, errPermissionDenied, refusal, QStringLiteral("Utility_ExecuteMDBConv"));
            if (!gbSchedRun)
                MsgBox(refusal, vbExclamation);
            return true;
        }
        ExistingOutput existing = ExistingOutput::Refuse;
        // Only an output file that already exists goes through ReplaceExistingOutput; for a new
        // file, existing stays Refuse.
        if (QFileInfo::exists(mvOutDB) && !ReplaceExistingOutput(existing))
            return false;
        ExecuteMDBConv(lstTables, mcollTbl, mcollOutTbl, flags, mCnt, mvOutDB, existing);
        return true;
    }
    // GetConvSetting runs inside the condition, so a refused gate falls through to false. The
    // server path then goes straight to the connect and the conversion.
    if (type == QLatin1String("SQL7") && GetConvSetting()) {
        if (!ConnectSource()) {
            FailSourceNotOpened(QStringLiteral("Utility_ExecuteSQLConv"));
            return true;
        }
        ExecuteSQLConv(lstTables, mcollTbl, mcollOutTbl, flags, mCnt, mvOutDB);
        return true;
    }
    // Any other type code, including "", drops the run.
    return false;
}

void FrmDBConv::ViewTable(bool output)
{
    // RowEntry raises when column 4 of the current row names no entry in both lists, so a header
    // row ends in MenuProc's error log before any connection is tried.
    const int n = RowEntry(lstTables->Row());
    const QString type = TypeCode();
    // The source connection is needed for the input view of either type, and for the server output
    // view, which opens the output database on the same server. An Access output view opens only
    // the output file.
    if (!output || type == QLatin1String("SQL7")) {
        if (!ConnectSource()) {
            MsgBox(LoadResString(2008));
            return;
        }
    }
    if (!output) {
        frmTableView().ShowTable(mCnt, mcollTbl[n - 1].table);
        return;
    }
    const QString table = mcollOutTbl[n - 1].table;
    AdoConnection c;
    if (type == QLatin1String("ACCESS")) {
        if (ConnectMDB(mvOutDB, c))
            frmTableView().ShowTable(c, table);
    } else if (type == QLatin1String("SQL7")) {
        if (ConnectSameServer(mCnt, mvOutDB, c))
            frmTableView().ShowTable(c, table);
    }
}

void FrmDBConv::ChooseOutput(const QString& type)
{
    if (type == QLatin1String("ACCESS")) {
        dlgMDBFile.DialogTitle = LoadResString(4028);
        dlgMDBFile.FileName.clear();
        dlgMDBFile.ShowSave();
        // A cancelled save keeps the old output, but ChangeOutDB still rewrites the entries with
        // it.
        if (!dlgMDBFile.Cancelled && !dlgMDBFile.FileName.isEmpty())
            mvOutDB = dlgMDBFile.FileName;
        ChangeOutDB(lstTables, mvOutDB);
    } else if (type == QLatin1String("SQL7")) {
        // With neither a saved connection string nor an open connection there is no server to
        // list; otherwise ConnectSource opens one when needed.
        if ((mCnt.ConnectionString.isEmpty() && !mCnt.IsOpen()) || !ConnectSource()) {
            MsgBox(LoadResString(2008));
            return;
        }
        QString chosen;
        if (frmSelectOutDB().ShowSelect(mCnt, chosen)) {
            mvOutDB = chosen;
            ChangeOutDB(lstTables, mvOutDB);
        }
    } else {
        return;
    }
    // Reached on every Access path and on every server path that got past the connection check,
    // whether or not the output actually changed.
    if (lstTables->Rows() > 1) {
        FileListClearDone(lstTables);
        EnableMenu();
    }
}

void FrmDBConv::MenuProc(const QString& cmd)
{
    // Every command, including the nested calls below, is ignored while a batch runs.
    if (gbBatchRunning)
        return;
    // The hourglass stays on for the whole command, nested MenuProc calls included.
    MousePointerKeeper hourglass(vbHourglass);
    const QString type = TypeCode();
    // A failure in any command is logged under one name and ends that command.
    try {
        if (cmd == QLatin1String("IDM_FILE_OPEN")) {
            if (type == QLatin1String("ACCESS")) {
                dlgMDBFile.DialogTitle = LoadResString(4028);
                dlgMDBFile.FileName.clear();
                dlgMDBFile.ShowOpen();
                if (!dlgMDBFile.Cancelled && !dlgMDBFile.FileName.isEmpty())
                    OpenAccessSource(dlgMDBFile.FileName);
            } else if (type == QLatin1String("SQL7")) {
                OpenSqlSource();
            }
        } else if (cmd == QLatin1String("IDM_FILE_RUN")) {
            // Failed is set first, so a run that was dropped or threw reports failed. Only an
            // attempted run takes its outcome from the rows.
            m_lastRun = RunOutcome::Failed;
            if (RunConversion(type))
                m_lastRun = RowsOutcome(lstTables);
        } else if (cmd == QLatin1String("IDM_EDIT_DIRSETTING")) {
            RenameOutputTable();
        } else if (cmd == QLatin1String("IDM_EDIT_DELETE")) {
            // Uses the same row-deleting routine as the grid's key handler, with a fixed key code
            // and no shift.
            FileListDeleteRows(lstTables, 46, 0);
            EnableMenu();
        } else if (cmd == QLatin1String("IDM_EDIT_SELECTALL")) {
            SelectAllRows(lstTables);
        } else if (cmd == QLatin1String("IDM_EDIT_DELETEALL")) {
            // Runs as two nested MenuProc commands, each of which passes the batch check again.
            MenuProc(QStringLiteral("IDM_EDIT_SELECTALL"));
            MenuProc(QStringLiteral("IDM_EDIT_DELETE"));
            EnableMenu();
        } else if (cmd == QLatin1String("IDM_EDIT_CLEARTYPE")) {
            FileListClearDone(lstTables);
            EnableMenu();
        } else if (cmd == QLatin1String("IDM_VIEW_INFILE")) {
            ViewTable(false);
        } else if (cmd == QLatin1String("IDM_VIEW_OUTFILE")) {
            ViewTable(true);
        } else if (cmd == QLatin1String("IDM_OPTION_SETTING")) {
            ChooseOutput(type);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("frmDBConv_MenuProc"));
    }
}
