#include "FileStream.h"

#include "ChunkCut.h"
#include "CodePage.h"
#include "FileConvert.h"
#include "FileIo.h"
#include "HtmlScan.h"
#include "Text8.h"
#include "TezC.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cerrno>
#include <cstdint>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tezc {

namespace {

// The part of the converted text that decides whether it looks like HTML.
constexpr size_t kHtmlProbeUnits = 65536;

class InputFile {
public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) noteFileError();
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
            left_ = static_cast<uint64_t>(st.st_size);
            marked_ = markOf(fd_, mark_);
        }
    }
    ~InputFile() { if (fd_ >= 0) ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool ok() const { return fd_ >= 0 && !failed_; }
    bool atEnd() const { return end_; }
    // Whether the file at path still is the file opened, with the size and time it had then:
    // a file rewritten or grown while it was read gives a text that is neither old nor new.
    bool unchanged(const std::string& path) const { return !marked_ || unchangedSince(fd_, path, mark_); }
    // Reads up to n bytes more into buf after the have bytes it holds (buf only grows: what
    // lies after the bytes held means nothing); false on a read error.
    bool readMore(std::string& buf, size_t& have, size_t n) {
        // A small file is not given a whole chunk of buffer (one byte more finds its end);
        // once the bytes expected are read, a file that grows is read on in whole pieces.
        if (left_ != 0) n = static_cast<size_t>(std::min<uint64_t>(n, left_ + 1));
        if (buf.size() < have + n) buf.resize(have + n);
        size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, buf.data() + have + got, n - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                noteFileError();
                failed_ = true;
                break;
            }
            if (r == 0) { end_ = true; break; }
            got += static_cast<size_t>(r);
        }
        left_ -= std::min<uint64_t>(left_, got);
        have += got;
        return !failed_;
    }

private:
    int fd_;
    uint64_t left_ = UINT64_MAX - 1;  // bytes expected (unknown for anything but a file)
    FileMark mark_;
    bool marked_ = false;
    bool end_ = false;
    bool failed_ = false;
};

