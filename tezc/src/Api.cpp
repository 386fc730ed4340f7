// The library's C entries: argument checks, handles, and the calls into the engine.
#include "TezC.h"

#include "Convert.h"
#include "FileConvert.h"
#include "FileIo.h"
#include "Objects.h"
#include "Rtf.h"
#include "Text8.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <set>

using namespace tezc;

namespace {

// Every handle of every kind is added, looked up and removed through this one registry, and its
// mutex orders all entries against each other.
Registry& reg() { return Registry::instance(); }

// The result of an entry that a thrown failure stopped (called inside the catch block): no
// exception leaves the library. Arguments are checked before the work and refused with their
// own codes; what is thrown is running out of memory or a fault of the library.
int32_t failureCode() {
    // Rethrowing the exception being handled lets the catch clauses below sort it; this works only
    // inside a catch block, since a bare throw with no active exception calls std::terminate.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory is told apart from every other failure, so a caller can retry with
        // less work.
        return TEZ_ERR_MEMORY;
    } catch (...) {
        return TEZ_ERR_INTERNAL;
    }
}

// Runs an entry that may change handles or tables, alone.
template <typename F>
int32_t guarded(F&& f) {
    // The catch below also covers a failure to take the lock and any exception thrown by f, so
    // none crosses the C boundary.
    try {
        // Exclusive lock: no conversion (which holds it shared) and no other entry runs while
        // handles, lists or tables change.
        std::unique_lock lock(reg().mutex());
        return f();
    } catch (...) {
        return failureCode();
    }
}

// Runs a conversion on a statement: beside conversions on other statements, after the calls
// on the same one. f receives the statement (null when hStmt is none).
template <typename F>
int32_t converting(int32_t hStmt, F&& f) {
    try {
        // Shared lock: conversions on different statements run at the same time, while entries
        // that change handles or tables wait for all of them to end.
        std::shared_lock shared(reg().mutex());
        auto st = reg().get<Stmt>(hStmt, Kind::Stmt);
        // A bad handle still reaches f, which reports it itself (prepare and fileConversion return
        // TEZ_ERR_HANDLE for a null statement).
        if (!st) return f(std::shared_ptr<Stmt>());
        // The statement's own mutex puts calls on the same statement one after another; its result
        // shares this mutex, so fetches wait too.
        std::lock_guard own(*st->calls);
        // The list is changed only under the registry's lock held alone, and every change
        // moves the generation on.
        if (st->isClone && st->listGeneration != reg().generation()) {
            // The owner is held weakly; when it is gone the clone converts with an empty list.
            const auto owner = st->listOf.lock();
            st->list = owner ? owner->list : std::vector<int32_t>();
            // Recording the generation skips the copy on later calls until the next change to any
            // list or table.
            st->listGeneration = reg().generation();
        }
        return f(st);
    } catch (...) {
        return failureCode();
    }
}

// Runs a fetch from a result, after the calls on the statement that owns it.
template <typename F>
int32_t fetching(int32_t hResult, F&& f) {
    try {
        // Shared, as for a conversion: fetches from different statements' results run at the same
        // time.
        std::shared_lock shared(reg().mutex());
        auto r = reg().get<Result>(hResult, Kind::Result);
        if (!r) return TEZ_ERR_HANDLE;
        // A result whose calls mutex is null is read without it; otherwise the fetch waits for a
        // running conversion on the owning statement, and prepareOther, which fills the result's
        // other form on demand, is not run twice at once.
        std::unique_lock<std::mutex> own;
        if (r->calls) own = std::unique_lock(*r->calls);
        return f(*r);
    } catch (...) {
        return failureCode();
    }
}

// A statement whose vocabulary list the entry may read or change (no clone).
std::shared_ptr<Stmt> stmtOf(int32_t h) {
    // Clones are refused here, so every vocabulary-list entry that uses this returns
    // TEZ_ERR_HANDLE for a clone.
    auto st = reg().get<Stmt>(h, Kind::Stmt);
    return st && !st->isClone ? st : nullptr;
}
std::shared_ptr<Pct> pctOf(int32_t h) { return reg().get<Pct>(h, Kind::Pct); }

// A vocabulary table of the statement, kept in the file at path.
std::shared_ptr<Pct> newPct(const Stmt& st, std::string path) {
    // The table is only made here: it is neither loaded nor registered, which the callers do.
    auto pct = std::make_shared<Pct>();
    pct->env = st.env;
    pct->path = std::move(path);
    return pct;
}

// A place in s[0..limit) where a character surely starts: only a byte >= 0x81 starts a
// character longer than one byte, and none is longer than four, so the place after three
// bytes below 0x81 starts one. 0 when there is no such place.
size_t lastSureStart(std::string_view s, size_t limit) {
    // Example: over the bytes B0 A1 41 42 43 C4 with limit 6, the walk back finds the three bytes
    // 41 42 43 and returns 5, the place after them.
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    size_t singles = 0;
    // p counts from limit down; b[p - 1] is the byte before place p.
    for (size_t p = limit; p > 0; --p) {
        // A byte of 0x81 or more breaks the run of single bytes, which must be three in a row.
        singles = b[p - 1] < 0x81 ? singles + 1 : 0;
        // The run is b[p - 1], b[p], b[p + 1], so the place after it is p + 2; it can equal limit.
        if (singles == 3) return p + 2;
    }
    return 0;
}

// Length of the prefix of a GB18030 or Big5 text that ends on a character boundary and
// is at most max bytes long (and never longer than the text, when its last character is
// cut off). Walking the characters from the last sure start before the limit finds the
// same boundaries as walking them from the text's start.
size_t dbcsPrefix(std::string_view s, size_t max) {
    // limit keeps the result within the text when max is larger than it.
    const size_t limit = std::min(s.size(), max);
    // Starting near the limit instead of at the text's start keeps the walk short for a long text.
    size_t i = lastSureStart(s, limit);
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        // A lead byte 0x81..0xFE followed by a digit 0x30..0x39 starts a GB18030 four-byte
        // character, any other lead a two-byte one; a lead as the text's last byte counts as one
        // byte.
        if (b >= 0x81 && b <= 0xFE && i + 1 < s.size()) {
            const auto t = static_cast<unsigned char>(s[i + 1]);
            len = (t >= 0x30 && t <= 0x39) ? 4 : 2;
        }
        // Stops before the first character that would cross max, so no character is split.
        // Example: "AB" then C4 E3 with max 3: A and B are taken, C4 E3 would end at 4, so the
        // result is 2.
        if (i + len > max) break;
        i += len;
    }
    // When a four-byte character is counted past the text's end, i passes its size; the min cuts
    // it back.
    return std::min(i, limit);
}

