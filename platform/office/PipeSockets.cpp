#include "platform/office/PipeSockets.h"

#include "platform/office/UserOffice.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace office {

namespace {

// The office names a pipe's socket "OSL_PIPE_", the user id, "_" and the pipe's name.
QString SocketPrefix() { return QStringLiteral("OSL_PIPE_%1_").arg(getuid()); }

// A socket file (not a link to one) that belongs to this user.
bool IsOwnSocket(const QByteArray& path)
{
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

bool ProcessRuns(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

// Whether a connection to the socket is refused: nothing listens on it.
bool NothingListens(const QByteArray& path)
{
    sockaddr_un address {};
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool refused = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    close(fd);
    return refused;
}

}  // namespace

QStringList PipeSocketFolders()
{
    return {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
}

void RemovePipeSocket(const QString& pipeName, const QStringList& folders)
{
    if (pipeName.isEmpty())
        return;
    for (const QString& folder : folders) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + SocketPrefix() + pipeName);
        if (IsOwnSocket(path))
            unlink(path.constData());
    }
}

void RemoveStalePipeSockets(const QStringList& folders)
{
    const QString prefix = SocketPrefix() + OwnPipePrefix();
    static const QRegularExpression rest(QStringLiteral("^([0-9]{1,10})-[0-9]{1,10}$"));
    for (const QString& folder : folders) {
        const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::System);
        for (const QString& name : names) {
            const QRegularExpressionMatch match = rest.match(name.mid(prefix.size()));
            bool isPid = false;
            const long pid = match.hasMatch() ? match.captured(1).toLong(&isPid) : 0;
            if (!isPid || pid <= 0 || pid > 0x7FFFFFFF || pid == getpid() || ProcessRuns(static_cast<pid_t>(pid)))
                continue;
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            if (IsOwnSocket(path) && NothingListens(path))
                unlink(path.constData());
        }
    }
}

}  // namespace office
