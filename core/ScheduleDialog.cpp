/*
 * Keeps the registered accessor in one function-local static slot; the show command places the
 * accessor's window over the main window and shows it, and does nothing before a registration.
 */
#include "core/ScheduleDialog.h"

#include "core/frmMain.h"
#include "platform/Twips.h"

#include <QWidget>

namespace {
ScheduleDialogAccessor& Accessor()
{
    static ScheduleDialogAccessor accessor = nullptr;
    return accessor;
}
} // namespace

void RegisterScheduleDialog(ScheduleDialogAccessor dialog) { Accessor() = dialog; }

ScheduleDialog* TheScheduleDialog() { return Accessor() ? &Accessor()() : nullptr; }

void ShowScheduleDialogOverMainWindow()
{
    ScheduleDialog* dialog = TheScheduleDialog();
    if (!dialog)
        return;
    FrmMain& main = frmMain();
    QWidget& window = dialog->DialogWindow();
    const QRect frame = main.frameGeometry();
    // The client area's top within the main window, so the offset counts from it and not from the
    // frame.
    const int clientTop = main.frmClient->mapTo(&main, QPoint(0, 0)).y();
    window.setGeometry(frame.left(), frame.top() + clientTop + TwipsToPixels(600), frame.width(),
                       main.frmClient->height() + TwipsToPixels(400));
    dialog->ShowDlg();
}
