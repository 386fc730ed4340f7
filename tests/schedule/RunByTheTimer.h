#pragma once
// A project run for real by the main window's timer: Sched.lst holds one row for it at the
// current minute, and the timer ticks.
#include "common/ProgramFolderFixture.h"

#include "core/frmMain.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "schedule/frmSchedule.h"

#include <QDateTime>

// The row's last-run text after the tick; empty when no tick ran it (the minute turned
// twice while it was tried).
inline QString RunByTheTimer(const ProgramFolderFixture& fx, FrmMain& main, const QString& project)
{
    QString lastRun;
    for (int attempt = 0; attempt < 2 && lastRun.isEmpty(); ++attempt) {
        const QDateTime now = QDateTime::currentDateTime();
        fx.writeFile(QStringLiteral("Sched.lst"),
                     ToSystemCodePage(QStringLiteral("1,") + project + QStringLiteral(",1234567,")
                                      + now.toString(QStringLiteral("HH:mm")) + QStringLiteral(",12/31/9999,\r\n")));
        frmSchedule().SchedLstShow(frmSchedule().lstSched);
        main.Timer1_Timer();
        lastRun = frmSchedule().lstSched->TextMatrix(1, 5); // empty when the minute turned meanwhile
    }
    return lastRun;
}
