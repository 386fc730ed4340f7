/*
 * Builds the database conversion window, lays out its toolbar, three choice boxes and table grid,
 * and, when the window is shown, switches the main menu to this window's commands. The toolbar
 * buttons are made from kButtons and kept in m_buttons by key, where EnableMenu and ToolbarButton
 * look them up later. Grid events feed back into the window: a double-click renames an output
 * table through MenuProc, a key press deletes rows and refreshes the commands, and a dropped file
 * opens an Access-type source only when exactly one file is dropped and the type box is on the
 * Access choice.
 */
#include "database/frmDBConv.h"

#include "core/BatchRunning.h"
#include "core/ConvTypeChoice.h"
#include "core/FileGrid.h"
#include "core/RowCommands.h"
#include "core/StatusText.h"
#include "core/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

// Set only as the last step of Form_Load, after all of its setup has run.
bool gbDBConvLoaded = false;

namespace {

// One toolbar button: the key m_buttons stores it under, its tooltip, the menu command it runs,
// and whether a separator goes before it.
struct ButtonSpec {
    const char* key;
    const char* tooltip;
    const char* command;
    bool separatorBefore;
};

// Buttons in toolbar order; the six entries whose last field is true each get a separator before
// them, which splits the ten buttons into seven groups.
const ButtonSpec kButtons[] = {
    {"OPEN", "添加数据库文件", "IDM_FILE_OPEN", false},
    {"DELETE", "删除", "IDM_EDIT_DELETE", true},
    {"OUTDIR", "输出数据库设置", "IDM_OPTION_SETTING", true},
    {"FILEDIR", "输出信息表名称设置", "IDM_EDIT_DIRSETTING", false},
    {"VIEWIN", "检视输入信息表", "IDM_VIEW_INFILE", true},
    {"VIEWOUT", "检视输出信息表", "IDM_VIEW_OUTFILE", false},
    {"LISTALL", "列出全部文件", "IDM_VIEW_LISTALL", true},
    {"LISTNEW", "只列更改过文件", "IDM_VIEW_LISTNEW", false},
    {"TYPECONV", "改变转换类型", "IDM_EDIT_TYPE", true},
    {"RUN", "开始运行文件转换", "IDM_FILE_RUN", true},
};

// Main menu items that ShowMenu makes visible for this window, while kHidden lists the ones it
// hides; an item in neither list keeps whatever visibility it already had.
const char* const kShown[] = {"IDM_FILE_SEPERATOR", "IDM_FILE_RUN", "IDM_FEIL_SEPERATOR2", "IDM_FILE_EXIT",
                              "IDM_FILE_NEWPRJ", "IDM_FILE_OPENPRJ", "IDM_FILE_SAVEPRJ", "IDM_FILE_SAVEASPRJ",
                              "IDM_FILE_SEPERATOR_3", "IDM_EDIT_SEPERATOR", "IDM_EDIT_DELETE", "IDM_EDIT_SELECTALL",
                              "IDM_EDIT_DELETEALL", "IDM_EDIT_CLEARTYPE", "IDM_VIEW"};
const char* const kHidden[] = {
    "IDM_FILE_NEWPCT", "IDM_FILE_SAVEAS", "IDM_FILE_SAVEPCT", "IDM_FILE_L2R", "IDM_FILE_R2L", "IDM_FILE_ITEMINSERT",
    "IDM_FILE_SEPERATOR_2", "IDM_EDIT_DIRSETTING", "IDM_EDIT_TYPE", "IDM_EDIT_UNDO", "IDM_EDIT_MOVEUP",
    "IDM_EDIT_MOVEDOWN", "IDM_EDIT_ACTIVE", "IDM_EDIT_DEACTIVE", "IDM_EDIT_CUT", "IDM_EDIT_COPY",
    "IDM_EDIT_COPYUNICODE", "IDM_EDIT_PASTE", "IDM_EDIT_SEPERATOR2", "IDM_EDIT_DETECT", "IDM_EDIT_SEARCH",
    "IDM_EDIT_REPLACE", "IDM_EDIT_MERGE", "IDM_EDIT_ADDITEM", "IDM_EDIT_MODIFY", "IDM_EDIT_INSERT", "IDM_OPTION",
    "IDM_OPTION_FONTMAP"};
} // namespace

