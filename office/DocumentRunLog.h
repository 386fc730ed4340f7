#pragma once
// The run log's account of one document a converter opened: the line that it was opened and
// saved as the output, and at its end either that it was closed, with the time taken, after a
// store that succeeded, or that it was not saved. Nothing else says a document was closed, so
// the log never calls a document closed whose output was not written.
#include "office/ConversionSteps.h"

#include <QString>
#include <QTime>

#include <functional>

class DocumentRunLog {
public:
    // kind names the document in the lines ("Document", "WorkBook", "Presentation"); timeLine
    // is the text of the time line before the seconds.
    DocumentRunLog(const QString& kind, const QString& timeLine);
    // A document opened and not stored (an office failure ended its conversion) is logged as
    // not saved.
    ~DocumentRunLog();
    DocumentRunLog(const DocumentRunLog&) = delete;
    DocumentRunLog& operator=(const DocumentRunLog&) = delete;

    // "<kind> Opened:<source>, SaveAs:<output>"; the time taken counts from here.
    void Opened(const QString& source, const QString& output);
    // When nothing has failed, stores the document through store (a failure of the store is
    // noted as one of the output's); then "--- <kind> Closed:<output>" and the time taken when
    // it was stored, else " ..ERROR, <kind> Not Saved:<output>".
    void Store(ConversionFailures& failures, const std::function<void()>& store);

private:
    void NotSaved();

    QString m_kind;
    QString m_timeLine;
    QString m_output;
    QTime m_start;
    bool m_open = false;
};
