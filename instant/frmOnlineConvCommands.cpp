// The instant window's menus and commands: the main window's menu state, the command
// strings, undo, the vocabulary optimisations and the clipboard.
#include "instant/frmOnlineConv.h"

#include "core/StatusText.h"
#include "core/frmMain.h"
#include "instant/CommandSteps.h"
#include "core/TezText.h"
#include "instant/dlgDbOrUni.h"
#include "instant/dlgReplaceText.h"
#include "instant/dlgSearchText.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/MousePointer.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The selected text of a box, with its line breaks as "\n".
QString SelectedText(const QPlainTextEdit* box)
{
    QString text = box->textCursor().selectedText();
    // QTextCursor::selectedText marks line breaks with U+2029, and soft breaks with U+2028, so
    // both become "\n" before the text is converted or put on the clipboard.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void SetMenuVisible(const QStringList& names, bool visible)
{
    for (const QString& name : names)
        Step(name, [&] { frmMain().Menu(name)->setVisible(visible); });
}

void SetMenuEnabled(const QStringList& names, bool enabled)
{
    for (const QString& name : names)
        Step(name, [&] { frmMain().Menu(name)->setEnabled(enabled); });
}

} // namespace

void FrmOnlineConv::ShowMenu()
{
    // The window's own file and edit items, and the project items, are shown.
    SetMenuVisible({QStringLiteral("IDM_FILE_OPEN"), QStringLiteral("IDM_FILE_SAVEAS"),
                    QStringLiteral("IDM_FILE_SEPERATOR"), QStringLiteral("IDM_FILE_L2R"),
                    QStringLiteral("IDM_FILE_R2L"), QStringLiteral("IDM_FEIL_SEPERATOR2"),
                    QStringLiteral("IDM_FILE_EXIT"), QStringLiteral("IDM_FILE_NEWPRJ"),
                    QStringLiteral("IDM_FILE_OPENPRJ"), QStringLiteral("IDM_FILE_SAVEPRJ"),
                    QStringLiteral("IDM_FILE_SAVEASPRJ"), QStringLiteral("IDM_FILE_SEPERATOR_3"),
                    QStringLiteral("IDM_EDIT_UNDO"), QStringLiteral("IDM_EDIT_SEPERATOR"),
                    QStringLiteral("IDM_EDIT_CUT"), QStringLiteral("IDM_EDIT_COPY"),
                    QStringLiteral("IDM_EDIT_COPYUNICODE"), QStringLiteral("IDM_EDIT_PASTE"),
                    QStringLiteral("IDM_EDIT_DELETE"), QStringLiteral("IDM_EDIT_SELECTALL"),
                    QStringLiteral("IDM_EDIT_DELETEALL"), QStringLiteral("IDM_EDIT_SEPERATOR2"),
                    QStringLiteral("IDM_EDIT_SEARCH"), QStringLiteral("IDM_EDIT_REPLACE")},
                   true);
    // The items of the other windows are hidden while this window is the current one.
    SetMenuVisible({QStringLiteral("IDM_FILE_NEWPCT"), QStringLiteral("IDM_FILE_SAVEPCT"),
                    QStringLiteral("IDM_FILE_RUN"), QStringLiteral("IDM_FILE_ITEMINSERT"),
                    QStringLiteral("IDM_FILE_SEPERATOR_2"), QStringLiteral("IDM_EDIT_DIRSETTING"),
                    QStringLiteral("IDM_EDIT_TYPE"), QStringLiteral("IDM_EDIT_MOVEUP"),
                    QStringLiteral("IDM_EDIT_MOVEDOWN"), QStringLiteral("IDM_EDIT_ACTIVE"),
                    QStringLiteral("IDM_EDIT_DEACTIVE"), QStringLiteral("IDM_EDIT_CLEARTYPE"),
                    QStringLiteral("IDM_EDIT_DETECT"), QStringLiteral("IDM_EDIT_MERGE"),
                    QStringLiteral("IDM_EDIT_ADDITEM"), QStringLiteral("IDM_EDIT_MODIFY"),
                    QStringLiteral("IDM_EDIT_INSERT"), QStringLiteral("IDM_VIEW"),
                    QStringLiteral("IDM_OPTION")},
                   false);
    // Each of the remaining steps runs on its own, so a failure leaves the others done.
    Step(QStringLiteral("IDM_FILE_OPEN caption"),
         [] { frmMain().Menu(QStringLiteral("IDM_FILE_OPEN"))->setText(LoadResString(8008)); });
    Step(QStringLiteral("IDM_WINDOW_ONLINECONVERT check"), [] { CheckWindowMenuItem("IDM_WINDOW_ONLINECONVERT"); });
    Step(QStringLiteral("status text"), [] { SetStatusText(LoadResString(8002)); });
    EnableMenu();
}

