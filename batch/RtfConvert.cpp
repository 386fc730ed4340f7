/*
 * Wraps the library's RTF string conversion for two uses: writing a converted copy to another
 * path, and changing a file's code page in place through a temporary file beside it. Both turn a
 * failing return code into a RuntimeError that names the input.
 */
#include "batch/RtfConvert.h"

#include "batch/FileRowRun.h"

#include "core/Err.h"
#include "core/mTezC.h"
#include "platform/CodePage.h"

#include <QFile>

#include <cstdio>

namespace {

void raiseOnFailure(int32_t rc, const QString& file)
{
    // CheckInputRead sees the code first. Any other nonzero code raises the generic message, which
    // carries the raw number.
    CheckInputRead(rc, file);
    if (rc != 0)
        throw RuntimeError(errPathFileAccess,
                           QStringLiteral("RTF conversion of %1 failed (Return : %2)").arg(file).arg(rc));
}

}  // namespace

void ConvertStringForRTFFile(const QString& rtfFile, const QString& outputPath, bool bB52GB)
{
    raiseOnFailure(_ConvertStringForRTFFileEx(ghStmt, ToSystemCodePage(rtfFile).constData(),
                                              ToSystemCodePage(outputPath).constData(), bB52GB ? 1 : 0, 0),
                   rtfFile);
}

void RtfChangeCodePage(const QString& file, bool bTraditional)
{
    // The library never writes over its input: convert into a file beside it, then move
    // that file over the original in one step.
    const QString temp = file + QStringLiteral(".cpg");
    raiseOnFailure(_ConvertStringForRTFFileEx(ghStmt, ToSystemCodePage(file).constData(),
                                              ToSystemCodePage(temp).constData(), bTraditional ? 2 : 3, 0),
                   file);
    // rename replaces the original in one step. When it fails, the temporary file is removed and
    // the original is left as it was.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(temp);
        throw RuntimeError(errPathFileAccess, QStringLiteral("Cannot replace %1").arg(file));
    }
}
