#pragma once
// Offices other than the program's own. The program's office runs on a private profile and
// listens on a private pipe, so an office the user runs on their own profile is never shared
// with it: only an office of this user that runs on the program's profile would take the
// program's work (a second office on one profile hands its work to the first).
#include <QString>

namespace office {

// Whether an office process of this user, not one this program started, runs on the
// profile folder profileDir. False for an empty profileDir.
bool SharedOfficeRunning(const QString& profileDir);

// The start of the pipe names of the program's own office processes.
QString OwnPipePrefix();
// The start of the pipe names of the offices this program process starts.
QString ThisProcessPipePrefix();

}  // namespace office
