/*
 * Builds the instant window's toolbar, boxes and layout, and keeps the Traditional and Simplified
 * boxes converting into each other as either one changes. A change in one box runs the library
 * conversion and writes the result into the other box through ShowConvertedText. While that write
 * happens, the bConverting flag stops the other box's change handler from converting back. strSide
 * records which box last got the focus, and SideBox and OtherBox read it so that the edit commands
 * act on that box. An event filter on both boxes and their viewports sends focus changes, the main
 * window's shortcut keys, the Traditional box's paste keys and dropped files to the handlers here.
 */
#include "instant/frmOnlineConv.h"

#include "instant/CommandSteps.h"
#include "core/TezText.h"
#include "instant/dlgDbOrUni.h"
#include "instant/dlgReplaceText.h"
#include "instant/dlgSearchText.h"
#include "platform/CodePage.h"
#include "platform/DroppedFiles.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// strSide holds this value for the Traditional box; any other value, such as "GB", makes SideBox
// and OtherBox pick the Simplified box.
const QString kB5 = QStringLiteral("B5");

// The toolbar of the window: key, tooltip and command; an empty key is a separator.
// The two optimisation buttons run the command whose menu caption their tooltip names.
struct ToolbarButton {
    const char* key;
    const char* tooltip;
    const char* command;
};
const ToolbarButton kToolbar[] = {
    {"OPEN", "添加文件", "IDM_FILE_OPEN"},
    {"SAVEAS", "另存为", "IDM_FILE_SAVEAS"},
    {"", "", ""},
    {"CUT", "剪下", "IDM_EDIT_CUT"},
    {"COPY", "复制", "IDM_EDIT_COPY"},
    {"PASTE", "贴上", "IDM_EDIT_PASTE"},
    {"", "", ""},
    {"UNDO", "还原", "IDM_EDIT_UNDO"},
    {"", "", ""},
    {"SELECTALL", "全选", "IDM_EDIT_SELECTALL"},
    {"DELETEALL", "全部清除", "IDM_EDIT_DELETEALL"},
    {"", "", ""},
    {"SEARCH", "搜寻/替换", "IDM_EDIT_SEARCH"},
    {"", "", ""},
    {"REVERSECONVERT", "繁体用词最佳化", "IDM_FILE_L2R"},
    {"PHRASECONVERT", "简体用词最佳化", "IDM_FILE_R2L"},
};

// True when a key of the boxes is a shortcut of one of the main window's commands, which
// then wins over the box's own use of the key (Ctrl+Z saves the project here).
bool IsCommandShortcut(const QWidget* box, const QKeyEvent* key)
{
    // The sequence is built from the full key combination, so Ctrl+Shift+Z and Ctrl+Z are
    // different sequences and only an exact match counts.
    const QKeySequence pressed(key->keyCombination());
    const QWidget* top = box->window();
    // Every action under the top-level window is searched, not only this window's toolbar, so the
    // main window's menu commands are found; the key of a disabled or hidden action is left to the
    // box.
    for (const QAction* action : top->findChildren<QAction*>())
        if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(pressed))
            return true;
    return false;
}

// A box's font that shows a script's own glyph forms: the given families first.
QFont ScriptFont(const QPlainTextEdit* box, const QString& family, const QString& fallback)
{
    QFont font = box->font();
    // The box's current family stays last, so a system without either named family still draws
    // with the font the box already had.
    font.setFamilies({family, fallback, font.family()});
    font.setPointSizeF(11.25);
    return font;
}

} // namespace

FrmOnlineConv::FrmOnlineConv(QWidget* parent) : WorkWindow(parent)
{
    setObjectName(QStringLiteral("frmOnlineConv"));
    setWindowTitle(LoadResString(8002));

    // The toolbar must exist before BuildToolbar fills it.
    tbOnline = new QToolBar(this);
    tbOnline->setObjectName(QStringLiteral("tbOnline"));
    BuildToolbar();

    Picture1 = new QWidget(this);
    labB5 = new QLabel(QStringLiteral("繁体文字区"), Picture1);
    labGB = new QLabel(QStringLiteral("简体文字区"), Picture1);
    wndSplit = new QSplitter(Qt::Vertical, Picture1);
    wndSplit->setObjectName(QStringLiteral("wndSplit"));
    wndSplit->setChildrenCollapsible(false);
    edtB5 = new QPlainTextEdit(wndSplit);
    edtGB = new QPlainTextEdit(wndSplit);
    edtB5->setObjectName(QStringLiteral("edtB5"));
    edtGB->setObjectName(QStringLiteral("edtGB"));
    // Both boxes get the same setup: no wrapping, scroll bars always shown, and the filters that
    // eventFilter relies on.
    for (QPlainTextEdit* box : {edtB5, edtGB}) {
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setAcceptDrops(true);
        box->installEventFilter(this);
        // Mouse and drag-and-drop events of a scroll area reach its viewport rather than the box,
        // so the drop handling in eventFilter needs this second filter; focus and key events come
        // to the box itself.
        box->viewport()->installEventFilter(this);
        // Selections made with the mouse or the keyboard re-evaluate the commands.
        connect(box, &QPlainTextEdit::selectionChanged, this, &FrmOnlineConv::EnableMenuWhenCurrent);
        connect(box, &QPlainTextEdit::undoAvailable, this, &FrmOnlineConv::EnableMenuWhenCurrent);
    }
    // Each box's own change runs its own direction of conversion; the bConverting flag keeps the
    // box that was written to from answering.
    connect(edtB5, &QPlainTextEdit::textChanged, this, &FrmOnlineConv::edtB5_Change);
    connect(edtGB, &QPlainTextEdit::textChanged, this, &FrmOnlineConv::edtGB_Change);

    auto* work = new QVBoxLayout(Picture1);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    work->addWidget(labB5);
    work->addWidget(wndSplit, 1);
    work->addSpacing(TwipsToPixels(25));
    work->addWidget(labGB);

    // The toolbar sits above the work area, which takes all the spare height (stretch 1).
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbOnline);
    layout->addWidget(Picture1, 1);
}

