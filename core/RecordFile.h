#pragma once
// The program's own record files in its folder (the outputs it wrote, the private folders of
// its runs), opened only as regular files: a FIFO or a device in a record's place would
// block the program or feed it anything, so it is refused with a reason instead (opened
// without blocking and looked at before anything is read or written). Links are not
// followed. Paths are native file names (bytes).
#include <QByteArray>
#include <QString>

// The whole file into bytes; "" when that worked or no file is there (bytes then empty),
// else why it cannot be read.
QString ReadRecordFile(const QByteArray& path, QByteArray& bytes);

// Appends bytes (after a line break when the file's last line is cut short, so that a line
// the program wrote when it stopped costs only itself); a new file starts with header and
// gets mode 0600. With sync the bytes are on the disk when it returns. "" or why not.
QString AppendRecordFile(const QByteArray& path, const QByteArray& header, const QByteArray& bytes, bool sync);

// Why the entry at path cannot be a record file ("" when it can, or when nothing is there).
QString RecordFileRefusal(const QByteArray& path);
