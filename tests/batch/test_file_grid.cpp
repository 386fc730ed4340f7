/*
 * Tests the file-list grid procedures: deleting rows by key or command, clearing the grid,
 * dropping marked or missing rows, row-type pictures, done and failed marks, the new-rows and
 * all-rows views, the processed-bit check, and opening a row's file through the desktop. Most
 * tests build a grid with MakeFileGrid, whose row words carry each row's original number from bit
 * 12 up, so RowsLeft can tell which rows survived and that every word stayed with its row. The
 * desktop tests point the XDG variables at a temporary folder with OwnDesktop and catch open
 * requests with OpenedFiles; both undo their setup in their destructors. Error records go to
 * gsErrFile, which init resets before each test.
 */
#include "BatchFixture.h"
#include "common/FileBytes.h"

#include "core/FileGrid.h"
#include "core/FileRowFlags.h"
#include "common/TestMain.h"
#include "core/Log.h"
#include "platform/KeyCodes.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A file grid with a fixed header row and `count` data rows; row r has the input text "in<r>"
// (or the path given) and the row word 0x20 | r << 12, so rows can be recognised after a removal.
std::unique_ptr<FlexGrid> MakeFileGrid(int count, const QStringList& inputs = {})
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(4);
    grid->setRows(1);
    // The header stays unfixed while rows are added and is fixed again only when there is at least
    // one data row, so MakeFileGrid(0) ends with one row and no fixed rows.
    grid->setFixedRows(0);
    grid->setTextMatrix(0, 2, QStringLiteral("输入文件"));
    for (int r = 1; r <= count; ++r) {
        // Rows beyond the given inputs fall back to "in<r>"; MakeFileGrid(2, {input}) gives row 2
        // the input "in2".
        const QString input = r <= inputs.size() ? inputs[r - 1] : QStringLiteral("in%1").arg(r);
        // Columns 0 and 1 (status and type picture) start empty, column 2 holds the input and
        // column 3 "out<r>", which RowsLeft checks against the row word.
        grid->AddItem(QStringLiteral("\t\t") + input + QStringLiteral("\tout%1").arg(r));
        // Row 3, for example, gets 0x20 | 0x3000 = 0x3020: the text type bit plus the row number.
        grid->setRowData(r, 0x20 | (r << 12));
    }
    if (count > 0)
        grid->setFixedRows(1);
    return grid;
}

// The original numbers of the data rows left, checked against their row words.
QList<int> RowsLeft(const FlexGrid& grid)
{
    QList<int> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        // 0x3020 >> 12 gives 3, because the bits below 12 never reach that far.
        const int number = grid.RowData(r) >> 12;
        // {-1} can never equal an expected list, so a word that moved without its row fails the
        // comparison.
        if (grid.TextMatrix(r, 3) != QStringLiteral("out%1").arg(number))
            return { -1 }; // a row word got separated from its row
        rows << number;
    }
    return rows;
}

void Touch(const QString& path)
{
    // Creates the file empty, or truncates it; a failed open is recorded as a test failure, and
    // QVERIFY returns only from this helper.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void SetModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    // ReadWrite opens the file without truncating it, and the file must be open for setFileTime.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Receives the files the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Every local-file URL passed to QDesktopServices::openUrl now reaches open() on this object,
    // so no real application starts.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList files;
public slots:
    // toLocalFile turns the URL back into a path, so a name with a space or '#' compares equal to
    // the path the test made.
    void open(const QUrl& url) { files << url.toLocalFile(); }
};