// Fills an 8-bit buffer of *len bytes: the text (cut on a character boundary), then NULs.
int32_t copyOut8(std::string_view text, char* buf, int32_t* len) {
    // A buffer of 0 bytes could not hold even the terminating NUL, so it is refused.
    if (!buf || !len || *len <= 0) return TEZ_ERR_ARG;
    const size_t cap = static_cast<size_t>(*len);
    // One byte stays free for the NUL. Example: a 10-byte text and *len 4 give at most 3 bytes,
    // fewer when a character would be split.
    const size_t n = dbcsPrefix(text, cap - 1);
    std::memcpy(buf, text.data(), n);
    // Every byte after the text becomes NUL, so the buffer always ends with at least one.
    std::memset(buf + n, 0, cap - n);
    *len = static_cast<int32_t>(text.size());
    return TEZ_OK;
}

int32_t copyTerm(const Env* env, const std::u16string& term, char* buf, int32_t* len) {
    std::string gb;
    // Terms are held as UTF-16 and handed out as GB18030, the encoding every 8-bit term crosses
    // the entries in.
    utf16ToGb(env, term, gb);
    return copyOut8(gb, buf, len);
}

// Both terms of an item into the caller's buffers.
int32_t termsOut(const Env* env, const std::u16string& tradTerm, const std::u16string& simpTerm, char* trad,
                 int32_t* tradLen, char* simp, int32_t* simpLen) {
    // Both buffers are checked before either is written, so a bad second buffer leaves the first
    // untouched.
    if (!trad || !tradLen || !simp || !simpLen || *tradLen <= 0 || *simpLen <= 0) return TEZ_ERR_ARG;
    // copyOut8 refuses only a null buffer or length or a size of 0 or less, which the check above
    // has excluded, so the results of these two calls need no test.
    copyTerm(env, tradTerm, trad, tradLen);
    copyTerm(env, simpTerm, simp, simpLen);
    return TEZ_OK;
}

// The input text of a string entry: all of the given length, NULs included.
template <typename C>
std::basic_string_view<C> inputText(const C* text, int32_t len) {
    // prepare has refused a negative length and a null text with a positive length; this case is
    // the empty input, whatever the pointer.
    if (len <= 0 || !text) return {};
    return std::basic_string_view<C>(text, static_cast<size_t>(len));
}

bool nativePath(const Env* env, const char* gb, std::string& out) {
    // A null or empty path is refused, which the callers report as TEZ_ERR_ARG.
    if (!gb || !*gb) return false;
    // A backslash is a character of a file name here, never a folder separator.
    return gbToNative(env, gb, out);
}

// Tables keep absolute paths, so that a saved list finds them from any folder.
std::string absolutePath(const std::string& path) {
    // A path that begins with '/' is already absolute and is kept unchanged.
    if (!path.empty() && path.front() == '/') return path;
    std::error_code ec;
    const auto abs = std::filesystem::absolute(path, ec);
    // When the absolute form cannot be made, the path is kept as given rather than failing the
    // entry.
    return ec ? path : abs.string();
}


int32_t saveDirty(Pct& p) {
    // An unchanged table is not written.
    if (!p.dirty) return TEZ_OK;
    return p.save(p.path) ? TEZ_OK : TEZ_ERR_WRITE;
}

void markChanged(Pct& p) {
    // touch moves the registry's generation on, so each clone copies its owner's list again at its
    // next conversion.
    p.dirty = true;
    reg().touch();
}

int32_t addToList(Stmt& st, std::shared_ptr<Pct> pct) {
    // The table gets its handle here and is appended last, at the end of the list's priority
    // order.
    const int32_t h = reg().add(std::move(pct));
    st.list.push_back(h);
    reg().touch();
    return h;
}

// Saves every changed table of the list. TEZ_ERR_WRITE when a save failed: that table
// keeps its changes, the others are saved.
int32_t saveAllDirty(Stmt& st) {
    int32_t rc = TEZ_OK;
    // A failed save does not stop the loop, so every other changed table is still saved; handles
    // no longer registered are skipped.
    for (int32_t h : st.list)
        if (auto p = pctOf(h); p && saveDirty(*p) != TEZ_OK) rc = TEZ_ERR_WRITE;
    return rc;
}

// Unloads the list once every changed table is saved; when a save fails nothing is
// unloaded, so no change is lost and a later call can try again.
int32_t unloadAll(Stmt& st) {
    // Saving comes first and a failure returns before anything is removed, so no change is lost.
    if (const int32_t rc = saveAllDirty(st); rc != TEZ_OK) return rc;
    // Removing the handles makes every handle of the list invalid for later calls.
    for (int32_t h : st.list) reg().remove(h);
    st.list.clear();
    reg().touch();
    return TEZ_OK;
}

std::shared_ptr<Pct> extraTable(Stmt& st) {
    // The extra table is made on the first request and the same one is handed out after that.
    if (auto p = pctOf(st.extra)) return p;
    auto p = newPct(st, joinPath(st.env->folder, "TezExtra.pct"));
    // The result of load is not checked, so a file that cannot be read still gives a table.
    p->load(p->path);
    p->status = 1;
    // The extra table is kept apart from the list: _TezGetPCTNum, the list saves, the phrase
    // search and the ambiguity detection all leave it out.
    st.extra = reg().add(p);
    return p;
}

// Groups of items whose conversion in a direction is not one-to-one: one source term with
// several targets, or one target reached from several sources.
std::vector<std::vector<Hit>> detectGroups(Stmt& st, bool tradToSimp) {
    std::vector<Hit> items;
    for (int32_t h : st.list) {
        auto p = pctOf(h);
        // Only tables with bit 1 of their status set (statuses 1 and 3) take part.
        if (!p || !(p->status & 1)) continue;
        for (size_t i = 0; i < p->items.size(); ++i) {
            const VocabItem& it = p->items[i];
            // Items not in use, or with an empty side, cannot take part in a conversion and are
            // left out.
            if (!(it.status & kItemInUse) || it.trad.empty() || it.simp.empty()) continue;
            // Items that hold only for the other direction take no part in this one.
            if (!(p->status & 2) && (it.status & (tradToSimp ? kItemS2TOnly : kItemT2SOnly))) continue;
            items.push_back(Hit{h, static_cast<int32_t>(i), it.status, it.trad, it.simp});
        }
    }
    std::vector<std::vector<Hit>> groups;
    std::set<std::vector<std::pair<int32_t, int32_t>>> seen;
    // bySource true groups by the direction's source term, false by its target term.
    auto collect = [&](bool bySource) {
        // Example: for Traditional to Simplified, the source pass keys on trad, the target pass on
        // simp; for the other direction the two are swapped.
        const bool keyTrad = bySource == tradToSimp;
        std::map<std::u16string, std::vector<size_t>> byKey;
        // The map is sorted by key; order keeps the keys in the order of the items, so groups come
        // out in table and item order.
        std::vector<std::u16string> order;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::u16string& key = keyTrad ? items[i].trad : items[i].simp;
            auto [it, fresh] = byKey.try_emplace(key);
            if (fresh) order.push_back(key);
            it->second.push_back(i);
        }
        for (const auto& key : order) {
            const auto& idx = byKey[key];
            std::set<std::u16string> others;
            for (size_t i : idx) others.insert(keyTrad ? items[i].simp : items[i].trad);
            // One key with a single distinct other side is not ambiguous. Example: A to x and A to
            // y form a group, while two items both A to x do not.
            if (others.size() < 2) continue;
            std::vector<std::pair<int32_t, int32_t>> ids;
            std::vector<Hit> group;
            for (size_t i : idx) {
                ids.emplace_back(items[i].pct, items[i].index);
                group.push_back(items[i]);
            }
            // A group is added only when its exact list of (table, index) pairs has not been added
            // before.
            if (seen.insert(ids).second) groups.push_back(std::move(group));
        }
    };
    // Source groups come first in the result, then target groups; one item can sit in one of each.
    collect(true);
    collect(false);
    return groups;
}