// The output of a conversion. A file replaced (a target that is not new) is written to a
// temporary file beside it, flushed and put in its place by commit with its owner and mode
// kept; a new output (TEZ_OUTPUT_NEW, or a name in an open folder) is written under its own
// name when direct, else beside it and renamed onto it, without a flush. What is not
// committed is removed. With hold the bytes stay in memory until they exceed kHeldBytes or
// commit needs the file: a small output that is only read back (HTML before its charset is
// known) never becomes a file.
class OutputFile {
public:
    OutputFile(const OutputTarget& target, bool direct, bool hold = false)
        : target_(target), direct_(direct && target.isNew), held_(hold) {
        if (!held_) open();
    }
    ~OutputFile() {
        if (fd_ >= 0) ::close(fd_);
        if (made_) ::unlinkat(target_.folder, written().c_str(), 0);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    bool ok() const { return (held_ || fd_ >= 0) && !failed_; }
    uint64_t size() const { return size_; }
    // Copies bytes [from, to) of another output file into this one.
    void copyFrom(const OutputFile& other, uint64_t from, uint64_t to) {
        if (!other.read(from, to, [this](std::string_view block) {
                write(block);
                return !failed_;
            }))
            failed_ = true;
    }
    // Gives the bytes [from, to) written so far to f, block by block, while f returns true;
    // false when they could not be read or f stopped.
    template <typename F>
    bool read(uint64_t from, uint64_t to, F&& f) const {
        if (from >= to) return true;
        if (held_)
            return to <= memory_.size() &&
                   f(std::string_view(memory_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        std::string block;
        while (from < to) {
            block.resize(static_cast<size_t>(std::min<uint64_t>(to - from, 1 << 20)));
            const ssize_t r = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(from));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) noteFileError();
            if (r <= 0 || !f(std::string_view(block.data(), static_cast<size_t>(r)))) return false;
            from += static_cast<uint64_t>(r);
        }
        return true;
    }
    void write(std::string_view data) {
        size_ += data.size();
        if (held_) {
            memory_.append(data);
            if (memory_.size() > kHeldBytes) release();
            return;
        }
        if (!failed_ && !writeAll(fd_, data)) failed_ = true;
        startWriteback();
    }
    bool commit() {
        if (held_) release();
        if (!ok()) return false;
        const int fd = fd_;
        fd_ = -1;
        int error = 0;
        if (!target_.isNew) {
            error = file_placement::replaceFile(target_.folder, tmp_.c_str(), target_.name.c_str(), fd, newFileMode(), true);
        } else {
            error = file_placement::takeOverAttributes(fd, nullptr, newFileMode());
            if (const int closing = file_placement::flushAndClose(fd, false); !error) error = closing;
            if (!error && !direct_)
                error = file_placement::placeNew(target_.folder, tmp_.c_str(), target_.folder, target_.name.c_str());
        }
        if (error) {
            threadFileError() = error;
            return false;
        }
        made_ = false;
        return true;
    }

private:
    static constexpr size_t kHeldBytes = size_t(1) << 20;

    const std::string& written() const { return direct_ ? target_.name : tmp_; }
    void open() {
        if (direct_) {
            fd_ = file_placement::createNew(target_.folder, target_.name.c_str());
        } else {
            const std::string prefix =
                target_.folder == AT_FDCWD ? joinPath(folderOf(target_.name), ".tezc-") : std::string(".tezc-");
            fd_ = file_placement::createTemporary(target_.folder, prefix, tmp_);
        }
        made_ = fd_ >= 0;
        if (!made_) {
            threadFileError() = -fd_;
            fd_ = -1;
            failed_ = true;
        }
    }
    // Makes the file and writes the held bytes into it.
    void release() {
        held_ = false;
        open();
        if (fd_ < 0) {
            failed_ = true;
            return;
        }
        std::string bytes;
        bytes.swap(memory_);
        size_ -= bytes.size();
        write(bytes);
    }
    // Starts writing what is written so far to the disk while the conversion goes on, so
    // that the fsync of commit waits for the last part only.
    void startWriteback() {
#if defined(__linux__)
        constexpr uint64_t kStep = uint64_t(1) << 20;
        if (failed_ || size_ - flushed_ < kStep) return;
        ::sync_file_range(fd_, static_cast<off_t>(flushed_), static_cast<off_t>(size_ - flushed_), SYNC_FILE_RANGE_WRITE);
        flushed_ = size_;
#endif
    }

    const OutputTarget& target_;
    std::string tmp_;
    uint64_t flushed_ = 0;
    int fd_ = -1;
    const bool direct_;
    bool held_ = false;
    bool made_ = false;
    std::string memory_;
    bool failed_ = false;
    uint64_t size_ = 0;
};

enum class Enc { Dbcs, Utf8, Utf16 };

// The buffers a file's chunks go through, kept for the next file the thread converts:
// fresh memory for every file would cost its page faults and its clearing again. Each
// buffer only grows during a conversion; what it holds is counted apart.
struct ChunkBuffers {
    std::string read;          // bytes read and not yet decoded
    std::u16string text;       // units decoded and not yet converted
    std::u16string converted;  // the converted units of a chunk
    std::string encoded;       // the bytes of a chunk's converted units