FrmOnlineConv::~FrmOnlineConv()
{
    // The boxes outlive this part of the window while it is destroyed: no more handlers.
    edtB5->disconnect(this);
    edtGB->disconnect(this);
}

void FrmOnlineConv::BuildToolbar()
{
    for (const ToolbarButton& button : kToolbar) {
        const QString key = QString::fromLatin1(button.key);
        if (key.isEmpty()) {
            tbOnline->addSeparator();
            continue;
        }
        // The tooltip text is also the action's text, which is shown when no icon loads.
        QAction* action = tbOnline->addAction(QString::fromUtf8(button.tooltip));
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(button.tooltip));
        // The icon is loaded inside Step, so a missing picture only leaves that button without an
        // icon and the rest of the toolbar is still built; the lambda runs at once, so its
        // reference captures are still valid.
        Step(QStringLiteral("icon of ") + key, [&] { action->setIcon(LoadToolbarIcon(key)); });
        // key is captured by value, so each button's slot passes its own key, for example "UNDO",
        // to tbOnline_ButtonClick.
        connect(action, &QAction::triggered, this, [this, key] { tbOnline_ButtonClick(key); });
        // EnableMenu looks buttons up here by key; separators are never stored.
        m_tbButtons.insert(key, action);
    }
}

QAction* FrmOnlineConv::tbOnlineButton(const QString& key) const
{
    return m_tbButtons.value(key);
}

void FrmOnlineConv::tbOnline_ButtonClick(const QString& key)
{
    // The isEmpty test keeps an empty key from matching a separator row. For example,
    // "REVERSECONVERT" runs MenuProc("IDM_FILE_L2R"), which is ConvertVocabulary(-1); a key that
    // is not in the table does nothing.
    for (const ToolbarButton& button : kToolbar)
        if (key == QLatin1String(button.key) && !key.isEmpty()) {
            MenuProc(QString::fromLatin1(button.command));
            return;
        }
}

void FrmOnlineConv::Form_Load()
{
    BecomeClientChild();
    // Starts with no conversion under way and with the Traditional box as the box the edit
    // commands act on.
    bConverting = false;
    strSide = kB5;
    edtB5->setFont(ScriptFont(edtB5, QStringLiteral("Noto Sans CJK TC"), QStringLiteral("AR PL UMing TW")));
    edtGB->setFont(ScriptFont(edtGB, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("AR PL UMing CN")));
    // The main window shows the window when it becomes the current one.
}

QPlainTextEdit* FrmOnlineConv::SideBox() const
{
    return strSide == kB5 ? edtB5 : edtGB;
}

QPlainTextEdit* FrmOnlineConv::OtherBox() const
{
    return strSide == kB5 ? edtGB : edtB5;
}