FrmDBConv& frmDBConv()
{
    return LoadForm<FrmDBConv>();
}

FrmDBConv::FrmDBConv()
{
    setObjectName(QStringLiteral("frmDBConv"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 4, 0);
    tbSQL = NewCommandToolbar(QStringLiteral("tbSQL"));
    for (const ButtonSpec& b : kButtons) {
        if (b.separatorBefore)
            tbSQL->addSeparator();
        const QString key = QString::fromUtf8(b.key);
        // Each button is stored by its key, so EnableRowCommands and ToolbarButton can find it
        // later.
        m_buttons.insert(key, AddCommandButton(tbSQL, key, QString::fromUtf8(b.tooltip), QString::fromUtf8(b.command)));
    }
    cbCodeConv = new QComboBox(this);
    cbCodeConv->setObjectName(QStringLiteral("cbCodeConv"));
    cbPhraseConv = new QComboBox(this);
    cbPhraseConv->setObjectName(QStringLiteral("cbPhraseConv"));
    cboDBType = new QComboBox(this);
    cboDBType->setObjectName(QStringLiteral("cboDBType"));
    // The stretch pushes the three boxes to the right end of the top row, and the grid below takes
    // all spare height.
    row->addWidget(tbSQL);
    row->addStretch(1);
    row->addWidget(cbCodeConv);
    row->addWidget(cbPhraseConv);
    row->addWidget(cboDBType);
    layout->addLayout(row);
    lstTables = new FlexGrid(this);
    lstTables->setObjectName(QStringLiteral("lstTables"));
    layout->addWidget(lstTables, 1);
    // Changing the code choice refills the phrase box. The phrase box has no handler of its own;
    // GetConvSetting reads it when a source opens or a run starts.
    connect(cbCodeConv, &QComboBox::currentIndexChanged, this, [this] { cbCodeConv_Click(); });
    connect(cboDBType, &QComboBox::currentIndexChanged, this, [this] { cboDBType_Click(); });
    // A double-click goes through MenuProc, so it is ignored while a batch runs and its failures
    // are logged like any other command.
    connect(lstTables, &FlexGrid::DblClick, this, [this] { MenuProc(QStringLiteral("IDM_EDIT_DIRSETTING")); });
    // keyCode arrives by reference and is handed on to FileListDeleteRows; EnableMenu then matches
    // the commands to the rows that are left.
    connect(lstTables, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        FileListDeleteRows(lstTables, keyCode, shift);
        EnableMenu();
    });
    connect(lstTables, &FlexGrid::OLEDragDrop, this, [this](const QStringList& files) { lstTables_OLEDragDrop(files); });
}