    // Gives back what a conversion with no place to cut for long made large.
    void releaseAbove(size_t bytes) {
        if (read.capacity() > bytes) std::string().swap(read);
        if (text.capacity() * 2 > bytes) std::u16string().swap(text);
        if (converted.capacity() * 2 > bytes) std::u16string().swap(converted);
        if (encoded.capacity() > bytes) std::string().swap(encoded);
    }
};

// This thread's chunk buffers, lent to one conversion at a time.
class ChunkBuffersLease {
public:
    explicit ChunkBuffersLease(size_t chunk) : limit_(8 * chunk + (size_t(1) << 20)) {}
    ~ChunkBuffersLease() { buffers().releaseAbove(limit_); }
    ChunkBuffersLease(const ChunkBuffersLease&) = delete;
    ChunkBuffersLease& operator=(const ChunkBuffersLease&) = delete;
    ChunkBuffers& get() { return buffers(); }

private:
    static ChunkBuffers& buffers() {
        thread_local ChunkBuffers kept;
        return kept;
    }
    size_t limit_;
};

// Drops the first k of the have bytes at the front of buf.
void dropFront(std::string& buf, size_t& have, size_t k) {
    if (k == 0) return;
    std::memmove(buf.data(), buf.data() + k, have - k);
    have -= k;
}

struct InputEncoding {
    Enc enc = Enc::Dbcs;
    bool utf8Bom = false;
    bool bigEndian = false;  // UTF-16 input
    size_t skip = 0;         // byte-order mark length
};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// First pass over an 8-bit input: a UTF-8 byte-order mark, or valid UTF-8 with non-ASCII bytes,
// makes it UTF-8; otherwise it is the script's 8-bit code page. scratch is a buffer to read into.
bool detect8(const std::string& path, size_t chunk, std::string& scratch, InputEncoding& found) {
    InputFile file(path);
    if (!file.ok()) return false;
    std::string& buf = scratch;
    size_t have = 0;
    bool first = true, nonAscii = false, valid = true;
    while (!file.atEnd()) {
        if (!file.readMore(buf, have, chunk)) return false;
        if (first && have < 3 && !file.atEnd()) continue;
        if (first) {
            first = false;
            if (std::string_view(buf.data(), have).substr(0, 3) == "\xEF\xBB\xBF") {
                found.enc = Enc::Utf8;
                found.utf8Bom = true;
                found.skip = 3;
                return true;
            }
        }
        // Check up to the start of the last sequence, which may go on in the next block.
        size_t cut = have;
        if (!file.atEnd()) {
            size_t back = 0;
            while (back < 4 && back < have && isContinuation(static_cast<unsigned char>(buf[have - 1 - back])))
                ++back;
            if (back < 4 && back < have) cut = have - 1 - back;
        }
        const std::string_view part(buf.data(), cut);
        if (!nonAscii) nonAscii = hasNonAscii(part);
        if (valid) valid = isValidUtf8(part);
        if (!valid) break;
        dropFront(buf, have, cut);
    }
    found.enc = nonAscii && valid ? Enc::Utf8 : Enc::Dbcs;
    return true;
}

InputEncoding wideEncoding(std::string_view head) {
    InputEncoding e;
    e.enc = Enc::Utf16;
    if (head.size() >= 2) {
        const auto a = static_cast<unsigned char>(head[0]), b = static_cast<unsigned char>(head[1]);
        if (a == 0xFF && b == 0xFE) e.skip = 2;
        else if (a == 0xFE && b == 0xFF) { e.bigEndian = true; e.skip = 2; }
    }
    return e;
}

// The charset declarations of HTML output, part by part, with the result of setHtmlCharset
// on the whole text: the first declaration's value (and an XML declaration's) is left as a
// gap in the output, later declarations are dropped, and the places where a declaration
// would be inserted are noted; finish() fills the gaps once the whole text (and so the
// charset name) is known. The same reading of the HTML (HtmlScan) finds the places as for
// the whole text; the text it has not settled yet waits for the next part.
class HtmlCharsetStream {
public:
    using Encode = std::function<bool(std::u16string_view, std::string&)>;
    HtmlCharsetStream(OutputFile& out, Encode encode, bool insert) : out_(out), encode_(std::move(encode)), insert_(insert) {}

    bool feed(std::u16string_view converted, bool last) {
        pending_ += converted;
        std::vector<HtmlPlace> places;
        const size_t settled = scan_.feed(pending_, base_, last, places);
        // The scan may settle the text between the two halves of a character (inside a
        // comment it keeps only the last two units back): the high half waits with the low
        // one, which is encoded with it.
        size_t cut = settled - base_;
        if (!last && cut > 0 && isHighSurrogate(pending_[cut - 1])) --cut;
        std::vector<Edit> edits;
        if (!started_) {
            started_ = true;
            edits.push_back({0, 0, Gap::Start});
        }
        for (const HtmlPlace& p : places) {
            const size_t at = p.at - base_, end = p.end - base_;
            switch (p.kind) {
            case HtmlPlace::XmlEncoding: edits.push_back({at, end, Gap::Xml}); break;
            case HtmlPlace::MetaCharset: declared_ = true; edits.push_back({at, end, Gap::Meta}); break;
            case HtmlPlace::ExtraMeta: edits.push_back({at, end, Gap::Count}); break;
            case HtmlPlace::AfterDoctype: doctype_ = true; edits.push_back({at, at, Gap::Doctype}); break;
            case HtmlPlace::AfterHead: head_ = Found; edits.push_back({at, at, Gap::Head}); break;
            case HtmlPlace::AfterHtml: html_ = Found; edits.push_back({at, at, Gap::Html}); break;
            }
        }
        if (!write(std::u16string_view(pending_).substr(0, cut), edits)) return false;
        pending_.erase(0, cut);
        base_ += cut;
        return true;
    }

