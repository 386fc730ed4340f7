#pragma once
// A file written whole or not at all: the bytes go to a temporary ".tezc-XXXXXX" in the
// target's folder, every write is checked, and only then does the temporary replace the
// target (ReplaceFile: mode and owner kept, flushed, closed, renamed, each step checked).
// Until then (and after any failure) a file already at the target is untouched; the
// temporary is removed when the object ends uncommitted. Paths are native file names
// (bytes), so that any name can be written.
#include <QByteArray>
#include <QString>

class CheckedFileWrite {
public:
    // The file gets mode when it is new (-1: 0666 less the umask, as a new file of cp);
    // a file it replaces keeps its own mode and owner. Throws RuntimeError when the temporary
    // cannot be made (errDiskFull when the disk is full).
    explicit CheckedFileWrite(const QByteArray& nativeTarget, int mode = -1);
    ~CheckedFileWrite();
    CheckedFileWrite(const CheckedFileWrite&) = delete;
    CheckedFileWrite& operator=(const CheckedFileWrite&) = delete;

    // Throws RuntimeError naming the target when a write fails.
    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Flushes, closes and renames over the target; throws RuntimeError when any step fails
    // (the temporary is then gone, the target as it was).
    void commit();

private:
    [[noreturn]] void fail(int error);

    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_mode = -1;
};

// The name of the temporaries CheckedFileWrite (and the conversion library) make.
bool IsOwnTemporaryName(const QByteArray& name);

// A path as the RuntimeError texts show it.
QString ShownPath(const QByteArray& nativePath);