void FrmOnlineConv::EnableMenu()
{
    // Only the Traditional box is tested for text; the Simplified box's text is not looked at.
    const bool hasText = !edtB5->document()->isEmpty();
    // Seven menu items follow hasText but only six buttons do, because Replace has no toolbar
    // button.
    SetMenuEnabled({QStringLiteral("IDM_FILE_SAVEAS"), QStringLiteral("IDM_FILE_L2R"),
                    QStringLiteral("IDM_FILE_R2L"), QStringLiteral("IDM_EDIT_SEARCH"),
                    QStringLiteral("IDM_EDIT_REPLACE"), QStringLiteral("IDM_EDIT_SELECTALL"),
                    QStringLiteral("IDM_EDIT_DELETEALL")},
                   hasText);
    for (const char* key : {"SAVEAS", "REVERSECONVERT", "PHRASECONVERT", "SEARCH", "SELECTALL", "DELETEALL"})
        tbOnlineButton(QLatin1String(key))->setEnabled(hasText);

    // Example: a selection in edtGB enables Copy and Cut even when edtB5 has none, but only while
    // edtB5 holds text.
    const bool selection = (edtGB->textCursor().hasSelection() || edtB5->textCursor().hasSelection()) && hasText;
    SetMenuEnabled({QStringLiteral("IDM_EDIT_COPY"), QStringLiteral("IDM_EDIT_COPYUNICODE"),
                    QStringLiteral("IDM_EDIT_CUT"), QStringLiteral("IDM_EDIT_DELETE")},
                   selection);
    for (const char* key : {"CUT", "COPY"})
        tbOnlineButton(QLatin1String(key))->setEnabled(selection);

    // This matches the two ways Undo works: the side box's own undo history first, and otherwise
    // the whole-text copy in strUndo.
    const bool canUndo = !strUndo.isEmpty() || SideBox()->document()->isUndoAvailable();
    SetMenuEnabled({QStringLiteral("IDM_EDIT_UNDO")}, canUndo);
    tbOnlineButton(QStringLiteral("UNDO"))->setEnabled(canUndo);
}

void FrmOnlineConv::EnableMenuWhenCurrent()
{
    // The selection and undo signals fire on every change to the boxes and the menus are shared,
    // so the menus are set only while this window is the main window's active form; IsFormLoaded
    // is tested first.
    if (IsFormLoaded<FrmMain>() && frmMain().ActiveForm == this)
        EnableMenu();
}

