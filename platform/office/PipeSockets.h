#pragma once
// The socket files of the program's office pipes. The office makes one for the pipe it
// listens on, in the system's temporary folder, and removes it when it ends in order; an
// office the program had to kill leaves it behind.
#include <QString>
#include <QStringList>

namespace office {

// The folders the office makes its pipe sockets in ("/tmp", or "/var/tmp" where "/tmp"
// cannot be written).
QStringList PipeSocketFolders();

// Removes the socket of the named pipe of an office that has ended: only a socket file of
// this user of the exact name the office gives it.
void RemovePipeSocket(const QString& pipeName, const QStringList& folders = PipeSocketFolders());

// Removes the sockets that offices of earlier program processes left: sockets of this user
// named for a pipe of the program (OwnPipePrefix, the process id, a number) whose program
// process no longer runs and on which nothing listens.
void RemoveStalePipeSockets(const QStringList& folders = PipeSocketFolders());

}  // namespace office
