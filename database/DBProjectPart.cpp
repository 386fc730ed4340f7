/*
 * Keeps the database conversion window in a project. Save writes one DBCONV option line that names
 * a side file, and the side-file part writes the window's choices, connection text and database
 * names, then a "--" line, then one line per table; Show reads these back in the same order. Keep
 * copies the window's state into a closure that puts it back later, and Empty clears it. Save,
 * Keep and Empty do nothing while gbDBConvLoaded is false.
 */
#include "database/DBProjectPart.h"

#include "core/Err.h"
#include "core/FileGrid.h"
#include "core/FileTypes.h"
#include "core/ProjectFile.h"
#include "core/ProjectLine.h"
#include "core/SuspendedRedraw.h"
#include "database/Connection.h"
#include "database/frmDBConv.h"
#include "platform/FlexGrid.h"

#include <QComboBox>

namespace {

const QChar kTab = QLatin1Char('\t');

class DBProjectPartImpl : public ProjectPart {
public:
    void Save(ProjectWriter& file) override
    {
        if (!gbDBConvLoaded)
            return;
        // The side file's path comes from the project's own path; it is written before the option
        // line that names it.
        const QString side = ProjectSideFilePath(file.Path());
        PrjLstDBSave(frmDBConv().lstTables, side);
        file.OptionLine({ProjectText(QStringLiteral("DBCONV")), ProjectText(side)});
    }

    void ShowOptions(ProjectReader& file) override
    {
        // Each DBCONV line is taken in turn; field 1 is the side-file path that Save wrote after
        // the key.
        while (file.PeekKey() == QLatin1String("DBCONV"))
            PrjLstDBShow(frmDBConv().lstTables, file.Next().value(1));
    }

    // The user's connection itself is held, open, not its text: nothing connects again and
    // no password is asked for when it comes back.
    std::unique_ptr<KeptProjectPart> Keep() override
    {
        if (!gbDBConvLoaded)
            return nullptr;
        FrmDBConv& db = frmDBConv();
        // The closure holds copies. The copied mCnt shares its data::Connection, so that
        // connection stays open until the closure runs or is dropped.
        return std::make_unique<KeptProjectPart>(
            [code = db.cbCodeConv->currentIndex(), phrase = db.cbPhraseConv->currentIndex(),
             type = db.cboDBType->currentIndex(), connection = db.mCnt, source = db.mvDB, output = db.mvOutDB,
             sources = db.mcollTbl, outputs = db.mcollOutTbl, rows = db.lstTables->TakeContent()] {
                FrmDBConv& window = frmDBConv();
                window.cbCodeConv->setCurrentIndex(code);
                window.cbPhraseConv->setCurrentIndex(phrase);
                window.cboDBType->setCurrentIndex(type);
                window.mCnt = connection;
                window.mvDB = source;
                window.mvOutDB = output;
                window.mcollTbl = sources;
                window.mcollOutTbl = outputs;
                window.lstTables->PutContent(rows);
            });
    }

    // The window's reference to its connection is dropped, not the connection: a kept one
    // stays open for its owner.
    void Empty() override
    {
        if (!gbDBConvLoaded)
            return;
        FrmDBConv& db = frmDBConv();
        // A fresh AdoConnection drops only the window's shared_ptr; a copy held by Keep still owns
        // the open connection.
        db.mCnt = AdoConnection();
        db.mvDB.clear();
        db.mvOutDB.clear();
        db.mcollTbl.clear();
        db.mcollOutTbl.clear();
        ClearFG(db.lstTables);
    }
};

class DBSideFilePartImpl : public ProjectSideFilePart {
public:
    void Save(FlexGrid* grid, SideFileWriter& file) override
    {
        FrmDBConv& db = frmDBConv();
        // Row 0 is the fixed header, so the table rows are 1 to count.
        const int count = grid->Rows() - 1;
        file.Line([&] { return QStringLiteral("CBOCodeConv") + kTab + QString::number(db.cbCodeConv->currentIndex()); });
        file.Line([&] { return QStringLiteral("CBOPhraseConv") + kTab + QString::number(db.cbPhraseConv->currentIndex()); });
        file.Line([&] { return QStringLiteral("CBODBTYPE") + kTab + QString::number(db.cboDBType->currentIndex()); });
        file.Line([&] { return QStringLiteral("DBCOUNT") + kTab + QString::number(count); });
        // The connection and database lines are written only when at least one table row follows.
        if (count > 0) {
            file.Line([&] { return QStringLiteral("MCNT") + kTab + db.mCnt.ConnectionString; });
            file.Line([&] { return QStringLiteral("MVDB") + kTab + db.mvDB; });
            file.Line([&] { return QStringLiteral("MVOUTDB") + kTab + db.mvOutDB; });
        }
        // The "--" line ends the key lines; Show's first loop stops there.
        file.Line([] { return QStringLiteral("--") + kTab + QStringLiteral("--"); });
        for (int r = 1; r <= count; ++r) {
            file.Line([&] {
                // Column 4 holds the row's 1-based list number: "2" reads mcollTbl[1] and
                // mcollOutTbl[1].
                const int n = grid->TextMatrix(r, 4).toInt();
                if (n < 1 || n > db.mcollTbl.size() || n > db.mcollOutTbl.size())
                    Err().Raise(errSubscript);
                const QString source = db.mcollTbl[n - 1].text();
                const QString output = db.mcollOutTbl[n - 1].text();
                // The fields are apart at tabs: a name holding one cannot be kept.
                if (source.contains(kTab) || output.contains(kTab))
                    Err().Raise(errInvalidCall, QStringLiteral("The table %1 cannot be kept in the project's side file: "
                                                               "its name holds a tab").arg(source));
                // The row word is written as a signed number. With kRowConverted set it is
                // negative, e.g. 0x80000000 is written as -2147483648, and Show's toLongLong and
                // int32 cast give back the same bits.
                return QString::number(grid->RowData(r)) + kTab + source + kTab + output;
            });
        }
    }