void FrmOnlineConv::SetBoxText(QPlainTextEdit* box, const QString& text)
{
    // Skipping an equal text matters: setPlainText emits textChanged, which would run a
    // conversion, and it clears the box's undo history.
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

// ---------------------------------------------------------------------------------------
// Live conversion

void FrmOnlineConv::edtB5_Change()
{
    // This flag is set while ShowConvertedText writes edtGB; without this return, that write would
    // convert back into edtB5.
    if (bConverting)
        return;
    const QString text = edtB5->toPlainText();
    // The write that empties the Simplified box is not guarded, so edtGB_Change also runs. It
    // finds its box empty and calls SetBoxText(edtB5, ""), which changes nothing because edtB5 is
    // already empty.
    if (text.isEmpty()) {
        ForgetFileOrigin();
        SetBoxText(edtGB, QString());
        return;
    }
    QByteArray gb;
    // This stays empty when the conversion fails, so ShowConvertedText then empties the Simplified
    // box.
    QString simplified;
    if (Converted(QStringLiteral("edtB5_Change"), [&] { return TezConvertDD(ToBig5(text), 1, 0, gb); }))
        simplified = FromGB(gb);
    // The Simplified text follows from the Traditional box, which keeps the text.
    ShowConvertedText(edtGB, simplified);
}

void FrmOnlineConv::edtGB_Change()
{
    if (bConverting)
        return;
    const QString text = edtGB->toPlainText();
    if (text.isEmpty()) {
        ForgetFileOrigin();
        SetBoxText(edtB5, QString());
        return;
    }
    QByteArray big5;
    QString traditional;
    // Unlike edtB5_Change, the box's text is passed to the library as it is, and the result comes
    // back as Big5 bytes for FromBig5.
    if (Converted(QStringLiteral("edtGB_Change"), [&] { return TezConvertUD(text, 0, 0, big5); }))
        traditional = FromBig5(big5);
    else if (!edtB5->toPlainText().isEmpty())
        strUndo = edtB5->toPlainText(); // Undo brings the emptied Traditional text back
    // On failure traditional is empty, so the Traditional box is emptied; strUndo, set above,
    // keeps what that box held.
    ShowConvertedText(edtB5, traditional);
}

void FrmOnlineConv::ShowConvertedText(QPlainTextEdit* box, const QString& text)
{
    // The flag is set only around the write, so only the change handler of box returns at once;
    // any later edit converts normally.
    bConverting = true;
    SetBoxText(box, text);
    bConverting = false;
    // A conversion marks the text unsaved, so a later open or read first asks
    // ConfirmDiscardChanges.
    bFileChanged = true;
    EnableMenu();
}

void FrmOnlineConv::ClearSelection(QPlainTextEdit* box)
{
    // textCursor returns a copy; the cleared selection takes effect only when the copy is set back
    // on the box.
    QTextCursor cursor = box->textCursor();
    cursor.clearSelection();
    box->setTextCursor(cursor);
}

void FrmOnlineConv::edtB5_GotFocus()
{
    // From now on the edit commands, undo and Save As act on the Traditional box.
    strSide = kB5;
    // Clearing the other box's selection keeps EnableMenu's selection test, which looks at both
    // boxes, in line with the box that Copy and Cut act on.
    ClearSelection(edtGB);
}

void FrmOnlineConv::edtGB_GotFocus()
{
    // From now on the edit commands, undo and Save As act on the Simplified box.
    strSide = QStringLiteral("GB");
    ClearSelection(edtB5);
}

// ---------------------------------------------------------------------------------------
// Keys, focus and drops of the boxes

bool FrmOnlineConv::eventFilter(QObject* watched, QEvent* event)
{
    // watched is either a box or one of the two viewports; the events of any other object go
    // straight to WorkWindow.
    QPlainTextEdit* box = nullptr;
    for (QPlainTextEdit* candidate : {edtB5, edtGB})
        if (watched == candidate || watched == candidate->viewport())
            box = candidate;
    if (!box)
        return WorkWindow::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
        if (box == edtB5)
            edtB5_GotFocus();
        else
            edtGB_GotFocus();
        break;
    // Returning true stops the override event before the box can accept it, so the key goes on to
    // the matching enabled action's shortcut instead of to the box's own editing.
    case QEvent::ShortcutOverride:
        // Not claimed by the box: the main window's command of that key runs.
        if (IsCommandShortcut(box, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyPress:
        // Only the Traditional box checks its paste keys; the Simplified box pastes as usual.
        if (box == edtB5) {
            auto* key = static_cast<QKeyEvent*>(event);
            // true means the key was used for the question and the paste, so the box must not
            // paste as well.
            if (edtB5_KeyDown(key->key(), VbShiftState(key->modifiers())))
                return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A QDragEnterEvent is a QDragMoveEvent, so one cast serves both events; accepting only
        // when the data names files leaves plain-text drags to the box's own handling.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DroppedFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only file drops are taken over here; DropFile reads the first file in the list.
        const QStringList files = DroppedFiles(drop->mimeData());
        if (!files.isEmpty()) {
            drop->acceptProposedAction();
            if (box == edtB5)
                edtB5_OLEDragDrop(files);
            else
                edtGB_OLEDragDrop(files);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return WorkWindow::eventFilter(watched, event);
}

bool FrmOnlineConv::edtB5_KeyDown(int keyCode, int shift)
{
    // The shift state must equal the mask exactly: Shift+Insert and Ctrl+V match, but Ctrl+Shift+V
    // does not and reaches the box.
    const bool shiftInsert = shift == vbShiftMask && keyCode == Qt::Key_Insert;
    const bool ctrlV = shift == vbCtrlMask && keyCode == Qt::Key_V;
    if (!shiftInsert && !ctrlV)
        return false;
    // The key's one paste is made here, after the question.
    PasteIntoTraditional(kAskB5Key);
    return true;
}

void FrmOnlineConv::edtB5_OLEDragDrop(const QStringList& files)
{
    DropFile(edtB5, files);
}

void FrmOnlineConv::edtGB_OLEDragDrop(const QStringList& files)
{
    DropFile(edtGB, files);
}

// ---------------------------------------------------------------------------------------
// Window switching

int FrmOnlineConv::ExitOnlineConv()
{
    // Both dialogs are unloaded on every window switch; the result is always 0.
    UnloadForm<dlgSearchText>();
    UnloadForm<dlgReplaceText>();
    return 0;
}

FrmOnlineConv& frmOnlineConv()
{
    // Every call returns the same loaded instance.
    return LoadForm<FrmOnlineConv>();
}