// Runs the conversion of an entry that makes an 8-bit result: the result's bytes are
// emptied when it fails or throws.
template <typename F>
int32_t bytesResult(Result& result, F&& convert) {
    try {
        const int32_t rc = convert();
        // A failed conversion leaves no partly written bytes for a fetch to read.
        if (rc != TEZ_OK) result.bytes.clear();
        return rc;
    } catch (...) {
        result.bytes.clear();
        // After emptying the result the exception goes on to converting, which turns it into a
        // result code.
        throw;
    }
}

}  // namespace

extern "C" {

TEZC_API int32_t _TezCreateEnv(int32_t* hEnv) {
    return guarded([&]() -> int32_t {
        if (!hEnv) return TEZ_ERR_ARG;
        *hEnv = reg().add(std::make_shared<Env>());
        return TEZ_OK;
    });
}

// The statement and its result are both registered, each with its own handle; the result shares
// the statement's calls mutex.
TEZC_API int32_t _TezCreateStmt(int32_t hEnv, int32_t* hStmt, int32_t n) {
    return guarded([&]() -> int32_t {
        auto env = reg().get<Env>(hEnv, Kind::Env);
        if (!env) return TEZ_ERR_HANDLE;
        if (!hStmt) return TEZ_ERR_ARG;
        auto st = std::make_shared<Stmt>();
        st->env = env;
        st->result = std::make_shared<Result>();
        st->result->env = env.get();
        st->result->calls = st->calls;
        reg().add(st->result);
        *hStmt = reg().add(st);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezCloneStmt(int32_t hStmt, int32_t* hClone) {
    return guarded([&]() -> int32_t {
        auto owner = stmtOf(hStmt);
        if (!owner) return TEZ_ERR_HANDLE;
        if (!hClone) return TEZ_ERR_ARG;
        auto st = std::make_shared<Stmt>();
        st->env = owner->env;
        st->listOf = owner;
        // Marked as a clone, the statement is refused by stmtOf, so every vocabulary-list entry
        // rejects it.
        st->isClone = true;
        // The clone takes the owner's output mode as it stands now; later changes to either one
        // stay their own.
        st->outputIsNew = owner->outputIsNew;
        st->result = std::make_shared<Result>();
        st->result->env = st->env.get();
        st->result->calls = st->calls;
        reg().add(st->result);
        *hClone = reg().add(st);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezSetFileOutput(int32_t hStmt, int32_t how) {
    return guarded([&]() -> int32_t {
        // Looked up without stmtOf, so clones may set their own output mode as well.
        auto st = reg().get<Stmt>(hStmt, Kind::Stmt);
        if (!st) return TEZ_ERR_HANDLE;
        if (how != TEZ_OUTPUT_REPLACE && how != TEZ_OUTPUT_NEW) return TEZ_ERR_ARG;
        st->outputIsNew = how == TEZ_OUTPUT_NEW;
        return TEZ_OK;
    });
}

// The last two arguments are not used.
TEZC_API int32_t _TezLoadCCT(int32_t hEnv, int32_t index, const char* path, int32_t, int32_t) {
    return guarded([&]() -> int32_t {
        auto env = reg().get<Env>(hEnv, Kind::Env);
        if (!env) return TEZ_ERR_HANDLE;
        if (index < 0 || index >= static_cast<int32_t>(cctRoles().size())) return TEZ_ERR_INDEX;
        std::string native;
        if (!nativePath(env.get(), path, native)) return TEZ_ERR_ARG;
        auto table = std::make_unique<LoadedTable>();
        // Loading is given the sections already loaded, so the new table is read in their light.
        switch (loadCct(native, static_cast<uint32_t>(index), env->loadedSections(), table->sections)) {
        case CctLoad::Unreadable: return TEZ_ERR_OPEN;
        case CctLoad::NotATable: return TEZ_ERR_FORMAT;
        case CctLoad::Loaded: break;
        }
        table->path = native;
        // The table at index is replaced only after a successful load; after a failure the old one
        // stays.
        env->tables[static_cast<size_t>(index)] = std::move(table);
        // The environment's sections are rebuilt from its tables after each replacement.
        env->refreshSections();
        reg().touch();
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezLoadLST(int32_t hStmt, const char* path) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        std::string native, text;
        if (!nativePath(st->env.get(), path, native)) return TEZ_ERR_ARG;
        if (!readFile(native, text)) return TEZ_ERR_OPEN;
        std::vector<ListEntry> entries;
        // Parsing and the limit check come before unloading, so a bad list or one that is too long
        // leaves the current list loaded.
        if (!parseLst(text, entries)) return TEZ_ERR_FORMAT;
        if (entries.size() > TEZ_MAX_USER_TABLES) return TEZ_ERR_LIMIT;
        // When the current list cannot be saved it stays loaded and nothing of the new list is
        // loaded.
        if (const int32_t rc = unloadAll(*st); rc != TEZ_OK) return rc;
        int32_t rc = TEZ_OK;
        const std::string folder = folderOf(native);
        for (const ListEntry& e : entries) {
            const std::string& p = e.path;
            // A relative entry is joined to the folder of the list file, then made absolute.
            auto pct = newPct(*st, absolutePath(p.front() == '/' ? p : joinPath(folder, p)));
            const int32_t r = pct->load(pct->path);
            // A table that fails to load is skipped; the first failure's code is returned and the
            // rest still load. A partial load counts as loaded, so -11 is not returned here.
            if (r != TEZ_OK && r != TEZ_WARN_PARTIAL) {
                if (rc == TEZ_OK) rc = r;
                continue;
            }
            // A status outside 0..3 becomes 0.
            pct->status = (e.status >= 0 && e.status <= 3) ? e.status : 0;
            addToList(*st, pct);
        }
        return rc;
    });
}

TEZC_API int32_t _TezSaveLST(int32_t hStmt, const char* path) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        std::string native;
        if (!nativePath(st->env.get(), path, native)) return TEZ_ERR_ARG;
        int32_t rc = TEZ_OK;
        // The folder is taken from the absolute list path so it compares with the tables' absolute
        // paths.
        const std::string folder = folderOf(absolutePath(native));
        std::vector<ListEntry> entries;
        for (int32_t h : st->list) {
            auto p = pctOf(h);
            if (!p) continue;
            if (saveDirty(*p) != TEZ_OK) rc = TEZ_ERR_WRITE;
            std::string stored = p->path;
            // A table in the list file's own folder is written by its bare name, which _TezLoadLST
            // joins back with that folder.
            if (folderOf(p->path) == folder) stored = p->path.substr(p->path.find_last_of('/') + 1);
            entries.push_back(ListEntry{stored, p->status});
        }
        // The list is written even when a table's save failed; a failure to write the list gives
        // TEZ_ERR_WRITE as well.
        if (!writeFileAtomic(native, serializeLst(entries))) return TEZ_ERR_WRITE;
        return rc;
    });
}

TEZC_API int32_t _TezUnloadLST(int32_t hStmt) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        return unloadAll(*st);
    });
}

TEZC_API int32_t _TezGetPCTNum(int32_t hStmt, int32_t* count) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        if (!count) return TEZ_ERR_ARG;
        *count = static_cast<int32_t>(st->list.size());
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezGetPCT(int32_t hStmt, int32_t index, int32_t* hPct) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        if (!hPct) return TEZ_ERR_ARG;
        // -1 gives the extra table, which is made on first use.
        if (index == -1) {
            *hPct = extraTable(*st)->handle;
            return TEZ_OK;
        }
        if (index < 0 || index >= static_cast<int32_t>(st->list.size())) return TEZ_ERR_INDEX;
        *hPct = st->list[static_cast<size_t>(index)];
        return TEZ_OK;
    });
}