void FrmOnlineConv::MenuProc(const QString& cmd)
{
    // The hourglass lasts for the whole command, including the EnableMenu at the end, and the
    // pointer is restored when hourglass goes out of scope.
    MousePointerKeeper hourglass(vbHourglass);

    // Each command runs inside Step, so a failure is logged and MenuProc still reaches EnableMenu;
    // an unknown cmd runs only that.
    if (cmd == QLatin1String("IDM_FILE_OPEN")) {
        Step(cmd, [&] { OpenTextFile(); });
    } else if (cmd == QLatin1String("IDM_FILE_SAVEAS")) {
        Step(cmd, [&] { SaveToFile(); });
    } else if (cmd == QLatin1String("IDM_FILE_L2R")) {
        Step(cmd, [&] { ConvertVocabulary(-1); });
    } else if (cmd == QLatin1String("IDM_FILE_R2L")) {
        Step(cmd, [&] { ConvertVocabulary(0); });
    } else if (cmd == QLatin1String("IDM_EDIT_UNDO")) {
        Step(cmd, [&] { Undo(); });
    } else if (cmd == QLatin1String("IDM_EDIT_CUT")) {
        // Cut, copy, paste and delete drop the whole-text undo copy, so afterwards Undo relies on
        // the box's own history.
        strUndo.clear();
        Step(cmd, [&] { SideBox()->cut(); });
    } else if (cmd == QLatin1String("IDM_EDIT_COPY")) {
        strUndo.clear();
        Step(cmd, [&] { SideBox()->copy(); });
    } else if (cmd == QLatin1String("IDM_EDIT_COPYUNICODE")) {
        strUndo.clear();
        Step(cmd, [&] { CopyUnicode(); });
    } else if (cmd == QLatin1String("IDM_EDIT_PASTE")) {
        strUndo.clear();
        Step(cmd, [&] { Paste(); });
    } else if (cmd == QLatin1String("IDM_EDIT_DELETE")) {
        strUndo.clear();
        Step(cmd, [&] {
            QTextCursor cursor = SideBox()->textCursor();
            cursor.removeSelectedText();
            SideBox()->setTextCursor(cursor);
        });
    } else if (cmd == QLatin1String("IDM_EDIT_SELECTALL")) {
        Step(cmd, [&] { SelectAll(); });
    } else if (cmd == QLatin1String("IDM_EDIT_DELETEALL")) {
        // The Traditional text is kept before it is cleared: setPlainText empties the box's undo
        // history, so Undo restores the text from strUndo. Clearing edtB5 also empties edtGB
        // through edtB5_Change.
        strUndo = edtB5->toPlainText();
        Step(cmd, [&] { SetBoxText(edtB5, QString()); });
    } else if (cmd == QLatin1String("IDM_EDIT_SEARCH")) {
        // Find and replace may change the text, so it is kept first; the dialog gets the side box
        // through its static txtBox before it runs.
        strUndo = edtB5->toPlainText();
        dlgSearchText::txtBox = SideBox();
        Step(cmd, [] { dlgSearchText::FindString(); });
    } else if (cmd == QLatin1String("IDM_EDIT_REPLACE")) {
        strUndo = edtB5->toPlainText();
        dlgReplaceText::txtBox = SideBox();
        Step(cmd, [] { dlgReplaceText::ReplaceString(); });
    }

    Step(QStringLiteral("EnableMenu after ") + cmd, [&] { EnableMenu(); });
}

void FrmOnlineConv::ConvertVocabulary(int direction)
{
    const QString text = edtB5->toPlainText();
    strUndo = text;
    if (text.isEmpty())
        return;
    // Both optimisations work on the Traditional text as Big5; direction is -1 for IDM_FILE_L2R
    // and 0 for IDM_FILE_R2L. The result replaces edtB5 through SetBoxText, whose change converts
    // it into the Simplified box.
    QByteArray big5;
    // A failed conversion leaves the text as it is.
    if (Converted(QStringLiteral("MenuProc"), [&] { return TezConvertDD(ToBig5(text), 2, direction, big5); }))
        SetBoxText(edtB5, FromBig5(big5));
}

void FrmOnlineConv::Undo()
{
    QPlainTextEdit* box = SideBox();
    // The box's own undo wins when the box has history; otherwise edtB5's text and strUndo are
    // swapped.
    if (box->document()->isUndoAvailable()) {
        box->undo();
        return;
    }
    // The swap makes the copy a toggle. After an optimisation turned "X" into "Y" with strUndo set
    // to "X", Undo shows "X" and keeps "Y", and a second Undo brings "Y" back, since setPlainText
    // left no box history.
    const QString kept = edtB5->toPlainText();
    SetBoxText(edtB5, strUndo);
    strUndo = kept;
}