    // Fills the gaps with the charset name and writes the result into final.
    bool finish(const std::string& charset, OutputFile& final, bool& spliced) {
        const std::u16string name(charset.begin(), charset.end());
        const std::u16string meta = u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + u"\">";
        std::vector<std::pair<uint64_t, std::u16string>> fills;
        if (gaps_[int(Gap::Xml)].known) fills.push_back({gaps_[int(Gap::Xml)].at, name});
        if (declared_) {
            fills.push_back({gaps_[int(Gap::Meta)].at, name});
        } else if (insert_) {
            std::u16string probe = probe_;
            if (gaps_[int(Gap::Xml)].known) probe.insert(probeXmlAt_, name);
            if (looksLikeHtml(std::u16string_view(probe).substr(0, std::min<size_t>(probe.size(), kHtmlProbeUnits)))) {
                if (head_ == Found) fills.push_back({gaps_[int(Gap::Head)].at, meta});
                else if (html_ == Found) fills.push_back({gaps_[int(Gap::Html)].at, u"<head>" + meta + u"</head>"});
                else if (doctype_) fills.push_back({gaps_[int(Gap::Doctype)].at, meta});
                else fills.push_back({gaps_[int(Gap::Start)].at, meta});
            }
        }
        spliced = !fills.empty();
        if (!spliced) return true;
        std::sort(fills.begin(), fills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        uint64_t from = 0;
        std::string bytes;
        for (const auto& [at, fill] : fills) {
            final.copyFrom(out_, from, at);
            if (!encode_(fill, bytes)) return false;
            final.write(bytes);
            from = at;
        }
        final.copyFrom(out_, from, out_.size());
        return final.ok();
    }

private:
    enum class Gap { Start, Doctype, Xml, Meta, Head, Html, Count };
    enum TagState { Searching, Found };
    struct Edit {
        size_t at;   // unit index in the part
        size_t end;  // with at: the units [at, end) are left out
        Gap gap;     // Count: only left out
    };
    struct GapAt {
        bool known = false;
        uint64_t at = 0;  // byte offset in the output
    };

    bool write(std::u16string_view text, std::vector<Edit>& edits) {
        std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
        size_t from = 0;
        std::string bytes;
        std::u16string kept;
        for (const Edit& e : edits) {
            if (e.at > from) {
                if (!emit(text.substr(from, e.at - from), bytes, kept)) return false;
                from = e.at;
            }
            if (e.gap != Gap::Count) {
                gaps_[int(e.gap)] = {true, out_.size()};
                if (e.gap == Gap::Xml) probeXmlAt_ = probe_.size() + kept.size();
            }
            if (e.end > from) from = e.end;
        }
        if (!emit(text.substr(from), bytes, kept)) return false;
        if (probe_.size() < kHtmlProbeUnits + 64) probe_ += kept.substr(0, kHtmlProbeUnits + 64);
        return true;
    }

    bool emit(std::u16string_view part, std::string& bytes, std::u16string& kept) {
        if (part.empty()) return true;
        if (!encode_(part, bytes)) return false;
        out_.write(bytes);
        if (probe_.size() + kept.size() < kHtmlProbeUnits + 64) kept += part;
        return true;
    }

    OutputFile& out_;
    Encode encode_;
    bool insert_;
    std::u16string pending_;
    std::u16string probe_;
    size_t probeXmlAt_ = 0;
    HtmlScan scan_;
    size_t base_ = 0;  // the offset of pending_ in the whole text
    bool started_ = false;
    bool declared_ = false;
    bool doctype_ = false;
    TagState head_ = Searching;
    TagState html_ = Searching;
    GapAt gaps_[int(Gap::Count)];
};

}  // namespace

size_t unitsInto(std::string_view bytes, bool big, std::u16string& out, size_t at) {
    const size_t n = bytes.size() / 2;
    if (out.size() < at + n) out.resize(at + n);
    char16_t* w = out.data() + at;
    if (n != 0 && !big && std::endian::native == std::endian::little) {
        std::memcpy(w, bytes.data(), n * 2);
        return at + n;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i + (big ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + (big ? 0 : 1)]);
        w[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return at + n;
}

void decodeUnits(std::string_view bytes, bool big, std::u16string& out) {
    out.resize(unitsInto(bytes, big, out, 0));
}

void encodeUnits(std::u16string_view text, std::string& out) {
    out.resize(text.size() * 2);
    if (text.empty()) return;
    if (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), text.data(), text.size() * 2);
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
}

size_t fileChunkBytes() {
    if (const char* v = std::getenv("TEZC_FILE_CHUNK_BYTES")) {
        const long n = std::strtol(v, nullptr, 10);
        if (n > 0) return static_cast<size_t>(n);
    }
    return size_t(256) << 10;
}

namespace {

// One file's conversion, chunk by chunk: bytes are read, decoded, cut where the text may be
// cut, converted, encoded and written; the output replaces the file at the end.
class StreamConversion {
public:
    StreamConversion(Stmt& st, const std::string& in, const OutputTarget& out, const StreamPlan& plan,
                     ChunkBuffers& buffers, size_t chunk)
        : st_(st), in_(in), out_(out), plan_(plan), chunk_(chunk), buffers_(buffers), file_(in),
          how_(plan.html ? Unmappable::HtmlReference : Unmappable::Question), gb_(st.env->gb()) {}