namespace {
// Checks what a table joining a statement's list needs: the statement, the out handle and
// a usable path (returned in native form).
int32_t checkJoiningTable(int32_t hStmt, const char* path, const int32_t* hPct,
                          std::shared_ptr<Stmt>& st, std::string& native) {
    st = stmtOf(hStmt);
    if (!st) return TEZ_ERR_HANDLE;
    if (!hPct) return TEZ_ERR_ARG;
    if (!nativePath(st->env.get(), path, native)) return TEZ_ERR_ARG;
    return TEZ_OK;
}
} // namespace

TEZC_API int32_t _TezLoadPCT(int32_t hStmt, const char* path, int32_t* hPct) {
    return guarded([&]() -> int32_t {
        std::shared_ptr<Stmt> st;
        std::string native;
        if (const int32_t rc = checkJoiningTable(hStmt, path, hPct, st, native); rc != TEZ_OK) return rc;
        // The limit is checked before the file is read, so a load past it gives TEZ_ERR_LIMIT and
        // reads nothing.
        if (st->list.size() >= TEZ_MAX_USER_TABLES) return TEZ_ERR_LIMIT;
        auto pct = newPct(*st, absolutePath(native));
        const int32_t rc = pct->load(native);
        if (rc != TEZ_OK && rc != TEZ_WARN_PARTIAL) return rc;
        // A loaded table starts with status 1.
        pct->status = 1;
        *hPct = addToList(*st, pct);
        // May be TEZ_WARN_PARTIAL, with the handle already written out.
        return rc;
    });
}

TEZC_API int32_t _TezNewPCT(int32_t hStmt, const char* path, int32_t* hPct) {
    return guarded([&]() -> int32_t {
        std::shared_ptr<Stmt> st;
        std::string native;
        if (const int32_t rc = checkJoiningTable(hStmt, path, hPct, st, native); rc != TEZ_OK) return rc;
        // At the user-table limit no table is made and TEZ_WARN_PARTIAL is returned.
        if (st->list.size() >= TEZ_MAX_USER_TABLES) return TEZ_WARN_PARTIAL;
        *hPct = addToList(*st, newPct(*st, absolutePath(native)));
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezSavePCT(int32_t hPct, const char* path, int32_t) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        std::string native = p->path;
        // A null or empty path saves to the table's own path; another path leaves the table's own
        // path unchanged.
        if (path && *path && !nativePath(p->env.get(), path, native)) return TEZ_ERR_ARG;
        return p->save(native) ? TEZ_OK : TEZ_ERR_WRITE;
    });
}

TEZC_API int32_t _TezUnloadPCT(int32_t hStmt, int32_t hPct) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        auto p = pctOf(hPct);
        if (!st || !p) return TEZ_ERR_HANDLE;
        auto it = std::find(st->list.begin(), st->list.end(), hPct);
        // Only a table in this statement's list can be unloaded; the extra table is not in it.
        if (it == st->list.end()) return TEZ_ERR_HANDLE;
        const int32_t rc = saveDirty(*p);
        if (rc != TEZ_OK) return rc;  // kept with its changes
        st->list.erase(it);
        reg().remove(hPct);
        reg().touch();
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTGetChanged(int32_t hPct, int32_t* changed) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (!changed) return TEZ_ERR_ARG;
        *changed = p->dirty ? 1 : 0;
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTGetBadLineNum(int32_t hPct, int32_t* count) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (!count) return TEZ_ERR_ARG;
        *count = static_cast<int32_t>(p->unreadLines);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTGetPath(int32_t hPct, char* buf, int32_t* len) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        return copyOut8(nativeToGb(p->env.get(), p->path), buf, len);
    });
}

TEZC_API int32_t _TezGetPCTStatus(int32_t hPct, int32_t* status) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (!status) return TEZ_ERR_ARG;
        *status = p->status;
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezSetPCTStatus(int32_t hPct, int32_t status) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        // Only statuses 0..3 are taken.
        if (status < 0 || status > 3) return TEZ_ERR_ARG;
        p->status = status;
        reg().touch();
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTGetItemNum(int32_t hPct, int32_t* count) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (!count) return TEZ_ERR_ARG;
        *count = static_cast<int32_t>(p->items.size());
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTGetItem(int32_t hPct, int32_t index, char* trad, int32_t* tradLen,
                                char* simp, int32_t* simpLen, int32_t* status) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        // The index is checked before the out pointers, and status before any buffer is written.
        if (index < 0 || index >= static_cast<int32_t>(p->items.size())) return TEZ_ERR_INDEX;
        if (!status) return TEZ_ERR_ARG;
        const VocabItem& it = p->items[static_cast<size_t>(index)];
        if (int32_t rc = termsOut(p->env.get(), it.trad, it.simp, trad, tradLen, simp, simpLen); rc != TEZ_OK)
            return rc;
        *status = it.status;
        return TEZ_OK;
    });
}