// A desktop of its own: the folders the desktop's applications and their association lists
// are looked for in, empty but for what a test puts there.
class OwnDesktop {
public:
    // The mime folder is looked up before the variables change, so it is the system's own
    // file-type database.
    OwnDesktop()
    {
        // The system's file types stay known.
        const QString types = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                     QStandardPaths::LocateDirectory);
        // Each variable's old value is kept, or nullopt when it was unset, and the variable then
        // points at a subfolder of the temporary directory named after it.
        for (const char* name : kVariables) {
            m_old << (qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
            qputenv(name, QFile::encodeName(m_dir.filePath(QString::fromLatin1(name))));
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("XDG_DATA_HOME/applications"));
        QDir(m_dir.path()).mkpath(QStringLiteral("XDG_CONFIG_HOME"));
        QDir(m_dir.path()).mkpath(QStringLiteral("XDG_DATA_DIRS"));
        // With the link, types such as text/plain and text/csv are still recognised; when no mime
        // folder was found, types are looked up without one.
        if (!types.isEmpty())
            QFile::link(types, m_dir.filePath(QStringLiteral("XDG_DATA_DIRS/mime")));
    }
    ~OwnDesktop()
    {
        // m_old runs parallel to kVariables, so each variable gets back its own value, or is unset
        // again when it had none.
        for (qsizetype i = 0; i < m_old.size(); ++i) {
            if (m_old[i])
                qputenv(kVariables[i], *m_old[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    // An application entry ("viewer.desktop") with these lines.
    void application(const QString& id, const QByteArray& lines) const
    {
        // The lines are appended after Exec, so each must end with its own newline, as
        // "MimeType=text/plain;\n" does.
        WriteFileBytes(m_dir.filePath(QStringLiteral("XDG_DATA_HOME/applications/") + id),
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n" + lines);
    }
    // The user's association list.
    void associations(const QByteArray& text) const
    {
        // Replaces the user's association list; an empty text leaves a list with no sections.
        WriteFileBytes(m_dir.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")), text);
    }

private:
    // XDG_CONFIG_DIRS points at a folder that is never created, so no system-wide association list
    // is read.
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_old;
};

} // namespace

class FileGridTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs before each test function, so every check of the error file sees only records from that
    // test.
    void init()
    {
        gsErrFile = dir.filePath(QStringLiteral("tezdesk.ERR"));
        QFile::remove(gsErrFile);
    }

    void deleteRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("fixedRows");
        // 46 acts as the delete key here (acts compares it with vbKeyDelete); 45 in "other key"
        // leaves the grid untouched. "block downwards" removes rows 2 to 4, leaves 1 and 5, and
        // row 5 becomes current row 2; "every data row" leaves only the header, unfixed, with row
        // 0 current; with the selection ending on the header, only rows 1 and 2 go and row 1
        // becomes current.
        QTest::newRow("one row in the middle") << 3 << 3 << 46 << 0 << QList<int> { 1, 2, 4, 5 } << 3 << 1;
        QTest::newRow("block downwards") << 2 << 4 << 46 << 0 << QList<int> { 1, 5 } << 2 << 1;
        QTest::newRow("same block upwards") << 4 << 2 << 46 << 0 << QList<int> { 1, 5 } << 2 << 1;
        QTest::newRow("block at the end") << 5 << 4 << 46 << 0 << QList<int> { 1, 2, 3 } << 3 << 1;
        QTest::newRow("every data row") << 5 << 1 << 46 << 0 << QList<int> {} << 0 << 0;
        QTest::newRow("shift state does not matter") << 1 << 1 << 46 << vbShiftMask << QList<int> { 2, 3, 4, 5 } << 1 << 1;
        QTest::newRow("other key") << 3 << 3 << 45 << 0 << QList<int> { 1, 2, 3, 4, 5 } << 3 << 1;
        QTest::newRow("header current") << 0 << 0 << 46 << 0 << QList<int> { 1, 2, 3, 4, 5 } << 0 << 1;
        QTest::newRow("selection end on the header keeps the header")
            << 2 << 0 << 46 << 0 << QList<int> { 3, 4, 5 } << 1 << 1;
    }
    void deleteRows()
    {
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QFETCH(QList<int>, left);
        QFETCH(int, newRow);
        QFETCH(int, fixedRows);
        auto grid = MakeFileGrid(5);
        grid->setRow(row);
        grid->setRowSel(rowSel);
        // Only the delete key with a data row current removes anything; only then is the selection
        // expected to span the whole row, columns 0 to 3.
        const bool acts = keyCode == vbKeyDelete && row >= 1;

        FileListDeleteRows(grid.get(), keyCode, shift);

        QCOMPARE(RowsLeft(*grid), left);
        QCOMPARE(grid->TextMatrix(0, 2), QStringLiteral("输入文件"));
        QCOMPARE(grid->FixedRows(), fixedRows);
        QCOMPARE(grid->Row(), newRow);
        // Redraw must be on again after the call, whether or not rows were removed.
        QVERIFY(grid->Redraw());
        if (acts) {
            QCOMPARE(grid->RowSel(), newRow);
            QCOMPARE(grid->Col(), 0);
            QCOMPARE(grid->ColSel(), 3);
        }
    }

    void listCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<int>("rowSel");
        // With rows 2 to 3 selected: delete leaves rows 1 and 4, with the selection ending at row
        // 2; select all extends it to the last row, 4; delete all leaves no data row; an unknown
        // command returns false and changes nothing.
        QTest::newRow("delete the selected rows") << "IDM_EDIT_DELETE" << true << QList<int>{1, 4} << 2;
        QTest::newRow("select all") << "IDM_EDIT_SELECTALL" << true << QList<int>{1, 2, 3, 4} << 4;
        QTest::newRow("delete all") << "IDM_EDIT_DELETEALL" << true << QList<int>{} << 0;
        QTest::newRow("another window's command") << "IDM_EDIT_UNDO" << false << QList<int>{1, 2, 3, 4} << 3;
    }
    void listCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, known);
        QFETCH(QList<int>, left);
        QFETCH(int, rowSel);
        auto grid = MakeFileGrid(4);
        grid->setRow(2);
        grid->setRowSel(3);
        QCOMPARE(RunListCommand(grid.get(), command), known);
        QCOMPARE(RowsLeft(*grid), left);
        QCOMPARE(grid->RowSel(), rowSel);
    }