    StreamOutcome run(int32_t& rc) {
        rc = TEZ_ERR_OPEN;
        if (!file_.ok() || !findEncoding()) return StreamOutcome::Finished;
        outEnc_ = plan_.toWide ? Enc::Utf16 : (enc_.enc == Enc::Utf8 && !plan_.utf8ToTarget ? Enc::Utf8 : Enc::Dbcs);
        gbOut_ = outEnc_ == Enc::Dbcs && plan_.op.to == Script::Simplified;
        fitsGb_ = gbOut_ && gb_.encode;
        // HTML output may be written a second time under the output's name (see finishHtml).
        output_ = std::make_unique<OutputFile>(out_, !plan_.html, plan_.html);
        if (!output_->ok()) {
            rc = TEZ_ERR_WRITE;
            return StreamOutcome::Finished;
        }
        if (plan_.html) {
            emit(std::u16string_view());
            html_ = std::make_unique<HtmlCharsetStream>(
                *output_, [this](std::u16string_view part, std::string& bytes) { return encode(part, bytes); },
                plan_.insertTag);
            probing_ = false;
        }
        bool isHtml = false;
        if (!convertChunks(rc, isHtml)) return isHtml ? StreamOutcome::LooksLikeHtml : StreamOutcome::Finished;
        if (!wroteStart_ && !emit(std::u16string_view())) {
            rc = TEZ_ERR_NOTABLE;
            return StreamOutcome::Finished;
        }
        bool done = false;
        if (html_ && !finishHtml(rc, done)) return StreamOutcome::Finished;
        st_.lostChars.findLines([this](uint64_t from, uint64_t to, LineEnds& ends) {
            return output_->read(from, to, [&](std::string_view block) {
                ends.feed(block);
                return true;
            });
        });
        if (!done) rc = commit(*output_);
        return StreamOutcome::Finished;
    }

private:
    // The input's encoding: a UTF-16 input's byte order (its first two bytes are read), an
    // 8-bit input's UTF-8 or code page (from a first pass over it).
    bool findEncoding() {
        std::string& buf = buffers_.read;
        if (!plan_.fromWide) return detect8(in_, chunk_, buf, enc_);
        while (have_ < 2 && !file_.atEnd())
            if (!file_.readMore(buf, have_, 2 - have_)) return false;
        enc_ = wideEncoding(std::string_view(buf.data(), have_));
        return true;
    }