namespace {
int32_t termsIn(const Pct& p, const char* trad, const char* simp, VocabItem& item) {
    if (!trad || !simp) return TEZ_ERR_ARG;
    const Env* env = p.env.get();
    // Both terms are converted into item before the table is touched, so a failure leaves the
    // table unchanged.
    if (!gbToUtf16(env, trad, item.trad) || !gbToUtf16(env, simp, item.simp))
        return TEZ_ERR_ENCODING;
    if (!isStorableTerm(item.trad) || !isStorableTerm(item.simp)) return TEZ_ERR_ARG;
    return TEZ_OK;
}
}  // namespace

TEZC_API int32_t _TezPCTInsertItem(int32_t hPct, int32_t index, const char* trad, const char* simp,
                                   int32_t status) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        // index may equal the item count, which appends.
        if (index < 0 || index > static_cast<int32_t>(p->items.size())) return TEZ_ERR_INDEX;
        VocabItem item;
        if (int32_t rc = termsIn(*p, trad, simp, item); rc != TEZ_OK) return rc;
        // The status is stored as the caller gives it.
        item.status = status;
        p->items.insert(p->items.begin() + index, std::move(item));
        markChanged(*p);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTModifyItem(int32_t hPct, int32_t index, const char* trad, const char* simp) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (index < 0 || index >= static_cast<int32_t>(p->items.size())) return TEZ_ERR_INDEX;
        VocabItem item;
        if (int32_t rc = termsIn(*p, trad, simp, item); rc != TEZ_OK) return rc;
        VocabItem& dst = p->items[static_cast<size_t>(index)];
        dst.trad = std::move(item.trad);
        dst.simp = std::move(item.simp);
        dst.source.clear();
        markChanged(*p);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTEnableItem(int32_t hPct, int32_t index, int32_t enable) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (index < 0 || index >= static_cast<int32_t>(p->items.size())) return TEZ_ERR_INDEX;
        VocabItem& it = p->items[static_cast<size_t>(index)];
        const int32_t was = it.status;
        it.status = enable ? (was | kItemInUse) : (was & ~kItemInUse);
        // When the in-use bit already has the wanted value, the table is not marked as changed.
        if (it.status == was) return TEZ_OK;
        it.source.clear();
        markChanged(*p);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTDelItem(int32_t hPct, int32_t index, int32_t count) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        // 64-bit arithmetic keeps index + count from overflowing int32_t.
        const int64_t n = static_cast<int64_t>(p->items.size());
        if (index < 0 || count < 1 || int64_t(index) + count > n) return TEZ_ERR_INDEX;
        // Unread lines among the erased items stay, before the next item.
        std::string kept;
        for (int32_t i = index; i < index + count; ++i) kept += p->items[static_cast<size_t>(i)].keptBefore;
        // Example: erasing items 2 and 3 of 5 puts their kept lines in front of item 4's; erasing
        // through the last item moves them to the end of the table.
        if (int64_t(index) + count < n) p->items[static_cast<size_t>(index + count)].keptBefore.insert(0, kept);
        else p->layout.keptAfter.insert(0, kept);
        p->items.erase(p->items.begin() + index, p->items.begin() + index + count);
        markChanged(*p);
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPCTImport(int32_t hPct, int32_t position, const char* path, int32_t* count) {
    return guarded([&]() -> int32_t {
        auto p = pctOf(hPct);
        if (!p) return TEZ_ERR_HANDLE;
        if (position < 0 || position > static_cast<int32_t>(p->items.size())) return TEZ_ERR_INDEX;
        std::string native;
        if (!nativePath(p->env.get(), path, native)) return TEZ_ERR_ARG;
        // The source is a local table that is never registered, so it gets no handle.
        Pct source;
        const int32_t rc = source.load(native);
        // A partly read file is still imported, and 0 is returned then.
        if (rc != TEZ_OK && rc != TEZ_WARN_PARTIAL) return rc;
        std::vector<VocabItem>& items = source.items;
        for (VocabItem& it : items) forgetSource(it);
        p->items.insert(p->items.begin() + position, items.begin(), items.end());
        // count may be null.
        if (count) *count = static_cast<int32_t>(items.size());
        if (!items.empty()) markChanged(*p);
        return TEZ_OK;
    });
}

// ---- string conversion ----

namespace {

// What prepare hands the string entries: the statement and the result that the conversion fills.
struct Prepared {
    std::shared_ptr<Stmt> st;
    Result* result = nullptr;
};

// Checks a string conversion's arguments and empties the statement's result, which is to
// hold UTF-16 text (unicode) or 8-bit text.
int32_t prepare(std::shared_ptr<Stmt> st, int32_t len, const void* text, int32_t mode, int32_t* hResult,
                bool unicode, Prepared& p) {
    p.st = std::move(st);
    // The handle is checked before the arguments, so a bad handle gives TEZ_ERR_HANDLE even with
    // bad arguments.
    if (!p.st) return TEZ_ERR_HANDLE;
    if (!hResult || len < 0 || (len > 0 && !text) || mode < 0 || mode > 3) return TEZ_ERR_ARG;
    // Each statement has one result, made with it and never replaced here, so every conversion on
    // it overwrites the last result and writes out the same handle.
    p.result = p.st->result.get();
    // Emptied before the conversion runs, so a conversion that fails after this point leaves no
    // old text to fetch.
    p.result->clear();
    p.result->unicode = unicode;
    *hResult = p.result->handle;
    return TEZ_OK;
}

// Mode 0 reads Simplified, 1 Traditional, 2 Traditional and 3 Simplified; modes 2 and 3 keep the
// script.
Script sourceScriptOfMode(int32_t mode) { return (mode == 1 || mode == 2) ? Script::Traditional : Script::Simplified; }
// Mode 0 writes Traditional, 1 Simplified, 2 Traditional and 3 Simplified.
Script targetScriptOfMode(int32_t mode) { return (mode == 0 || mode == 2) ? Script::Traditional : Script::Simplified; }

// Keeps the text as the 8-bit result, in the code page of the mode's target script.
int32_t storeBytes(Result& result, int32_t mode, std::u16string_view text) {
    const Script to = targetScriptOfMode(mode);
    // Noted so that prepareOther decodes the bytes with the right code page when UTF-16 is
    // fetched.
    result.bytesAreBig5 = to == Script::Traditional;
    // encode8 failing is reported as TEZ_ERR_NOTABLE.
    return encode8(*result.env, to, text, result.bytes) ? TEZ_OK : TEZ_ERR_NOTABLE;
}

}  // namespace

