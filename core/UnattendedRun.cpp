/*
 * Stands in for the user during unattended runs. While an UnattendedRun object lives, gbSchedRun
 * is set and every modal request goes to AnswerUnattended. A message gets SafeDefaultAnswer's
 * button; any other kind keeps the answer as constructed and is logged as cancelled. Each request
 * writes one run-log line. The destructor puts back the earlier handler and flag, so nested
 * objects unwind correctly when destroyed in reverse order.
 */
#include "core/UnattendedRun.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/MsgBox.h"

namespace {
QString KindName(modal::Kind kind)
{
    switch (kind) {
    case modal::Kind::Message: return QStringLiteral("message");
    case modal::Kind::OpenFile: return QStringLiteral("open dialog");
    case modal::Kind::SaveFile: return QStringLiteral("save dialog");
    case modal::Kind::Folder: return QStringLiteral("folder dialog");
    case modal::Kind::Dialog: return QStringLiteral("dialog");
    }
    return QString();
}
} // namespace

modal::Answer AnswerUnattended(const modal::Request& request)
{
    modal::Answer answer;
    if (request.kind == modal::Kind::Message)
        answer.button = SafeDefaultAnswer(request.buttons);
    // The run log records it whether or not the run-log switch is on: nobody saw it.
    QString text = request.text;
    // Line breaks become spaces so each request stays on one log line; CR LF is replaced first so
    // it yields one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString what = request.kind == modal::Kind::Dialog ? request.dialogName : text;
    WriteRunLogLine(QStringLiteral("Unattended run, ") + KindName(request.kind) + QStringLiteral(" not shown: [")
                    + request.title + QStringLiteral("] ") + what
                    + (request.kind == modal::Kind::Message ? QStringLiteral(" -> answer ") + QString::number(answer.button)
                                                            : QStringLiteral(" -> cancelled")));
    return answer;
}

UnattendedRun::UnattendedRun()
    : m_wasSchedRun(gbSchedRun)
{
    gbSchedRun = true;
    m_previous = modal::setHandler([](const modal::Request& r) { return AnswerUnattended(r); });
}

UnattendedRun::~UnattendedRun()
{
    modal::setHandler(std::move(m_previous));
    gbSchedRun = m_wasSchedRun;
}
