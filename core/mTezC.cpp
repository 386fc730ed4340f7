/*
 * Loads the conversion library on demand with dlopen and gives each of its entries a wrapper of
 * the same name, which resolves the symbol with dlsym at first use and forwards its arguments
 * unchanged. Every wrapper goes through bindEntry, which gets the handle from openLibrary;
 * openLibrary relies on tryOpenLibrary, whose static handle keeps a successful load for the rest
 * of the run. A missing library or entry is thrown as a RuntimeError from inside the wrapper that
 * was called.
 */
#include "core/mTezC.h"

#include "core/Err.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <dlfcn.h>

// All five start at 0; the wrappers below never read or write them.
int32_t ghEnv = 0;
int32_t ghStmt = 0;
int32_t ghResult = 0;
int32_t ghPhraseSearch = 0;
int32_t ghAmbiguous = 0;

namespace {

// The same name is both the file looked for among the program's candidate paths and the bare name
// given to dlopen last, where a name without a slash makes dlopen use the system's default search.
const char* const kLibraryName = kTezLibraryName;

// Opens the library once; on failure returns null and says why (the reason of the first
// candidate that exists and could not be loaded, else that the library was found nowhere).
void* tryOpenLibrary(QString* why) {
    // Only success is cached: after a failed load handle is still null, so the next call scans the
    // candidates again.
    static void* handle = nullptr;
    if (handle) return handle;
    QString firstFailure;
    for (const QString& path : ProgramLibraryCandidates(QString::fromLatin1(kLibraryName))) {
        // Paths that do not exist are skipped without touching firstFailure, so the reported
        // reason comes from a file that was there but would not load.
        if (!QFileInfo::exists(path)) continue;
        // RTLD_NOW resolves the library's undefined symbols at load time, so unresolvable
        // dependencies fail here rather than in a later call; RTLD_LOCAL keeps its symbols out of
        // the resolution of libraries loaded afterwards.
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle) return handle;
        // dlerror is read at once because it reports only the most recent failure; only the first
        // candidate's message is kept.
        if (firstFailure.isEmpty()) firstFailure = QString::fromLocal8Bit(dlerror());
    }
    handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle) return handle;
    const QString systemFailure = QString::fromLocal8Bit(dlerror());
    // why may be null. Example: a candidate exists but fails to load and the system search fails
    // too, so why gets the candidate's message; with no existing candidate it gets the system
    // search's message.
    if (why) *why = firstFailure.isEmpty() ? systemFailure : firstFailure;
    return nullptr;
}

void* openLibrary() {
    QString why;
    void* handle = tryOpenLibrary(&why);
    // The loader's reason is appended in parentheses after the fixed text.
    if (!handle)
        throw RuntimeError(errDllLoad, QStringLiteral("File not found: TezC (") + why + QStringLiteral(")"));
    return handle;
}

// The entry's address; raises the failure of a missing library or entry.
template <typename F>
F bindEntry(const char* name) {
    void* lib = openLibrary();
    // The symbol is looked up under the exact text TEZ_BIND takes from the wrapper's own name,
    // leading underscore included; openLibrary returns the cached handle after the first
    // successful load.
    void* sym = dlsym(lib, name);
    if (!sym)
        throw RuntimeError(errDllEntry, QStringLiteral("Can't find DLL entry point %1 in TezC").arg(QString::fromLatin1(name)));
    return reinterpret_cast<F>(sym);
}

}  // namespace

// Any other result, TEZ_OK included, maps to errInvalidCall, so the answer only makes sense for a
// result already known to be a failure.
int LibraryErrorNumber(int32_t result) { return result == TEZ_ERR_MEMORY ? errOutOfMemory : errInvalidCall; }

QString TezLibraryLoadError() {
    QString why;
    // Calling this loads the library as a side effect when it can; failures are not cached, so
    // each call tries again.
    return tryOpenLibrary(&why) ? QString() : why;
}