namespace {
// The statement's result text after an entry that makes a UTF-16 result: emptied on failure.
int32_t textResult(Result& result, int32_t rc) {
    // Emptied on failure, so a fetch after a failed conversion reads nothing rather than a partial
    // text.
    if (rc != TEZ_OK) result.text.clear();
    return rc;
}
}  // namespace

TEZC_API int32_t _TezConvertStringUU(int32_t hStmt, const char16_t* text, int32_t len, int32_t mode,
                                     int32_t flag, int32_t* hResult) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        Prepared p;
        if (int32_t rc = prepare(std::move(st), len, text, mode, hResult, true, p); rc != TEZ_OK) return rc;
        // The conversion writes straight into the result's text.
        return textResult(*p.result, runTextOp(*p.st, textOpForMode(mode, flag), inputText(text, len), p.result->text));
    });
}

TEZC_API int32_t _TezConvertStringUD(int32_t hStmt, const char16_t* text, int32_t len, int32_t mode,
                                     int32_t flag, int32_t* hResult) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        Prepared p;
        if (int32_t rc = prepare(std::move(st), len, text, mode, hResult, false, p); rc != TEZ_OK) return rc;
        return bytesResult(*p.result, [&]() -> int32_t {
            const std::u16string_view in = inputText(text, len);
            // The statement's own buffer is reused from call to call; the statement's calls mutex
            // keeps two calls from sharing it.
            std::u16string& converted = p.st->scratchOut;
            std::u16string_view out = in;
            // Modes 2 and 3 change only the encoding here, so the input goes to encoding
            // unchanged.
            if (mode <= 1) {
                if (int32_t rc = runTextOp(*p.st, textOpForMode(mode, flag), in, converted); rc != TEZ_OK) return rc;
                out = converted;
            }
            return storeBytes(*p.result, mode, out);
        });
    });
}

TEZC_API int32_t _TezConvertStringDU(int32_t hStmt, const char* text, int32_t len, int32_t mode,
                                     int32_t flag, int32_t* hResult) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        Prepared p;
        if (int32_t rc = prepare(std::move(st), len, text, mode, hResult, true, p); rc != TEZ_OK) return rc;
        // Decoded into the statement's reused buffer with the code page of the mode's source
        // script.
        std::u16string& decoded = p.st->scratchIn;
        if (!decode8(*p.st->env, sourceScriptOfMode(mode), inputText(text, len), decoded))
            return textResult(*p.result, TEZ_ERR_NOTABLE);
        // Modes 2 and 3 change only the encoding, so the decoded text is the whole result.
        if (mode >= 2) {
            // The decoded text becomes the result; the old result's buffer serves the next call.
            p.result->text.swap(decoded);
            return TEZ_OK;
        }
        return textResult(*p.result, runTextOp(*p.st, textOpForMode(mode, flag), decoded, p.result->text));
    });
}

TEZC_API int32_t _TezConvertStringDD(int32_t hStmt, const char* text, int32_t len, int32_t mode,
                                     int32_t flag, int32_t* hResult) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        Prepared p;
        if (int32_t rc = prepare(std::move(st), len, text, mode, hResult, false, p); rc != TEZ_OK) return rc;
        return bytesResult(*p.result, [&]() -> int32_t {
            std::u16string& decoded = p.st->scratchIn;
            std::u16string& converted = p.st->scratchOut;
            // Failing to decode ends the call before any conversion runs; bytesResult then empties
            // the result.
            if (!decode8(*p.st->env, sourceScriptOfMode(mode), inputText(text, len), decoded)) return TEZ_ERR_NOTABLE;
            // Family::Dbcs selects the 8-bit table of modes, where modes 2 and 3 read the flag the
            // other way round from the UTF-16 entries.
            if (int32_t rc = runTextOp(*p.st, textOpForMode(mode, flag, Family::Dbcs), decoded, converted);
                rc != TEZ_OK)
                return rc;
            return storeBytes(*p.result, mode, converted);
        });
    });
}

// Inside the extern "C" block these helpers take C++ linkage again, as helpers that only this file
// calls.
extern "C++" namespace {

// A result read through either fetch pair: the other form is made on demand.
void prepareOther(Result& r) {
    if (r.otherReady) return;
    // Marked before the work, so the other form is made once per result; a fallback result stays
    // too.
    r.otherReady = true;
    if (r.unicode) {
        // A UTF-16 result is offered as GB18030 bytes; when there is no environment or encoding
        // fails, it falls back to UTF-8.
        if (!r.env || !encode8(*r.env, Script::Simplified, r.text, r.otherBytes)) encodeUtf8(r.text, r.otherBytes);
    } else if (!r.env || !decode8(*r.env, r.bytesAreBig5 ? Script::Traditional : Script::Simplified, r.bytes,
                                  r.otherText)) {
        // The bytes are decoded with the code page they were written in, with UTF-8 as the
        // fallback.
        decodeUtf8(r.bytes, r.otherText);
    }
}

const std::u16string& uniOf(Result& r) {
    if (r.unicode) return r.text;
    prepareOther(r);
    return r.otherText;
}

const std::string& bytesOf(Result& r) {
    if (!r.unicode) return r.bytes;
    prepareOther(r);
    return r.otherBytes;
}

}  // namespace

TEZC_API int32_t _TezGetUniLen(int32_t hResult) {
    return fetching(hResult, [&](Result& r) -> int32_t {
        // Capped at INT32_MAX so that a very long result cannot wrap into a negative value, which
        // would read as an error code.
        return static_cast<int32_t>(std::min<size_t>(uniOf(r).size(), INT32_MAX));
    });
}

