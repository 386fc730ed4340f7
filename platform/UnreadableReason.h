#pragma once
// Why a file cannot be read, in the system's words.
#include <QString>

// Opens the file and reads its first byte; what failed, as the system says it ("No such file
// or directory", "Is a directory", "Permission denied" ...). Empty when both succeed.
QString UnreadableReason(const QString& path);