// Each entry is looked up at its first call; a failed look-up is tried again next time.
#define TEZ_BIND(name, params, args)                                  \
    int32_t name params {                                             \
        using Fn = int32_t(*) params;                                 \
        static Fn fn = bindEntry<Fn>(#name);                          \
        return fn args;                                               \
    }

// params becomes both the wrapper's signature and the pointer type Fn the symbol is cast to, and
// args is the forwarded call, so both must list the same parameters in the same order.
TEZ_BIND(_TezCreateEnv, (int32_t* hEnv), (hEnv))
TEZ_BIND(_TezCreateStmt, (int32_t hEnv, int32_t* hStmt, int32_t n), (hEnv, hStmt, n))
TEZ_BIND(_TezCloneStmt, (int32_t hStmt, int32_t* hClone), (hStmt, hClone))
TEZ_BIND(_TezSetFileOutput, (int32_t hStmt, int32_t how), (hStmt, how))
TEZ_BIND(_TezLoadCCT, (int32_t hEnv, int32_t index, const char* path, int32_t a, int32_t b), (hEnv, index, path, a, b))
TEZ_BIND(_TezLoadLST, (int32_t hStmt, const char* path), (hStmt, path))
TEZ_BIND(_TezSaveLST, (int32_t hStmt, const char* path), (hStmt, path))
TEZ_BIND(_TezUnloadLST, (int32_t hStmt), (hStmt))
TEZ_BIND(_TezGetPCTNum, (int32_t hStmt, int32_t* count), (hStmt, count))
TEZ_BIND(_TezGetPCT, (int32_t hStmt, int32_t index, int32_t* hPct), (hStmt, index, hPct))
TEZ_BIND(_TezLoadPCT, (int32_t hStmt, const char* path, int32_t* hPct), (hStmt, path, hPct))
TEZ_BIND(_TezNewPCT, (int32_t hStmt, const char* path, int32_t* hPct), (hStmt, path, hPct))
TEZ_BIND(_TezSavePCT, (int32_t hPct, const char* path, int32_t flag), (hPct, path, flag))
TEZ_BIND(_TezUnloadPCT, (int32_t hStmt, int32_t hPct), (hStmt, hPct))
TEZ_BIND(_TezPCTGetChanged, (int32_t hPct, int32_t* changed), (hPct, changed))
TEZ_BIND(_TezPCTGetBadLineNum, (int32_t hPct, int32_t* count), (hPct, count))
TEZ_BIND(_TezPCTGetPath, (int32_t hPct, char* buf, int32_t* len), (hPct, buf, len))
TEZ_BIND(_TezGetPCTStatus, (int32_t hPct, int32_t* status), (hPct, status))
TEZ_BIND(_TezSetPCTStatus, (int32_t hPct, int32_t status), (hPct, status))
TEZ_BIND(_TezPCTGetItemNum, (int32_t hPct, int32_t* count), (hPct, count))
TEZ_BIND(_TezPCTGetItem,
         (int32_t hPct, int32_t index, char* trad, int32_t* tradLen, char* simp, int32_t* simpLen, int32_t* status),
         (hPct, index, trad, tradLen, simp, simpLen, status))
TEZ_BIND(_TezPCTInsertItem, (int32_t hPct, int32_t index, const char* trad, const char* simp, int32_t status),
         (hPct, index, trad, simp, status))
TEZ_BIND(_TezPCTModifyItem, (int32_t hPct, int32_t index, const char* trad, const char* simp),
         (hPct, index, trad, simp))
TEZ_BIND(_TezPCTEnableItem, (int32_t hPct, int32_t index, int32_t enable), (hPct, index, enable))
TEZ_BIND(_TezPCTDelItem, (int32_t hPct, int32_t index, int32_t count), (hPct, index, count))
TEZ_BIND(_TezPCTImport, (int32_t hPct, int32_t position, const char* path, int32_t* count),
         (hPct, position, path, count))
int32_t TezPCTBadLineCount(int32_t hPct)
{
    // count starts at 0, so any result other than TEZ_OK, such as one for an unknown handle, gives
    // 0 whatever the library left in count.
    int32_t count = 0;
    return _TezPCTGetBadLineNum(hPct, &count) == TEZ_OK ? count : 0;
}

// These four signatures differ only in the text's type: the first two take char16_t text, the last
// two char text; len, mode and flag reach the library unchanged.
TEZ_BIND(_TezConvertStringUU,
         (int32_t hStmt, const char16_t* text, int32_t len, int32_t mode, int32_t flag, int32_t* hResult),
         (hStmt, text, len, mode, flag, hResult))
TEZ_BIND(_TezConvertStringUD,
         (int32_t hStmt, const char16_t* text, int32_t len, int32_t mode, int32_t flag, int32_t* hResult),
         (hStmt, text, len, mode, flag, hResult))
TEZ_BIND(_TezConvertStringDU,
         (int32_t hStmt, const char* text, int32_t len, int32_t mode, int32_t flag, int32_t* hResult),
         (hStmt, text, len, mode, flag, hResult))
TEZ_BIND(_TezConvertStringDD,
         (int32_t hStmt, const char* text, int32_t len, int32_t mode, int32_t flag, int32_t* hResult),
         (hStmt, text, len, mode, flag, hResult))
TEZ_BIND(_TezGetUniLen, (int32_t hResult), (hResult))
TEZ_BIND(_TezGetUniStr, (int32_t hResult, char16_t* buf, int32_t n), (hResult, buf, n))
TEZ_BIND(_TezGetDBLen, (int32_t hResult), (hResult))
TEZ_BIND(_TezGetDBStr, (int32_t hResult, char* buf, int32_t n), (hResult, buf, n))
TEZ_BIND(_TezFileConversion,
         (int32_t hStmt, const char* in, const char* out, int32_t type, int32_t phraseMode, int32_t flag),
         (hStmt, in, out, type, phraseMode, flag))
TEZ_BIND(_TezFileConversionEx,
         (int32_t hStmt, const char* in, const char* out, int32_t type, int32_t phraseMode, int32_t flag,
          int32_t options),
         (hStmt, in, out, type, phraseMode, flag, options))
TEZ_BIND(_TezFileConversionAt,
         (int32_t hStmt, const char* in, int32_t outFolder, const char* outName, int32_t type, int32_t phraseMode,
          int32_t flag, int32_t options),
         (hStmt, in, outFolder, outName, type, phraseMode, flag, options))
TEZ_BIND(_TezGetLostCharNum, (int32_t hStmt, int32_t* count), (hStmt, count))
TEZ_BIND(_TezGetLostChar, (int32_t hStmt, int32_t index, int32_t* codePoint, int32_t* line),
         (hStmt, index, codePoint, line))
TEZ_BIND(_ConvertStringForRTFFileEx, (int32_t hStmt, const char* in, const char* out, int32_t mode, int32_t flags),
         (hStmt, in, out, mode, flags))
TEZ_BIND(_TezGetFileError, (int32_t hStmt, int32_t* error), (hStmt, error))
TEZ_BIND(_TezPhraseSearch, (int32_t hStmt, const char* term, int32_t* hSearch), (hStmt, term, hSearch))
TEZ_BIND(_TezPhraseSearchTotalPhraseNum, (int32_t hSearch, int32_t* count), (hSearch, count))
TEZ_BIND(_TezPhraseSearchGetPhrase,
         (int32_t hSearch, int32_t hit, int32_t* hPct, int32_t* index, int32_t* status, char* trad,
          int32_t* tradLen, char* simp, int32_t* simpLen),
         (hSearch, hit, hPct, index, status, trad, tradLen, simp, simpLen))
TEZ_BIND(_TezAmbiguousDetect, (int32_t hStmt, int32_t direction, int32_t* hAmbiguous), (hStmt, direction, hAmbiguous))
TEZ_BIND(_TezAmbiguousTotalSetNum, (int32_t hAmbiguous, int32_t* groups), (hAmbiguous, groups))
TEZ_BIND(_TezAmbiguousTotalPhraseNum, (int32_t hAmbiguous, int32_t* entries), (hAmbiguous, entries))
TEZ_BIND(_TezAmbiguousGetSetItemCount, (int32_t hAmbiguous, int32_t group, int32_t* entries),
         (hAmbiguous, group, entries))
TEZ_BIND(_TezAmbiguousGetPhrase,
         (int32_t hAmbiguous, int32_t group, int32_t entry, int32_t* hPct, int32_t* index, int32_t* status,
          char* trad, int32_t* tradLen, char* simp, int32_t* simpLen),
         (hAmbiguous, group, entry, hPct, index, status, trad, tradLen, simp, simpLen))