TEZC_API int32_t _TezGetUniStr(int32_t hResult, char16_t* buf, int32_t n) {
    return fetching(hResult, [&](Result& r) -> int32_t {
        // n of 0 with a null buffer is allowed and copies nothing.
        if (n < 0 || (n > 0 && !buf)) return TEZ_ERR_ARG;
        const std::u16string& text = uniOf(r);
        // No terminator is written, so the caller reads exactly count units.
        const size_t count = std::min(static_cast<size_t>(n), text.size());
        if (count) std::memcpy(buf, text.data(), count * sizeof(char16_t));
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezGetDBLen(int32_t hResult) {
    return fetching(hResult, [&](Result& r) -> int32_t {
        return static_cast<int32_t>(std::min<size_t>(bytesOf(r).size(), INT32_MAX));
    });
}

TEZC_API int32_t _TezGetDBStr(int32_t hResult, char* buf, int32_t n) {
    return fetching(hResult, [&](Result& r) -> int32_t {
        // buf must hold n + 1 bytes, as the NUL goes after the copied bytes.
        if (n < 0 || !buf) return TEZ_ERR_ARG;
        const std::string& bytes = bytesOf(r);
        // Cut on a character boundary: for the bytes "AB" then C4 E3 and n 3, two bytes are copied
        // and buf[2] becomes NUL.
        const size_t count = dbcsPrefix(bytes, static_cast<size_t>(n));
        std::memcpy(buf, bytes.data(), count);
        buf[count] = '\0';
        return TEZ_OK;
    });
}

// ---- files ----

extern "C++" namespace {

// Runs a file conversion on st and keeps on st the system's reason when it could not read or
// write a file.
template <typename F>
int32_t keepingFileError(Stmt& st, F&& convert) {
    // Reset first so that an error number left by earlier work on this thread is not reported for
    // this conversion.
    threadFileError() = 0;
    const int32_t rc = convert();
    // Kept only for the two codes whose reason the system gives; every other outcome leaves 0.
    st.fileError = rc == TEZ_ERR_OPEN || rc == TEZ_ERR_WRITE ? threadFileError() : 0;
    return rc;
}

// The file conversion of every entry: the arguments checked, the output target made by
// target (false: an argument it cannot take), the lost characters kept only for a
// conversion that ends with 0.
template <typename Target>
int32_t fileConversion(int32_t hStmt, const char* in, int32_t type, int32_t phraseMode, int32_t flag,
                       int32_t options, Target&& target) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        // The handle check comes before lostChars is touched, as a null statement has none.
        if (!st) return TEZ_ERR_HANDLE;
        // What a conversion that does not end with 0 noted is no output's.
        st->lostChars.clear();
        int32_t rc = TEZ_ERR_INTERNAL;
        try {
            rc = keepingFileError(*st, [&]() -> int32_t {
                // Any option bit other than TEZ_FILE_UTF8_TO_TARGET is refused.
                if (type < 0 || type > 15 || phraseMode < 0 || phraseMode > 3 ||
                    (options & ~TEZ_FILE_UTF8_TO_TARGET) != 0)
                    return TEZ_ERR_ARG;
                std::string inPath;
                OutputTarget out;
                // target returns false for an output it cannot take, which is refused as a bad
                // argument.
                if (!nativePath(st->env.get(), in, inPath) || !target(*st, out)) return TEZ_ERR_ARG;
                return convertFile(*st, inPath, out, type, phraseMode, flag, options);
            });
        } catch (...) {
            // Cleared before the exception goes on, so _TezGetLostCharNum reads 0 after a
            // conversion that threw.
            st->lostChars.clear();
            throw;
        }
        if (rc != TEZ_OK) st->lostChars.clear();
        return rc;
    });
}

}  // namespace

TEZC_API int32_t _TezFileConversion(int32_t hStmt, const char* in, const char* out, int32_t type,
                                    int32_t phraseMode, int32_t flag) {
    // Options 0 make this the plain form of _TezFileConversionEx.
    return _TezFileConversionEx(hStmt, in, out, type, phraseMode, flag, 0);
}

TEZC_API int32_t _TezFileConversionEx(int32_t hStmt, const char* in, const char* out, int32_t type,
                                      int32_t phraseMode, int32_t flag, int32_t options) {
    return fileConversion(hStmt, in, type, phraseMode, flag, options, [&](const Stmt& st, OutputTarget& target) {
        // AT_FDCWD takes the output path as given, relative to the current folder; the statement's
        // output mode decides between replacing and making a new file.
        target = OutputTarget{AT_FDCWD, {}, st.outputIsNew};
        return nativePath(st.env.get(), out, target.name);
    });
}

TEZC_API int32_t _TezFileConversionAt(int32_t hStmt, const char* in, int32_t outFolder, const char* outName,
                                      int32_t type, int32_t phraseMode, int32_t flag, int32_t options) {
    return fileConversion(hStmt, in, type, phraseMode, flag, options, [&](const Stmt&, OutputTarget& target) {
        // A negative descriptor or a null name is refused as TEZ_ERR_ARG.
        if (outFolder < 0 || !outName) return false;
        // The name is taken as it is, one name in the folder: no path, no way out of it.
        const std::string name = outName;
        // "." and ".." and any name with '/' would lead outside the one folder entry, so they are
        // refused.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
        // This output is always made as a new file, whatever _TezSetFileOutput set.
        target = OutputTarget{outFolder, name, true};
        return true;
    });
}

TEZC_API int32_t _TezGetLostCharNum(int32_t hStmt, int32_t* count) {
    // Run as a conversion, so it waits until a running conversion on the same statement has ended
    // and reads that one's count.
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        if (!st) return TEZ_ERR_HANDLE;
        if (!count) return TEZ_ERR_ARG;
        *count = static_cast<int32_t>(std::min<uint64_t>(st->lostChars.count, INT32_MAX));
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezGetLostChar(int32_t hStmt, int32_t index, int32_t* codePoint, int32_t* line) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        if (!st) return TEZ_ERR_HANDLE;
        if (!codePoint || !line) return TEZ_ERR_ARG;
        const auto& first = st->lostChars.first;
        // Only the kept characters can be fetched; an index within the count but past them gives
        // TEZ_ERR_INDEX.
        if (index < 0 || static_cast<size_t>(index) >= first.size()) return TEZ_ERR_INDEX;
        *codePoint = static_cast<int32_t>(first[static_cast<size_t>(index)].codePoint);
        *line = static_cast<int32_t>(std::min<uint32_t>(first[static_cast<size_t>(index)].line, INT32_MAX));
        return TEZ_OK;
    });
}

TEZC_API int32_t _ConvertStringForRTFFileEx(int32_t hStmt, const char* in, const char* out, int32_t mode,
                                            int32_t flags) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        if (!st) return TEZ_ERR_HANDLE;
        return keepingFileError(*st, [&]() -> int32_t {
            // mode is checked here; flags go to the RTF conversion unchecked.
            if (mode < 0 || mode > 3) return TEZ_ERR_ARG;
            std::string inPath, outPath;
            // Both paths must be given and convertible, otherwise TEZ_ERR_ARG.
            if (!nativePath(st->env.get(), in, inPath) || !nativePath(st->env.get(), out, outPath))
                return TEZ_ERR_ARG;
            return convertRtfFile(*st, inPath, outPath, mode, flags);
        });
    });
}

TEZC_API int32_t _TezGetFileError(int32_t hStmt, int32_t* error) {
    return converting(hStmt, [&](std::shared_ptr<Stmt> st) -> int32_t {
        if (!st) return TEZ_ERR_HANDLE;
        if (!error) return TEZ_ERR_ARG;
        *error = st->fileError;
        return TEZ_OK;
    });
}