    void Show(FlexGrid* grid, SideFileReader& file) override
    {
        FrmDBConv& db = frmDBConv();
        QString line;
        int count = 0;
        while (file.ReadLine(line)) {
            const int tab = line.indexOf(kTab);
            // Keys are compared in upper case, so the written "CBOCodeConv" matches "CBOCODECONV".
            // A line without a tab is a key with an empty value.
            const QString key = (tab < 0 ? line : line.left(tab)).toUpper();
            const QString value = tab < 0 ? QString() : line.mid(tab + 1);
            if (key == QLatin1String("CBOCODECONV"))
                db.cbCodeConv->setCurrentIndex(value.toInt());
            else if (key == QLatin1String("CBOPHRASECONV"))
                db.cbPhraseConv->setCurrentIndex(value.toInt());
            else if (key == QLatin1String("CBODBTYPE"))
                db.cboDBType->setCurrentIndex(value.toInt());
            else if (key == QLatin1String("DBCOUNT"))
                count = value.toInt();
            else if (key == QLatin1String("MCNT")) {
                // No server is reached until a run or a viewer needs the connection.
                db.mCnt = AdoConnection();
                // Only the text is kept; impl stays null, so IsOpen() is false until something
                // opens it.
                db.mCnt.ConnectionString = value;
            } else if (key == QLatin1String("MVDB"))
                db.mvDB = value;
            else if (key == QLatin1String("MVOUTDB"))
                db.mvOutDB = value;
            else if (key == QLatin1String("--"))
                break;
        }
        SuspendedRedraw redrawOff(grid);
        // The grid is cut back to its header row before the table lines are added.
        grid->setRows(1);
        TableEntries sources;
        TableEntries outputs;
        // With a count below 1, no table lines are read and both lists end up empty.
        if (count >= 1) {
            while (file.ReadLine(line)) {
                const QStringList fields = line.split(kTab);
                // A line that does not split into exactly three fields is skipped, and reading
                // goes on.
                if (fields.size() != 3)
                    continue; // not a table line: the next one still is
                // Entries are built against mvDB and mvOutDB as read above, so those lines must
                // come before "--".
                sources << TableEntryFromText(fields[1], db.mvDB);
                outputs << TableEntryFromText(fields[2], db.mvOutDB);
                const int n = sources.size();
                // Columns 2 and 3 get the names and column 4 the new list number n. Rows are
                // numbered 1, 2, … in file order, whatever numbers they had when saved.
                grid->AddItem(QStringLiteral("\t\t") + fields[1] + kTab + fields[2] + kTab + QString::number(n));
                const int row = grid->Rows() - 1;
                grid->setRowData(row, static_cast<int32_t>(fields[0].toLongLong()) | 0x20);
                SetCellPicture(grid, row, 1, gPicTypeTxt);
            }
            // The header row is made fixed only when table rows exist.
            if (grid->Rows() > 1)
                grid->setFixedRows(1);
        }
        // Both lists are replaced as a whole, even when no table line was read.
        db.mcollTbl = sources;
        db.mcollOutTbl = outputs;
    }
};

} // namespace

std::unique_ptr<ProjectPart> DBProjectPart() { return std::make_unique<DBProjectPartImpl>(); }

ProjectSideFilePart& DBSideFilePart()
{
    // One static part serves every caller for the program's whole run.
    static DBSideFilePartImpl part;
    return part;
}