void FrmOnlineConv::SelectAll()
{
    QPlainTextEdit* side = SideBox();
    QTextCursor all = side->textCursor();
    all.select(QTextCursor::Document);
    side->setTextCursor(all);
    // The other box's selection is cleared so that Copy and Cut, which are enabled by a selection
    // in either box, act on this box.
    ClearSelection(OtherBox());
}

void FrmOnlineConv::Paste()
{
    // Only the Traditional side asks the encoding question; the Simplified box pastes directly.
    if (SideBox() != edtB5)
        edtGB->paste();
    else
        PasteIntoTraditional(kAskB5Paste);
}

void FrmOnlineConv::PasteIntoTraditional(const QString& question)
{
    // Any answer but 1 is a plain paste of the clipboard as it is.
    if (AskDbOrUni(this, question) != 1) {
        edtB5->paste();
        return;
    }
    // Unicode: the clipboard's text goes in as the Big5 side holds it, and the whole
    // Traditional text goes back on the clipboard.
    if (!ClipboardHasText())
        return;
    // The clipboard is rewritten first so that the paste inserts the converted text; if that step
    // fails, the clipboard's text is pasted unchanged. Without clipboard text, nothing at all is
    // pasted.
    Step(QStringLiteral("ConvertClipboard"), [&] { ConvertClipboard(); });
    Step(QStringLiteral("paste into the Traditional box"), [&] { edtB5->paste(); });
    // Going through MenuProc clears strUndo and refreshes the menus each time; select-all acts on
    // the side box, which is edtB5 after its paste key or Paste.
    MenuProc(QStringLiteral("IDM_EDIT_SELECTALL"));
    // This puts the whole Traditional text, converted by CopyUnicode, back on the clipboard with a
    // trailing "\r\n".
    MenuProc(QStringLiteral("IDM_EDIT_COPYUNICODE"));
    QTextCursor cursor = edtB5->textCursor();
    // The select-all selection is collapsed to its start, which leaves the caret at the top of the
    // text.
    cursor.setPosition(cursor.selectionStart());
    edtB5->setTextCursor(cursor);
}

void FrmOnlineConv::CopyUnicode()
{
    QPlainTextEdit* box = SideBox();
    const QString selected = SelectedText(box);
    QString unicode;
    // Simplified text is copied unchanged; a Traditional selection goes through the library from
    // its Big5 form.
    if (box == edtGB) {
        unicode = selected;
    } else if (!selected.isEmpty()) {
        QString converted;
        if (Converted(QStringLiteral("MenuProc"), [&] { return TezConvertDU(ToBig5(selected), 2, 0, converted); }))
            unicode = converted;
    }
    // "\r\n" is always appended, so an empty Traditional selection or a failed conversion leaves
    // just "\r\n" on the clipboard.
    ClipboardSetText(unicode + QStringLiteral("\r\n"));
}

void FrmOnlineConv::ConvertClipboard()
{
    // No text on the clipboard: nothing to convert, and the clipboard stays as it is.
    bool hasText = false;
    // A failed step leaves hasText false, which ends the command as if the clipboard held no text.
    Step(QStringLiteral("ClipboardHasText"), [&] { hasText = ClipboardHasText(); });
    if (!hasText)
        return;
    QString text;
    Step(QStringLiteral("ClipboardGetText"), [&] { text = ClipboardGetText(); });
    QByteArray big5;
    // A failed conversion leaves the clipboard's text as it is.
    if (!Converted(QStringLiteral("ConvertClipboard"), [&] { return TezConvertUD(text, 2, 0, big5); }))
        return;
    const QString converted = FromBig5(big5);
    // The clipboard is cleared and refilled only after a successful conversion, and each clipboard
    // call is its own step.
    Step(QStringLiteral("ClipboardClear"), [] { ClipboardClear(); });
    Step(QStringLiteral("ClipboardSetText"), [&] { ClipboardSetText(converted); });
}
