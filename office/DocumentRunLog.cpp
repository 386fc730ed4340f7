/*
 * Logs one document's conversion: its opening, then either a closed record with the elapsed
 * seconds or a not-saved record. Store runs the store only when nothing has failed. A log that was
 * opened but never stored, as when an office error unwinds the conversion, records not saved when
 * it is destroyed.
 */
#include "office/DocumentRunLog.h"

#include "core/Log.h"
#include "core/StagedOutput.h"

DocumentRunLog::DocumentRunLog(const QString& kind, const QString& timeLine) : m_kind(kind), m_timeLine(timeLine) {}

DocumentRunLog::~DocumentRunLog()
{
    if (m_open)
        NotSaved();
}

void DocumentRunLog::Opened(const QString& source, const QString& output)
{
    m_output = ShownOutput(output);
    WriteLog(m_kind + QStringLiteral(" Opened:") + source + QStringLiteral(", SaveAs:") + m_output);
    m_start = QTime::currentTime();
    m_open = true;
}

void DocumentRunLog::Store(ConversionFailures& failures, const std::function<void()>& store)
{
    if (failures.objects.isEmpty())
        ConversionStep(failures, QStringLiteral("output ") + m_output, store);
    // Checked again because the store itself may have added a failure.
    if (!failures.objects.isEmpty()) {
        NotSaved();
        return;
    }
    m_open = false;
    WriteLog(QStringLiteral("--- ") + m_kind + QStringLiteral(" Closed:") + m_output);
    WriteLog(m_timeLine + QString::number(m_start.msecsTo(QTime::currentTime()) / 1000.0));
}

void DocumentRunLog::NotSaved()
{
    m_open = false;
    WriteLog(QStringLiteral(" ..ERROR, ") + m_kind + QStringLiteral(" Not Saved:") + m_output);
}
