#pragma once
// The checks every run makes before it writes an output (file rows, folder trees, and with
// them every route: text, HTML, office documents, copies): at its start, that outputs can be
// recorded at all; for each output, its folder opened as the run's handle (OutputFolders.h)
// and what stands there looked at through it (core/OutputRecord.h).
#include "batch/DurableOutputs.h"

#include <QByteArray>
#include <QString>

#include <memory>

// At the start of a run: raises a RuntimeError saying why when no output can be written (the
// record of the outputs is no regular file), then removes what killed runs left.
void StartOutputs();

// Plans the output path of the row reading input: its folder opened (made where missing),
// and what stands there checked. Fills entry and returns "", or returns why the output may
// not be written, naming it.
QString PlanOutput(OutputFolders& folders, const QByteArray& input, const QByteArray& output,
                   DurableOutputs::Entry& entry);
// The same for name in a folder open already; shown names the output in messages.
QString PlanOutputAt(const std::shared_ptr<OutputFolder>& folder, const QByteArray& name, const QByteArray& input,
                     const QString& shown, DurableOutputs::Entry& entry);

// The refusal of one output of a tree: "<output> is not written: <why>".
QString TreeOutputRefusal(const QString& output, const QString& why);
