#pragma once
// The applications the desktop has for a file: the desktop entries registered for its type
// (or a type it is a kind of) in the installed entries and the users' and system's
// association lists, less the associations those lists remove.
#include <QString>

bool HasApplicationFor(const QString& file);
