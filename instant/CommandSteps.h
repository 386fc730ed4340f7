#pragma once
// How the instant window's commands treat failures: a failing step is skipped and the
// command goes on; a conversion the library refuses is written to the error log.
#include <QLoggingCategory>
#include <QString>

#include <functional>

// The debug log of the instant window's commands: the steps they skipped.
Q_DECLARE_LOGGING_CATEGORY(lcInstantSteps)

// Runs one step of a command; a step that fails is skipped, and the debug log says which
// step (what: the command or the menu item it works on) and why.
void Step(const QString& what, const std::function<void()>& step);

// Runs one library conversion. A nonzero result or a thrown failure is written to the
// error log under the procedure's name, with a beep; returns true on success.
bool Converted(const QString& procName, const std::function<int()>& call);
