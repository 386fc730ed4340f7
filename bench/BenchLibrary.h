#pragma once
// What the database benchmarks share: the conversion library opened on the build's tables
// (Simplified to Traditional with vocabulary), the conversion of a text as a run does it,
// and the peak resident memory.
#include "core/ConvertOptions.h"
#include "core/mTezC.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QString>
#include <sys/resource.h>

inline void OpenBenchLibrary()
{
    static const char* const tables[10] = {"big5-gb.cct", "gb-big5.cct", "TD-TU.CCT", "SD-SU.CCT", "TD-SU.CCT",
                                           "SD-TU.CCT", "TU-SU.CCT", "SU-TU.CCT", "TU-TD.CCT", "SU-SD.CCT"};
    const QDir data(QStringLiteral(TEZDESK_DATA_DIR));
    _TezCreateEnv(&ghEnv);
    _TezCreateStmt(ghEnv, &ghStmt, 1000);
    for (int i = 0; i < 10; ++i)
        _TezLoadCCT(ghEnv, i, ToSystemCodePage(data.filePath(QString::fromLatin1(tables[i]))).constData(), 0, 0);
    _TezLoadLST(ghStmt, ToSystemCodePage(data.filePath(QStringLiteral("PCTS.LST"))).constData());
    SetConvertOption(ConvFlags{true, true, false, false});
}

// Converts texts as a database run does (many in one library call); the index of the first
// that failed, or -1.
inline qsizetype BenchConvert(data::TextBatch& texts)
{
    qsizetype failed = -1;
    ConvertUStrings(texts, giConvType, giConvOption, &failed);
    return failed;
}

inline long PeakKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