    void deleteRowsLeavesRedrawToTheCaller()
    {
        auto grid = MakeFileGrid(3);
        grid->setRow(2);
        grid->setRedraw(false);
        // The last argument leaves the painting state as the caller set it, so a caller can remove
        // several blocks and repaint once.
        FileListDeleteRows(grid.get(), vbKeyDelete, 0, true);
        QVERIFY(!grid->Redraw());
        grid->setRedraw(true);
        QCOMPARE(RowsLeft(*grid), (QList<int> { 1, 3 }));
    }

    void deleteRowsKeepsHiddenRowsWithTheirWords()
    {
        auto grid = MakeFileGrid(6);
        // Row 5 is hidden; after rows 2 and 3 go it sits at row 3, still with height 0, which
        // shows heights move with their rows.
        grid->setRowHeight(5, 0);
        grid->setRow(2);
        grid->setRowSel(3);
        FileListDeleteRows(grid.get(), vbKeyDelete, 0);
        QCOMPARE(RowsLeft(*grid), (QList<int> { 1, 4, 5, 6 }));
        QCOMPARE(grid->RowHeight(3), 0);
        QVERIFY(grid->RowHeight(2) > 0);
    }

    void clearFG_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fixedRows");
        // An empty grid keeps its single header row; clearing data rows leaves the header unfixed;
        // clearing the whole grid leaves no row at all.
        QTest::newRow("header only: nothing happens") << 0 << false << 1 << 0;
        QTest::newRow("data rows") << 4 << false << 1 << 0;
        QTest::newRow("whole grid") << 4 << true << 0 << 0;
    }
    void clearFG()
    {
        QFETCH(int, count);
        QFETCH(bool, whole);
        QFETCH(int, rows);
        QFETCH(int, fixedRows);
        auto grid = MakeFileGrid(count);
        // The last row is made current so the checks show ClearFG moves the current cell back to
        // the header.
        grid->setRow(grid->Rows() - 1);
        ClearFG(grid.get(), whole);
        QCOMPARE(grid->Rows(), rows);
        QCOMPARE(grid->FixedRows(), fixedRows);
        QVERIFY(grid->Redraw());
        if (rows > 0) {
            QCOMPARE(grid->TextMatrix(0, 2), QStringLiteral("输入文件"));
            QCOMPARE(grid->Row(), 0);
            QCOMPARE(grid->RowSel(), 0);
            QCOMPARE(grid->Col(), 0);
        }
        // The selection is widened to column 3 only when data rows were cleared and the header was
        // kept.
        if (count > 0 && !whole)
            QCOMPARE(grid->ColSel(), 3);
        // Clearing writes no error record, so the error file must not exist.
        QVERIFY(!QFile::exists(gsErrFile));
    }

    // Rows marked "." and rows whose input is gone are dropped before a project is saved.
    void clearFGQMarkFile()
    {
        const QString present = dir.filePath(QStringLiteral("present.txt"));
        const QString failed = dir.filePath(QStringLiteral("failed.txt"));
        const QString folder = dir.filePath(QStringLiteral("site"));
        Touch(present);
        Touch(failed);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("site")));
        // Row 2's input was never created, row 3 exists but is marked "." below, row 4 is a folder
        // and row 5 has no input; only rows 1 and 4 remain, and the count 2 is the data rows left.
        auto grid = MakeFileGrid(5,
            { present, dir.filePath(QStringLiteral("gone.txt")), failed, folder, QString() });
        grid->setTextMatrix(3, 0, QStringLiteral("."));

        QCOMPARE(ClearFGQMarkFile(grid.get()), 2);
        QCOMPARE(RowsLeft(*grid), (QList<int> { 1, 4 }));
        QCOMPARE(grid->FixedRows(), 1);
        QVERIFY(grid->Redraw());
    }

    void clearFGQMarkFileDropsEverything()
    {
        // Neither file exists, so every data row is dropped and the header loses its fixed state.
        auto grid = MakeFileGrid(2, { dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b")) });
        QCOMPARE(ClearFGQMarkFile(grid.get()), 0);
        QCOMPARE(grid->Rows(), 1);
        QCOMPARE(grid->FixedRows(), 0);
    }

    void clearFGQMarkFileOnAnEmptyGrid()
    {
        // With no data rows the result is 0 and the header text survives.
        auto grid = MakeFileGrid(0);
        QCOMPARE(ClearFGQMarkFile(grid.get()), 0);
        QCOMPARE(grid->Rows(), 1);
        QCOMPARE(grid->TextMatrix(0, 2), QStringLiteral("输入文件"));
    }

    // A grid without the input column fails; the failure is logged under the procedure's
    // name, the result is 0 and the grid is left painting with its header fixed.
    void clearFGQMarkFileLogsFailures()
    {
        FlexGrid grid;
        // Two columns leave no input column (2) to read, which makes the procedure fail.
        grid.setCols(2);
        grid.setRows(3);
        QCOMPARE(ClearFGQMarkFile(&grid), 0);
        QVERIFY(grid.Redraw());
        QCOMPARE(grid.FixedRows(), 1);
        QFile err(gsErrFile);
        QVERIFY(err.open(QIODevice::ReadOnly));
        QVERIFY(err.readAll().contains("(ClearFGQMarkFile)"));
    }

    void rowTypePicture_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("picture");
        // Bits 0x20, 0x40, 0x80 and 0x100 pick text, document, workbook and presentation; 0x1E0
        // holds all four and text wins; 0x1F holds none, so it is "other". FileRowProcessed never
        // changes the choice.
        QTest::newRow("text") << 0x20 << "txt";
        QTest::newRow("text before every other type bit") << (0x1E0 | FileRowProcessed) << "txt";
        QTest::newRow("document") << 0x40 << "office";
        QTest::newRow("workbook") << 0x80 << "office";
        QTest::newRow("presentation") << 0x100 << "office";
        QTest::newRow("none") << (0x1F | FileRowProcessed) << "other";
    }
    void rowTypePicture()
    {
        QFETCH(int, word);
        QFETCH(QString, picture);
        BatchFixture fx;
        auto grid = MakeEmptyFileGrid();
        grid->AddItem(QStringLiteral("\t\tin\tout"));
        SetCellPicture(grid.get(), 1, 1, RowTypePicture(word));
        QCOMPARE(CellPictureName(*grid, 1, 1), picture);
        // Comparing addresses checks that RowTypePicture hands back the shared picture's own
        // pixmap; 0, with no type bit, maps to gPicTypeOther.
        const std::pair<int, const GridPicture*> own[] = { { 0x20, &gPicTypeTxt }, { 0x40, &gPicTypeDoc },
            { 0x80, &gPicTypeXls }, { 0x100, &gPicTypePpt }, { 0, &gPicTypeOther } };
        for (const auto& [bit, expected] : own)
            QCOMPARE(&RowTypePicture(bit), &expected->pixmap());
    }

    void markRows()
    {
        BatchFixture fx;
        auto grid = MakeFileGrid(3);
        // Marking moves the current cell to the marked row's column 0, where the picture is
        // centred.
        FileListMarkRowDone(grid.get(), 1);
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 0);
        QCOMPARE(grid->CellPictureAlignment(), flexAlignCenterCenter);
        // A failed row also gets "." in its status column and centred text, while a done row keeps
        // its status text empty.
        FileListMarkRowFailed(grid.get(), 3);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(grid->CellAlignment(), flexAlignCenterCenter);
        QCOMPARE(grid->CellPictureAlignment(), flexAlignCenterCenter);
        QCOMPARE(grid->TextMatrix(3, 0), QStringLiteral("."));
        QCOMPARE(CellPictureName(*grid, 1, 0), QStringLiteral("done"));
        QCOMPARE(CellPictureName(*grid, 2, 0), QString());
        QCOMPARE(CellPictureName(*grid, 3, 0), QStringLiteral("failed"));
        QCOMPARE(grid->TextMatrix(1, 0), QString());
        QCOMPARE(RowsLeft(*grid), (QList<int> { 1, 2, 3 })); // the row words are the callers'
    }

    // After a run: the new-rows view hides what needs no run, the all-rows view shows
    // everything again with its marks, and clearing the marks keeps every other bit.
    void listViews()
    {
        BatchFixture fx;
        // Inputs dated an hour back with outputs made now make every row processed; then input 2
        // is removed and input 3 dated a minute ahead, newer than its output.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        QStringList inputs;
        for (int r = 1; r <= 3; ++r) {
            inputs << fx.makeFile(QStringLiteral("in%1.txt").arg(r));
            fx.makeFile(QStringLiteral("out%1").arg(r));
            SetModified(inputs.last(), past);
        }
        auto grid = MakeFileGrid(3, inputs);
        for (int r = 1; r <= 3; ++r) {
            grid->setTextMatrix(r, 3, fx.path(QStringLiteral("out%1").arg(r)));
            grid->setRowData(r, grid->RowData(r) | FileRowProcessed);
            FileListMarkRowDone(grid.get(), r);
        }
        QFile::remove(inputs[1]);
        SetModified(inputs[2], QDateTime::currentDateTime().addSecs(60));
        const int height = grid->RowHeight(0);

        // Row 1 is up to date and hidden; row 2's input is gone, so it is hidden and marked "."
        // yet keeps its processed bit; row 3 loses the bit and stays visible. Row 1 loses both its
        // pictures.
        PrjFileListNEW(grid.get());
        QCOMPARE(grid->RowHeight(1), 0);
        QCOMPARE(grid->RowHeight(2), 0);
        QVERIFY(grid->RowHeight(3) > 0);
        QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("."));
        QCOMPARE(grid->TextMatrix(1, 0), QString());
        QVERIFY(grid->RowData(1) & FileRowProcessed);
        QVERIFY(grid->RowData(2) & FileRowProcessed);
        QVERIFY(!(grid->RowData(3) & FileRowProcessed));
        const QStringList none { "", "" };
        QCOMPARE((QStringList { CellPictureName(*grid, 1, 0), CellPictureName(*grid, 1, 1) }), none);
        QCOMPARE(CellPictureName(*grid, 3, 0), QString());
        QVERIFY(grid->Redraw());

        // Rows hidden by the new-rows view come back at the given height of 300, while row 3 keeps
        // the height it never lost; the done and failed marks return from the processed bit and
        // the "." mark, and every row shows its type picture.
        PrjFileListALL(grid.get(), 300);
        QCOMPARE((QList<int> { grid->RowHeight(1), grid->RowHeight(2), grid->RowHeight(3) }), (QList<int> { 300, 300, height }));
        QCOMPARE(CellPictureName(*grid, 1, 0), QStringLiteral("done"));
        QCOMPARE(CellPictureName(*grid, 2, 0), QStringLiteral("failed"));
        QCOMPARE(CellPictureName(*grid, 3, 0), QString());
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(CellPictureName(*grid, r, 1), QStringLiteral("txt"));
        QVERIFY(grid->Redraw());

        // Every row word returns to 0x20 | r << 12, so only the processed bit is cleared; the
        // marks go and no row is removed.
        FileListClearDone(grid.get());
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(grid->RowData(r), 0x20 | (r << 12));
            QCOMPARE(CellPictureName(*grid, r, 0), QString());
        }
        QCOMPARE(grid->Rows(), 4);
        QVERIFY(grid->Redraw());
        QCOMPARE(fx.errorLog(), QByteArray());
    }

    // The processed bit stays exactly while the output stands for the input; a folder input
    // counts as present.
    void checkFGFile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("inputAge"); // seconds before the output's time
        QTest::addColumn<bool>("processed");
        QTest::addColumn<QString>("status");
        // inputAge counts seconds before the output's time, so a negative age makes the input
        // newer. Equal times still count as processed, and a missing input keeps the bit but gets
        // the "." mark.
        QTest::newRow("output newer") << "in.txt" << "out.txt" << 10 << true << "";
        QTest::newRow("equal times") << "in.txt" << "out.txt" << 0 << true << "";
        QTest::newRow("input newer") << "in.txt" << "out.txt" << -10 << false << "";
        QTest::newRow("output missing") << "in.txt" << "gone.txt" << 10 << false << "";
        QTest::newRow("input missing") << "gone.txt" << "out.txt" << 10 << true << ".";
        QTest::newRow("input folder present") << "folder" << "out.txt" << 10 << true << "";
    }
    void checkFGFile()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(int, inputAge);
        QFETCH(bool, processed);
        QFETCH(QString, status);
        BatchFixture fx;
        // The output is dated 100 seconds ahead, so the folder made just now is older than it,
        // like an input already converted.
        const QDateTime outTime = QDateTime::currentDateTime().addSecs(100); // after the folder was made
        SetModified(fx.makeFile(QStringLiteral("out.txt")), outTime);
        SetModified(fx.makeFile(QStringLiteral("in.txt")), outTime.addSecs(-inputAge));
        fx.makeFolder(QStringLiteral("folder"));
        auto grid = MakeFileGrid(1, { fx.path(input) });
        grid->setTextMatrix(1, 3, fx.path(output));
        // "old" in the status column shows the column is either cleared or replaced by ".".
        grid->setTextMatrix(1, 0, QStringLiteral("old"));
        // 0x45 holds bits unrelated to the processed bit, which must come through unchanged.
        grid->setRowData(1, 0x45 | FileRowProcessed);
        CheckFGFile(grid.get());
        QCOMPARE(grid->RowData(1), 0x45 | (processed ? FileRowProcessed : 0));
        QCOMPARE(grid->TextMatrix(1, 0), status.isEmpty() ? QString() : status);
        QVERIFY(grid->Redraw());
    }

    // A grid without the type and path columns fails in each procedure; each logs under its
    // own name and leaves the grid painting.
    void rowOperationsTrapFailures()
    {
        BatchFixture fx;
        FlexGrid narrow;
        narrow.setCols(1);
        narrow.setRows(3);
        narrow.setRowData(1, FileRowProcessed);
        PrjFileListNEW(&narrow);
        PrjFileListALL(&narrow, 240);
        // Two CheckFGFile records are expected, one under each view call, besides each view's own
        // record.
        QCOMPARE(fx.errorRecords(QStringLiteral("CheckFGFile")), 2);
        QCOMPARE(fx.errorRecords(QStringLiteral("PrjFileListNEW")), 1);
        QCOMPARE(fx.errorRecords(QStringLiteral("PrjFileListALL")), 1);
        QVERIFY(narrow.Redraw());
    }

    // The desktop opener gets the row's own file; nothing is asked of it for a missing file.
    void openWithShell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("exists");
        QTest::newRow("input") << 2 << true;
        QTest::newRow("output") << 3 << true;
        QTest::newRow("missing output") << 3 << false;
    }
    void openWithShell()
    {
        QFETCH(int, col);
        QFETCH(bool, exists);
        BatchFixture fx;
        // A space and a '#' in the name need escaping in a file URL, so the received path must
        // still match.
        const QString input = fx.makeFile(QStringLiteral("a b#1.txt"));
        const QString output = fx.path(QStringLiteral("out.txt"));
        if (exists)
            fx.makeFile(QStringLiteral("out.txt"));
        auto grid = MakeFileGrid(2, { input });
        grid->setTextMatrix(1, 3, output);
        grid->setRow(1);
        grid->setCol(2);
        OwnDesktop desktop;
        // A plain-text viewer gives .txt files an application, so only a missing file keeps the
        // opener from being asked.
        desktop.application(QStringLiteral("viewer.desktop"), "MimeType=text/plain;\n");
        OpenedFiles opened;
        if (col == 2)
            FileListOpenInput(grid.get());
        else
            FileListOpenOutput(grid.get());
        // At most the one row's file is handed over; afterwards the current cell is column 0 with
        // the selection reaching column 3.
        QCOMPARE(opened.files, exists ? QStringList { col == 2 ? input : output } : QStringList());
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 0);
        QCOMPARE(grid->ColSel(), 3);
        // The test expects 33 for a file that exists and 2 for one that does not.
        QCOMPARE(OpenFileWithShell(output), exists ? 33 : 2);
    }

    // A file that no application of the desktop opens is not handed over: the user is told
    // so, with the file's name. An application opens a file when its entry names the file's
    // type or one the type is a kind of, or an association list adds it; a list can remove
    // it again.
    void viewingAFileNoApplicationOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QByteArray>("associations");
        QTest::addColumn<bool>("opened");
        // The non-ASCII name checks that the message and the handed-over path keep the name whole.
        const QString text = QStringLiteral("转换后.txt");
        QTest::newRow("no application") << text << QByteArray() << QByteArray() << false;
        QTest::newRow("an application for pictures only") << text << QByteArray("MimeType=image/png;\n") << QByteArray() << false;
        QTest::newRow("an application for its type") << text << QByteArray("MimeType=text/plain;\n") << QByteArray() << true;
        // text/csv is a kind of text/plain in the shared file-type database, so an entry for plain
        // text opens a .csv file too.
        QTest::newRow("an application for what its type is a kind of")
            << QStringLiteral("表.csv") << QByteArray("MimeType=text/plain;\n") << QByteArray() << true;
        // An entry with Hidden=true counts as deleted, so its MimeType line no longer names an
        // application.
        QTest::newRow("an application deleted by a hidden entry")
            << text << QByteArray("MimeType=text/plain;\nHidden=true\n") << QByteArray() << false;
        QTest::newRow("an association added by the user")
            << text << QByteArray() << QByteArray("[Added Associations]\ntext/plain=viewer.desktop;\n") << true;
        // An association to an entry that does not exist gives the file no application.
        QTest::newRow("an association to an application not installed")
            << text << QByteArray() << QByteArray("[Default Applications]\ntext/plain=gone.desktop;\n") << false;
        QTest::newRow("an association the user removed")
            << text << QByteArray("MimeType=text/plain;\n")
            << QByteArray("[Removed Associations]\ntext/plain=viewer.desktop;\n") << false;
    }
    void viewingAFileNoApplicationOpens()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, entry);
        QFETCH(QByteArray, associations);
        QFETCH(bool, opened);
        BatchFixture fx;
        const QString input = fx.makeFile(QStringLiteral("in.txt"));
        const QString output = fx.makeFile(QStringLiteral("out/") + name);
        auto grid = MakeFileGrid(2, { input });
        grid->setTextMatrix(1, 3, output);
        grid->setRow(1);
        OwnDesktop desktop;
        desktop.application(QStringLiteral("viewer.desktop"), entry);
        desktop.associations(associations);
        OpenedFiles handedOver;
        ModalScript modal;
        // The message box is answered only when one is expected, so any extra box shows up as
        // unexpected.
        if (!opened)
            modal.answer(vbOK);
        FileListOpenOutput(grid.get());
        QCOMPARE(handedOver.files, opened ? QStringList{output} : QStringList());
        // The message names the output path after a fixed line, and the box carries the
        // exclamation icon.
        QCOMPARE(modal.messages(), opened ? QStringList() : QStringList{QStringLiteral("系统中没有可以打开这种文件的程序：\n") + output});
        if (!opened)
            QCOMPARE(modal.asked().first().icon, vbExclamation);
        // The selection is widened to column 3 whether the file was opened or refused.
        QCOMPARE(grid->ColSel(), 3);
    }
};

TEZ_REGISTER_TEST(FileGridTest)
#include "test_file_grid.moc"
