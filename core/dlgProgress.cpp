/*
 * Builds the progress dialog and keeps its bar. CountFiles sets the file total, and FileDone and
 * FilesDone move the count. SetFileStep folds the count and the current file's step into one
 * 0..100 value. The display methods set the label texts and the step, then repaint. event() holds
 * back an update request that comes less than 100 ms after the last one it let through; a
 * single-shot timer repaints when that interval ends. Loading the dialog disables the main window,
 * and unloading restores its earlier state.
 */
#include "core/dlgProgress.h"

#include "core/frmMain.h"
#include "platform/App.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least time between two paints of the dialog.
constexpr qint64 kPaintIntervalMs = 100;

}  // namespace

DlgProgress& dlgProgress()
{
    return LoadForm<DlgProgress>();
}

DlgProgress::DlgProgress()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("dlgProgress"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("转换中．．．"), this));
    labFile = new QLabel(this);
    labFile->setObjectName(QStringLiteral("labFile"));
    labFile->setMinimumWidth(360);
    layout->addWidget(labFile);
    lblWSheet = new QLabel(this);
    lblWSheet->setObjectName(QStringLiteral("lblWSheet"));
    layout->addWidget(lblWSheet);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    m_paintLater.setSingleShot(true);
    connect(&m_paintLater, &QTimer::timeout, this, [this] { repaint(); });
}

bool DlgProgress::event(QEvent* event)
{
    // A paint asked for too soon after the last one waits (the dialog stays marked for it).
    if (event->type() == QEvent::UpdateRequest) {
        // A request inside the interval is swallowed, and only one timer runs, set for the time
        // left: 30 ms after a paint it fires in 70 ms.
        if (m_sincePainted.isValid() && !m_sincePainted.hasExpired(kPaintIntervalMs)) {
            if (!m_paintLater.isActive())
                m_paintLater.start(int(kPaintIntervalMs - m_sincePainted.elapsed()));
            return true;
        }
        m_sincePainted.start();
    }
    return QDialog::event(event);
}

void DlgProgress::Form_Load()
{
    FrmMain& main = frmMain();
    // The main window's earlier state is kept so that Form_Unload restores it rather than simply
    // enabling the window.
    m_mainWasEnabled = main.isEnabled();
    main.setEnabled(false);
    setWindowTitle(AppTitle());
}

void DlgProgress::Form_Unload(int&)
{
    frmMain().setEnabled(m_mainWasEnabled);
}

void DlgProgress::CountFiles(int total)
{
    // A negative total counts as none, so the bar follows one file's steps, and FilesDone(0)
    // returns at once.
    m_total = std::max(total, 0);
    m_done = 0;
    ProgressBar1->setTextVisible(m_total > 0);
    FilesDone(0);
    SetFileStep(0);
}

void DlgProgress::FileDone() { FilesDone(m_done + 1); }

void DlgProgress::FilesDone(int n)
{
    if (m_total <= 0)
        return;
    m_done = std::clamp(n, 0, m_total);
    ProgressBar1->setFormat(QStringLiteral("%1 / %2").arg(m_done).arg(m_total));
    SetFileStep(0);
}

void DlgProgress::SetFileStep(int value)
{
    const int step = std::clamp(value, 0, 100);
    ProgressBar1->setRange(0, 100);
    if (m_total <= 0) {
        ProgressBar1->setValue(step);
        return;
    }
    // The files done, and the current one's share of its steps (none once all are done).
    const int current = m_done < m_total ? step : 0;
    // The product is taken in 64 bits so that 100 times the count cannot overflow int; for
    // example, with 3 of 4 files done and the current one at 50, (300 + 50) / 4 gives 87.
    ProgressBar1->setValue(static_cast<int>((100LL * m_done + current) / m_total));
}

void DlgProgress::DisplayCopy(const QString& strFile)
{
    labFile->setText(strFile);
    SetFileStep(100);
    repaint();
}

void DlgProgress::DisplayProgress(const QString& strFile)
{
    SetFileStep(0);
    labFile->setText(strFile);
    repaint();
}

void DlgProgress::ShowStep(const QString& strFile, int value)
{
    labFile->setText(strFile);
    SetFileStep(value);
    show();
    repaint();
}

void DlgProgress::ShowWorkSheet(const QString& text)
{
    lblWSheet->setText(text);
    repaint();
}