void FrmDBConv::Form_Load()
{
    BecomeClientChild();
    frmMain().Menu(QStringLiteral("IDM_EDIT"))->setVisible(true);
    dlgMDBFile.DialogTitle = LoadResString(4028);
    // Access files, and the SQLite files this window writes and also reads as sources.
    dlgMDBFile.Filter = QStringLiteral("Database Files (*.mdb;*.accdb;*.sqlite;*.sqlite3;*.db;*.db3)|"
                                       "*.mdb;*.accdb;*.sqlite;*.sqlite3;*.db;*.db3|"
                                       "MDB Files (*.mdb;*.accdb)|*.mdb;*.accdb|"
                                       "SQLite Files (*.sqlite;*.sqlite3;*.db;*.db3)|*.sqlite;*.sqlite3;*.db;*.db3|"
                                       "All Files (*.*)|*.*|");
    dlgMDBFile.DefaultExt = QStringLiteral("mdb");
    // Row 0 is the header. Column 1 later takes the row picture, columns 2 and 3 the source and
    // output entries, and column 4 the entry number that RowEntry reads.
    lstTables->setCols(5);
    lstTables->setRows(1);
    lstTables->setOLEDropMode(flexOLEDropManual);
    const int widths[] = {800, 800, 5000, 5000, 1};
    for (int c = 0; c < 5; ++c)
        lstTables->setColWidth(c, widths[c]);
    lstTables->setStretchLastCol(true);
    // Headers come from four consecutive resource strings for columns 0 to 3; column 4 gets no
    // header text.
    for (int c = 0; c < 4; ++c)
        lstTables->setTextMatrix(0, c, LoadResString(5008 + c));
    FillCodeConv(cbCodeConv);
    // Setting the code index may fire currentIndexChanged, which refills the phrase box before its
    // own index is set.
    cbCodeConv->setCurrentIndex(0);
    cbPhraseConv->setCurrentIndex(0);
    // These two texts are what TypeCode compares against; the first one is selected, so
    // Access-type is the starting choice.
    cboDBType->addItem(LoadResString(6101));
    cboDBType->addItem(LoadResString(6102));
    cboDBType->setCurrentIndex(0);
    gbDBConvLoaded = true;
}

void FrmDBConv::cbCodeConv_Click()
{
    RefillPhraseConv(cbCodeConv->currentIndex(), cbPhraseConv);
}

void FrmDBConv::cboDBType_Click()
{
    // The type is shown in the status bar only while this window is loaded and visible, so changes
    // made while it is hidden leave the status text alone.
    if (IsFormLoaded<FrmDBConv>() && isVisible())
        SetStatusText(cboDBType->currentText());
}

QString FrmDBConv::TypeCode() const
{
    // Compares the shown text with the same resource strings Form_Load added, so the result
    // depends on the text, not the index. Any other text gives "", which every command treats as
    // having no type.
    if (cboDBType->currentText() == LoadResString(6101))
        return QStringLiteral("ACCESS");
    if (cboDBType->currentText() == LoadResString(6102))
        return QStringLiteral("SQL7");
    return QString();
}

void FrmDBConv::ShowMenu()
{
    // The open item gets this window's own label each time the window is shown.
    QAction* open = MainMenu("IDM_FILE_OPEN");
    open->setVisible(true);
    open->setText(LoadResString(8005));
    for (const char* name : kShown)
        MainMenu(name)->setVisible(true);
    for (const char* name : kHidden)
        MainMenu(name)->setVisible(false);
    CheckWindowMenuItem("IDM_WINDOW_DBCONVERT");
    SetStatusText(cboDBType->currentText());
    EnableMenu();
    // These three toolbar buttons are hidden again on every ShowMenu.
    for (const char* key : {"LISTALL", "LISTNEW", "TYPECONV"})
        ToolbarButton(QString::fromUtf8(key))->setVisible(false);
}

void FrmDBConv::EnableMenu()
{
    // More than one row means at least one table is listed below the header.
    const bool rows = lstTables->Rows() > 1;
    EnableRowCommands(rows, m_buttons);
    // Renaming goes through the toolbar and the double-click; the menu item stays off.
    MainMenu("IDM_EDIT_DIRSETTING")->setEnabled(false);
}

void FrmDBConv::lstTables_OLEDragDrop(const QStringList& files)
{
    // While a batch runs, drops are ignored without any message.
    if (gbBatchRunning || files.isEmpty())
        return;
    const QString type = TypeCode();
    // The count is checked before the type, so two files dropped under the server type get the
    // count message, not the type message.
    if (files.size() >= 2) {
        MsgBox(QStringLiteral("只能选择一个MDB档作转换"));
        return;
    }
    if (type != QLatin1String("ACCESS")) {
        MsgBox(QStringLiteral("不是MDB转换选项"));
        return;
    }
    {
        // EnableMenu below runs even when OpenAccessSource returned early after a failed open or a
        // refused setting.
        MousePointerKeeper hourglass(vbHourglass);
        OpenAccessSource(files.first());
    }
    EnableMenu();
}