    // Reads, decodes, converts and writes chunk after chunk to the end of the input. False
    // with rc set when a step failed, or with isHtml set when the converted text turned out to
    // be HTML.
    bool convertChunks(int32_t& rc, bool& isHtml) {
        std::string& buf = buffers_.read;
        bool skipped = false;
        for (;;) {
            if (!file_.atEnd() && !file_.readMore(buf, have_, chunk_)) return false;
            // The byte-order mark is left out once its bytes are read.
            if (!skipped && (have_ >= enc_.skip || file_.atEnd())) {
                dropFront(buf, have_, std::min(enc_.skip, have_));
                skipped = true;
            }
            if (!skipped) continue;
            const bool eof = file_.atEnd();
            if (!decodeRead(eof)) {
                rc = TEZ_ERR_NOTABLE;
                return false;
            }
            const bool last = eof && have_ == 0;
            const std::u16string_view decoded(buffers_.text.data(), pending_);
            int32_t cutRc = TEZ_OK;
            const size_t cut = last ? pending_ : chunkCut(st_, plan_.op, decoded, cutRc);
            if (cutRc != TEZ_OK) {
                rc = cutRc;
                return false;
            }
            if (cut == 0 && !last) continue;  // no place to cut yet: read on
            if (const int32_t r = runTextOp(st_, plan_.op, decoded.substr(0, cut), buffers_.converted); r != TEZ_OK) {
                rc = r;
                return false;
            }
            // The units after the cut wait for the next chunk.
            std::u16string& text = buffers_.text;
            std::memmove(text.data(), text.data() + cut, (pending_ - cut) * sizeof(char16_t));
            pending_ -= cut;
            if (!writeConverted(last, rc, isHtml)) return false;
            if (last) return true;
        }
    }

    // Decodes the bytes read into the units waiting for conversion; a character the read cut
    // off waits for the next read. False when the code page's table is missing.
    bool decodeRead(bool eof) {
        std::string& buf = buffers_.read;
        std::u16string& text = buffers_.text;
        const std::string_view bytes(buf.data(), have_);
        size_t used = 0;
        if (enc_.enc == Enc::Utf16) {
            // An odd byte left at the end of UTF-16 input is dropped, as in the whole conversion.
            used = eof ? have_ : have_ & ~size_t(1);
            pending_ = unitsInto(bytes.substr(0, used & ~size_t(1)), enc_.bigEndian, text, pending_);
        } else if (enc_.enc == Enc::Utf8) {
            pending_ = decodeUtf8Into(bytes, text, pending_, eof, used);
        } else if (!decode8Into(*st_.env, plan_.op.from, bytes, text, pending_, eof, used, pending_)) {
            return false;
        }
        dropFront(buf, have_, used);
        return true;
    }

    // Writes the chunk just converted: through the HTML charset stream, or held back while the
    // start of the text may still turn out to be HTML, or straight on. False when it could not
    // be encoded (rc set) or when the text turned out to be HTML (isHtml set).
    bool writeConverted(bool last, int32_t& rc, bool& isHtml) {
        const std::u16string& converted = buffers_.converted;
        bool written = true;
        if (html_) {
            if (fitsGb_) fitsGb_ = fitsGbTwoByte(gb_.encode, converted);
            written = html_->feed(converted, last);
        } else if (!probing_) {
            written = emit(converted);
        } else {
            // The start of the converted text decides whether it is HTML; it is held back
            // until enough of it is known (and copied only when one part is too short).
            const bool direct = probe_.empty() && (converted.size() >= kHtmlProbeUnits || last);
            if (!direct) probe_ += converted;
            const std::u16string& start = direct ? converted : probe_;
            if (start.size() < kHtmlProbeUnits && !last) return true;
            if (looksLikeHtml(start)) {
                isHtml = true;
                return false;
            }
            probing_ = false;
            written = emit(start);
            std::u16string().swap(probe_);
        }
        if (!written) rc = TEZ_ERR_NOTABLE;
        return written;
    }

