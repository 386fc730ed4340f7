#pragma once
// The small window batch runs show while they work: the file being converted and a bar.
// While it is loaded the main window is disabled; unloading gives the main window back the
// enabled state it had when the dialog was loaded. A run of small files asks for many paints
// a second, each costing more than a small file's own steps: the dialog is painted at most
// every 100 ms, and its last state once that time is over.
#include "platform/Form.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;

class DlgProgress : public QDialog, public FormEvents {
    Q_OBJECT
public:
    DlgProgress();
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Shows the text with a full bar.
    void DisplayCopy(const QString& strFile);
    // Shows the text with an empty bar (range 0 to 100); returns at once.
    void DisplayProgress(const QString& strFile);
    // Shows the dialog with the file and the bar (range 0 to 100) at the value, painted (as
    // often as the dialog is) while a document converts and no event loop runs.
    void ShowStep(const QString& strFile, int value);
    // Shows the sheet or slide under conversion ("" for none), painted.
    void ShowWorkSheet(const QString& text);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* labFile = nullptr;
    QLabel* lblWSheet = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    bool m_mainWasEnabled = true;
    QElapsedTimer m_sincePainted;
    QTimer m_paintLater;
};

DlgProgress& dlgProgress();
