#pragma once
// The system's words for an error number (errno), the same whatever the user's locale.
#include <QString>

// As "Read-only file system" for EROFS; empty for 0.
QString SystemErrorText(int error);
