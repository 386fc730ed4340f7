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

    // Counts the run's files: the bar (range 0 to 100) shows the share of them done, its
    // text "n / m" how many of the m files are done. Until a run counts, the bar follows
    // the steps of one file alone.
    void CountFiles(int total);
    // One more file of the count is done.
    void FileDone();
    // n files of the count are done, those a run handled without converting them too.
    void FilesDone(int n);

    // Shows the text with the current file's share of the bar full.
    void DisplayCopy(const QString& strFile);
    // Shows the text with the current file's share of the bar empty; returns at once.
    void DisplayProgress(const QString& strFile);
    // Shows the dialog with the file and the current file's share of the bar at value
    // percent, painted (as often as the dialog is) while a document converts and no event
    // loop runs.
    void ShowStep(const QString& strFile, int value);
    // Shows the sheet or slide under conversion ("" for none), painted.
    void ShowWorkSheet(const QString& text);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* labFile = nullptr;
    QLabel* lblWSheet = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    // The bar at value percent of the current file.
    void SetFileStep(int value);

    bool m_mainWasEnabled = true;
    int m_total = 0; // files counted; 0: no count
    int m_done = 0;
    QElapsedTimer m_sincePainted;
    QTimer m_paintLater;
};

DlgProgress& dlgProgress();