// ---- phrase search and ambiguity detection ----

TEZC_API int32_t _TezPhraseSearch(int32_t hStmt, const char* term, int32_t* hSearch) {
    // Run alone, as it replaces the statement's search handle.
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        if (!term || !hSearch) return TEZ_ERR_ARG;
        std::u16string needle;
        // A term that is not valid GB18030 gives TEZ_ERR_ENCODING, and the old search stays.
        if (!gbToUtf16(st->env.get(), term, needle)) return TEZ_ERR_ENCODING;
        auto s = std::make_shared<Search>();
        s->env = st->env;
        // An empty term finds nothing but still makes a new, empty search.
        if (!needle.empty()) {
            // Only the tables of the list are searched, in list order; the extra table is left
            // out.
            for (int32_t h : st->list) {
                auto p = pctOf(h);
                if (!p) continue;
                for (size_t i = 0; i < p->items.size(); ++i) {
                    const VocabItem& it = p->items[i];
                    if (it.trad.find(needle) != std::u16string::npos ||
                        it.simp.find(needle) != std::u16string::npos)
                        s->hits.push_back(Hit{h, static_cast<int32_t>(i), it.status, it.trad, it.simp});
                }
            }
        }
        // The previous search is removed, so its handle no longer works.
        reg().remove(st->search);
        st->search = reg().add(s);
        *hSearch = st->search;
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezPhraseSearchTotalPhraseNum(int32_t hSearch, int32_t* count) {
    return guarded([&]() -> int32_t {
        auto s = reg().get<Search>(hSearch, Kind::Search);
        if (!s) return TEZ_ERR_HANDLE;
        if (!count) return TEZ_ERR_ARG;
        *count = static_cast<int32_t>(s->hits.size());
        return TEZ_OK;
    });
}

namespace {
int32_t hitOut(const Env* env, const Hit& hit, int32_t* hPct, int32_t* index, int32_t* status, char* trad,
               int32_t* tradLen, char* simp, int32_t* simpLen) {
    // All three out pointers are checked before termsOut writes any buffer.
    if (!hPct || !index || !status) return TEZ_ERR_ARG;
    if (int32_t rc = termsOut(env, hit.trad, hit.simp, trad, tradLen, simp, simpLen); rc != TEZ_OK)
        return rc;
    *hPct = hit.pct;
    *index = hit.index;
    *status = hit.status;
    return TEZ_OK;
}
}  // namespace

TEZC_API int32_t _TezPhraseSearchGetPhrase(int32_t hSearch, int32_t hit, int32_t* hPct, int32_t* index,
                                           int32_t* status, char* trad, int32_t* tradLen, char* simp,
                                           int32_t* simpLen) {
    return guarded([&]() -> int32_t {
        auto s = reg().get<Search>(hSearch, Kind::Search);
        if (!s) return TEZ_ERR_HANDLE;
        if (hit < 0 || hit >= static_cast<int32_t>(s->hits.size())) return TEZ_ERR_INDEX;
        return hitOut(s->env.get(), s->hits[static_cast<size_t>(hit)], hPct, index, status, trad, tradLen, simp, simpLen);
    });
}

TEZC_API int32_t _TezAmbiguousDetect(int32_t hStmt, int32_t direction, int32_t* hAmbiguous) {
    return guarded([&]() -> int32_t {
        auto st = stmtOf(hStmt);
        if (!st) return TEZ_ERR_HANDLE;
        if (!hAmbiguous) return TEZ_ERR_ARG;
        auto a = std::make_shared<Ambiguous>();
        a->env = st->env;
        // Any nonzero direction is treated as Traditional to Simplified, not only -1.
        a->groups = detectGroups(*st, direction != 0);
        // The previous detection's handle is removed, so only the newest one can be read.
        reg().remove(st->ambiguous);
        st->ambiguous = reg().add(a);
        *hAmbiguous = st->ambiguous;
        return TEZ_OK;
    });
}

TEZC_API int32_t _TezAmbiguousTotalSetNum(int32_t hAmbiguous, int32_t* groups) {
    return guarded([&]() -> int32_t {
        auto a = reg().get<Ambiguous>(hAmbiguous, Kind::Ambiguous);
        if (!a) return TEZ_ERR_HANDLE;
        const auto n = static_cast<int32_t>(a->groups.size());
        // The pointer may be null; the count is also the return value.
        if (groups) *groups = n;
        return n;
    });
}

TEZC_API int32_t _TezAmbiguousTotalPhraseNum(int32_t hAmbiguous, int32_t* entries) {
    return guarded([&]() -> int32_t {
        auto a = reg().get<Ambiguous>(hAmbiguous, Kind::Ambiguous);
        if (!a) return TEZ_ERR_HANDLE;
        size_t total = 0;
        // An item that is in a source group and a target group is counted once in each.
        for (const auto& g : a->groups) total += g.size();
        const auto n = static_cast<int32_t>(total);
        if (entries) *entries = n;
        return n;
    });
}

TEZC_API int32_t _TezAmbiguousGetSetItemCount(int32_t hAmbiguous, int32_t group, int32_t* entries) {
    return guarded([&]() -> int32_t {
        auto a = reg().get<Ambiguous>(hAmbiguous, Kind::Ambiguous);
        if (!a) return TEZ_ERR_HANDLE;
        // A group out of range gives TEZ_ERR_INDEX before anything is written.
        if (group < 0 || group >= static_cast<int32_t>(a->groups.size())) return TEZ_ERR_INDEX;
        const auto n = static_cast<int32_t>(a->groups[static_cast<size_t>(group)].size());
        if (entries) *entries = n;
        return n;
    });
}

TEZC_API int32_t _TezAmbiguousGetPhrase(int32_t hAmbiguous, int32_t group, int32_t entry, int32_t* hPct,
                                        int32_t* index, int32_t* status, char* trad, int32_t* tradLen,
                                        char* simp, int32_t* simpLen) {
    return guarded([&]() -> int32_t {
        auto a = reg().get<Ambiguous>(hAmbiguous, Kind::Ambiguous);
        if (!a) return TEZ_ERR_HANDLE;
        if (group < 0 || group >= static_cast<int32_t>(a->groups.size())) return TEZ_ERR_INDEX;
        const auto& g = a->groups[static_cast<size_t>(group)];
        // entry is checked against the size of the chosen group, as groups differ in size.
        if (entry < 0 || entry >= static_cast<int32_t>(g.size())) return TEZ_ERR_INDEX;
        return hitOut(a->env.get(), g[static_cast<size_t>(entry)], hPct, index, status, trad, tradLen, simp, simpLen);
    });
}

}  // extern "C"