    // Fills the HTML charset declarations in and, where it wrote them, commits the output
    // with them (done). False with rc set when that failed.
    bool finishHtml(int32_t& rc, bool& done) {
        const std::string charset = outEnc_ == Enc::Utf16 ? "utf-16"
                                  : outEnc_ == Enc::Utf8  ? "utf-8"
                                  : !gbOut_               ? "big5"
                                  : fitsGb_               ? "gb2312"
                                                          : "gb18030";
        OutputFile final(out_, true);
        bool spliced = false;
        if (!final.ok() || !html_->finish(charset, final, spliced)) {
            rc = TEZ_ERR_WRITE;
            return false;
        }
        if (spliced) {
            rc = commit(final);
            done = true;
        }
        return true;
    }

    // Puts the output in place, unless the input changed while it was read.
    int32_t commit(OutputFile& output) {
        if (!file_.unchanged(in_)) return TEZ_ERR_CHANGED;
        return output.commit() ? TEZ_OK : TEZ_ERR_WRITE;
    }

    // Encodes a part of the converted text (unmappable characters as "?" in plain text, as
    // character references in HTML).
    bool encode(std::u16string_view part, std::string& bytes) {
        bytes.clear();
        switch (outEnc_) {
        case Enc::Utf16: encodeUnits(part, bytes); return true;
        case Enc::Utf8: encodeUtf8(part, bytes); return true;
        case Enc::Dbcs: return encode8(*st_.env, plan_.op.to, part, bytes, how_);
        }
        return false;
    }

    // Writes a part of the converted text, after the output's byte-order mark when it is the
    // first. (Encoded into the chunk buffer that only grows.)
    bool emit(std::u16string_view part) {
        if (!wroteStart_) {
            wroteStart_ = true;
            if (outEnc_ == Enc::Utf16) output_->write("\xFF\xFE");
            else if (outEnc_ == Enc::Utf8 && enc_.utf8Bom) output_->write("\xEF\xBB\xBF");
        }
        std::string& encoded = buffers_.encoded;
        if (outEnc_ != Enc::Dbcs) {
            if (!encode(part, encoded)) return false;
            output_->write(encoded);
            return true;
        }
        size_t end = 0;
        st_.lostChars.base = output_->size();
        if (!encode8Into(*st_.env, plan_.op.to, part, encoded, how_, end, &st_.lostChars)) return false;
        output_->write(std::string_view(encoded.data(), end));
        return true;
    }

    Stmt& st_;
    const std::string& in_;
    const OutputTarget& out_;
    const StreamPlan& plan_;
    const size_t chunk_;
    ChunkBuffers& buffers_;
    InputFile file_;
    InputEncoding enc_;
    Enc outEnc_ = Enc::Dbcs;
    const Unmappable how_;
    // HTML: the charset is "gb2312" only when the whole Simplified 8-bit text fits it.
    const GbTables gb_;
    bool gbOut_ = false;
    bool fitsGb_ = false;
    std::unique_ptr<OutputFile> output_;
    std::unique_ptr<HtmlCharsetStream> html_;
    // Converted text held back until enough of it shows that it is not HTML.
    std::u16string probe_;
    bool probing_ = true;
    bool wroteStart_ = false;
    // Bytes read and not yet decoded (a character the read cut off): buffers_.read[0..have_);
    // units decoded and not yet converted (after the last place the text may be cut):
    // buffers_.text[0..pending_).
    size_t have_ = 0;
    size_t pending_ = 0;
};

}  // namespace

bool writeOutput(const OutputTarget& target, std::string_view data) {
    OutputFile file(target, true);
    file.write(data);
    return file.commit();
}

StreamOutcome streamConvertFile(Stmt& st, const std::string& in, const OutputTarget& out, const StreamPlan& plan,
                                int32_t& rc) {
    const size_t chunk = fileChunkBytes();
    ChunkBuffersLease lease(chunk);
    return StreamConversion(st, in, out, plan, lease.get(), chunk).run(rc);
}

}  // namespace tezc
