/*
 * Converts a file between scripts and encodings chosen by a type index, and rewrites or inserts
 * the charset declarations of HTML. convertFile reads kTypes[type] and by default streams the file
 * through convertInChunks; when the TEZC_FILE_WHOLE environment variable is set, convertWhole
 * reads the whole file instead. That path decodes the bytes (by BOM, by UTF-8 validity, or through
 * the source script's code page), runs the TextOp, declares the output charset when the text is
 * HTML, and encodes. setHtmlCharset edits the places HtmlScan reports, working from the back of
 * the text.
 */
#include "FileConvert.h"

#include "FileStream.h"
#include "HtmlScan.h"
#include "Text8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tezc {

// Only ASCII capitals are lowered, so a needle matches only if it is itself lowercase ASCII.
static char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Case-insensitive search of an ASCII needle.
size_t findNoCase(std::u16string_view hay, std::string_view needle, size_t from) {
    // An empty needle finds nothing (npos).
    if (needle.empty() || hay.size() < needle.size()) return std::u16string_view::npos;
    // Example: hay "xCHARSET", needle "charset", from 0: i=0 fails at k=0, then i=1 matches all
    // seven units and 1 is returned.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(hay[i + k]) == static_cast<char16_t>(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::u16string_view::npos;
}

// The value span after "charset" (or "encoding") inside [from, to): returns false if none.
bool findDeclValue(std::u16string_view text, size_t from, size_t to, std::string_view key,
                   size_t& vStart, size_t& vEnd) {
    // Cutting the text at to keeps the whole key before to; the key may sit anywhere after from,
    // not only as an attribute name.
    size_t pos = findNoCase(text.substr(0, to), key, from);
    if (pos == std::u16string_view::npos) return false;
    size_t i = pos + key.size();
    while (i < to && (text[i] == u' ' || text[i] == u'\t')) ++i;
    // Only spaces and tabs may stand between the key and '='; anything else rejects this
    // occurrence, and no later one is tried.
    if (i >= to || text[i] != u'=') return false;
    ++i;
    while (i < to && (text[i] == u' ' || text[i] == u'\t')) ++i;
    if (i < to && (text[i] == u'"' || text[i] == u'\'')) {
        // charset="x" (a quote of its own) or content="...; charset=x"
        const char16_t q = text[i];
        const size_t close = text.find(q, i + 1);
        if (key == "charset" && (close == std::u16string_view::npos || close > to)) return false;
        // Quoted value: for charset="big5", vStart is just after the opening quote and vEnd is at
        // the closing one.
        vStart = i + 1;
        vEnd = close;
        // Inside content="...; charset=x" the quote ends the whole attribute.
        return vEnd != std::u16string_view::npos && vEnd <= to;
    }
    vStart = i;
    vEnd = i;
    // An unquoted value ends at a quote, space, ';', '>' or '/'. Example: in content="text/html;
    // charset=big5", the value after charset= is big5, ending at the closing quote.
    while (vEnd < to && text[vEnd] != u'"' && text[vEnd] != u'\'' && text[vEnd] != u' ' &&
           text[vEnd] != u';' && text[vEnd] != u'>' && text[vEnd] != u'/')
        ++vEnd;
    // An empty value such as "charset=;" counts as none.
    return vEnd > vStart;
}

namespace {

// Source and target script; fromWide/toWide mean the bytes are UTF-16, otherwise they are UTF-8 or
// the script's code page.
struct FileType {
    Script from;
    bool fromWide;
    Script to;
    bool toWide;
};

constexpr Script T = Script::Traditional;
constexpr Script S = Script::Simplified;

// Indexed by the caller's type, which must be 0..15.
const FileType kTypes[16] = {
    {T, false, S, false}, {T, false, T, false}, {S, false, S, false}, {S, false, T, false},
    {T, true, S, true},   {T, true, T, true},   {S, true, T, true},   {S, true, S, true},
    {T, false, S, true},  {S, false, T, true},  {T, false, T, true},  {S, false, S, true},
    {T, true, T, false},  {S, true, S, false},  {T, true, S, false},  {S, true, T, false},
};

enum class Enc { Dbcs, Utf8, Utf16 };

// FF FE is dropped; FE FF is dropped and switches to big-endian; without a mark the units are read
// as little-endian.
void decodeUtf16(std::string_view bytes, std::u16string& out) {
    bool big = false;
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
        if (a == 0xFF && b == 0xFE) bytes.remove_prefix(2);
        else if (a == 0xFE && b == 0xFF) { big = true; bytes.remove_prefix(2); }
    }
    decodeUnits(bytes, big, out);
}

void encodeUtf16(std::u16string_view text, std::string& out) {
    encodeUnits(text, out);
    // Every UTF-16 output starts with FF FE.
    out.insert(0, "\xFF\xFE", 2);
}

// The extension is what follows the last dot unless a '/' comes after it: "a.b/page" has none,
// while "Index.HTM" gives "htm" and counts.
bool hasHtmlExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const kHtml[] = {"htm", "html", "shtml", "shtm", "xhtml", "stm", "asp",
                                        "aspx", "php", "jsp", "hta", "htt"};
    for (const char* e : kHtml)
        if (ext == e) return true;
    return false;
}

// Widens each byte to one unit; meant for ASCII names.
std::u16string ascii16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Across scripts only phraseMode 1 adds vocabulary. Within one script, 0 gives none, 1 full, 2
// toward traditional and any other value toward simplified; for example, 3 with T to T gives
// TowardSimp.
TextOp textOpFor(const FileType& ft, int32_t phraseMode) {
    TextOp op;
    op.from = ft.from;
    op.to = ft.to;
    if (ft.from != ft.to) op.vocab = phraseMode == 1 ? TextOp::Full : TextOp::None;
    else op.vocab = phraseMode == 0 ? TextOp::None
                  : phraseMode == 1 ? TextOp::Full
                  : phraseMode == 2 ? TextOp::TowardTrad : TextOp::TowardSimp;
    return op;
}

}  // namespace

bool looksLikeHtml(std::u16string_view text) {
    // Only the first 65536 units are examined.
    const std::u16string_view head = text.substr(0, std::min<size_t>(text.size(), 65536));
    // Every tag starts with "<": one pass over the places of "<" finds whichever comes first.
    static constexpr std::string_view kTags[] = {"<html", "<head", "<body", "<!doctype html", "<meta"};
    for (size_t at = head.find(u'<'); at != std::u16string_view::npos; at = head.find(u'<', at + 1)) {
        const std::u16string_view rest = head.substr(at);
        // Each tag is compared without case as a prefix of the text at a '<', so "<HTML>" matches,
        // and so does "<header", since it begins with "<head".
        for (std::string_view tag : kTags)
            if (rest.size() >= tag.size() && findNoCase(rest.substr(0, tag.size()), tag) == 0) return true;
    }
    return false;
}

// Returns whether the document ends with a charset declaration: an existing meta that was
// replaced, or one that was inserted.
bool setHtmlCharset(std::u16string& html, const std::string& charset, bool insert) {
    const std::u16string name = ascii16(charset);
    HtmlScan scan;
    std::vector<HtmlPlace> places;
    // The scan reports typed places, each as offsets [at, end) into html.
    scan.feed(html, 0, true, places);
    bool declared = false;
    size_t head = std::u16string::npos, htmlTag = std::u16string::npos, doctype = std::u16string::npos;
    for (const HtmlPlace& p : places) {
        if (p.kind == HtmlPlace::MetaCharset) declared = true;
        else if (p.kind == HtmlPlace::AfterHead) head = p.at;
        else if (p.kind == HtmlPlace::AfterHtml) htmlTag = p.at;
        else if (p.kind == HtmlPlace::AfterDoctype) doctype = p.at;
    }
    // Replacements and removals, from the back so that the offsets before them hold.
    const auto apply = [&](std::u16string& text, bool onlyXml) {
        for (auto it = places.rbegin(); it != places.rend(); ++it) {
            if (it->kind == HtmlPlace::XmlEncoding || (!onlyXml && it->kind == HtmlPlace::MetaCharset))
                text.replace(it->at, it->end - it->at, name);
            else if (!onlyXml && it->kind == HtmlPlace::ExtraMeta)
                text.erase(it->at, it->end - it->at);
        }
    };
    // With a meta charset present, or without insertion wanted, every value is replaced and extra
    // metas are erased; the result only says whether a meta existed.
    if (declared || !insert) {
        apply(html, false);
        return declared;
    }
    // No meta to replace here, so only XML encoding values change.
    apply(html, true);
    // Text without any of the looked-for tags gets no meta and reports false, even though an XML
    // encoding may already have been rewritten.
    if (!looksLikeHtml(html)) return false;
    const std::u16string meta =
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + u"\">";
    // The meta goes after <head> if there is one, else after <html>, else after the doctype, else
    // at the start.
    size_t at = head != std::u16string::npos ? head : htmlTag != std::u16string::npos ? htmlTag
              : doctype != std::u16string::npos ? doctype : 0;
    // Offsets after the XML declaration moved with its new encoding value.
    for (const HtmlPlace& p : places)
        if (p.kind == HtmlPlace::XmlEncoding && at >= p.end) at = at + name.size() - (p.end - p.at);
    // A document with <html> but no <head> gets the meta wrapped in a head element of its own.
    html.insert(at, head == std::u16string::npos && htmlTag != std::u16string::npos ? u"<head>" + meta + u"</head>" : meta);
    return true;
}

namespace {

int32_t convertInChunks(Stmt& st, const std::string& in, const OutputTarget& out, const FileType& ft,
                        int32_t phraseMode, int32_t flag, int32_t options, bool html) {
    StreamPlan plan{ft.fromWide, ft.toWide, textOpFor(ft, phraseMode), html, flag == -1,
                    (options & TEZ_FILE_UTF8_TO_TARGET) != 0};
    int32_t rc = TEZ_OK;
    // Any outcome but Finished means the conversion is run again as HTML; the lost characters of
    // the first run are dropped, so only the second run's are reported.
    if (streamConvertFile(st, in, out, plan, rc) == StreamOutcome::Finished) return rc;
    // HTML keeps every character (as a reference where the code page has none).
    st.lostChars.clear();
    plan.html = true;
    streamConvertFile(st, in, out, plan, rc);
    return rc;
}

// The conversion of the file at once (TEZC_FILE_WHOLE set: tests compare the chunks with it).
int32_t convertWhole(Stmt& st, const std::string& in, const OutputTarget& out, const FileType& ft,
                     int32_t phraseMode, int32_t flag, int32_t options) {
    std::string bytes;
    // The whole file is held in memory.
    if (!readFile(in, bytes)) return TEZ_ERR_OPEN;

    // Decode the input.
    std::u16string text;
    Enc enc = Enc::Dbcs;
    bool utf8Bom = false;
    if (ft.fromWide) {
        enc = Enc::Utf16;
        decodeUtf16(bytes, text);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        enc = Enc::Utf8;
        utf8Bom = true;
        decodeUtf8(std::string_view(bytes).substr(3), text);
    } else if (hasNonAscii(bytes) && isValidUtf8(bytes)) {
        enc = Enc::Utf8;
        decodeUtf8(bytes, text);
    } else if (!decode8(*st.env, ft.from, bytes, text)) {
        return TEZ_ERR_NOTABLE;
    }

    const TextOp op = textOpFor(ft, phraseMode);
    std::u16string converted;
    if (int32_t rc = runTextOp(st, op, text, converted); rc != TEZ_OK) return rc;

    // Output encoding and charset declaration.
    const bool utf8Kept = enc == Enc::Utf8 && !(options & TEZ_FILE_UTF8_TO_TARGET);
    Enc outEnc = ft.toWide ? Enc::Utf16 : (utf8Kept ? Enc::Utf8 : Enc::Dbcs);
    // Unlike the chunked path's first pass, HTML is also detected from the converted text.
    const bool html = flag == -1 || hasHtmlExtension(in) || looksLikeHtml(converted);
    if (html) {
        std::string charset;
        if (outEnc == Enc::Utf16) charset = "utf-16";
        else if (outEnc == Enc::Utf8) charset = "utf-8";
        else if (ft.to == Script::Traditional) charset = "big5";
        else {
            const auto gb = st.env->gb();
            // gb2312 is declared only when the text fits GB two-byte codes; otherwise gb18030.
            charset = gb.encode && fitsGbTwoByte(gb.encode, converted) ? "gb2312" : "gb18030";
        }
        // Only flag -1 allows inserting a meta; otherwise only existing declarations are updated.
        setHtmlCharset(converted, charset, flag == -1);
    }

    std::string result;
    switch (outEnc) {
    case Enc::Utf16: encodeUtf16(converted, result); break;
    case Enc::Utf8:
        // The UTF-8 mark is written back only when the input had one.
        if (utf8Bom) result = "\xEF\xBB\xBF";
        encodeUtf8(converted, result);
        break;
    case Enc::Dbcs:
        if (!encode8(*st.env, ft.to, converted, result, html ? Unmappable::HtmlReference : Unmappable::Question,
                     &st.lostChars))
            return TEZ_ERR_NOTABLE;
        // Each byte range lostChars asks about is fed to its LineEnds as that slice of the encoded
        // result.
        st.lostChars.findLines([&](uint64_t from, uint64_t to, LineEnds& ends) {
            ends.feed(std::string_view(result).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
            return true;
        });
        break;
    }
    return writeOutput(out, result) ? TEZ_OK : TEZ_ERR_WRITE;
}

}  // namespace

int32_t convertFile(Stmt& st, const std::string& in, const OutputTarget& out, int32_t type,
                    int32_t phraseMode, int32_t flag, int32_t options) {
    // A name in an open folder is new: it cannot be the input.
    if (out.folder == AT_FDCWD && sameFile(in, out.name)) return TEZ_ERR_SAMEFILE;
    const FileType& ft = kTypes[type];
    // The file converts in bounded chunks; text whose start turns out to be HTML is converted
    // again as HTML.
    const bool html = flag == -1 || hasHtmlExtension(in);
    // Only the variable's presence matters: any value, even an empty one, selects the whole-file
    // path.
    if (!std::getenv("TEZC_FILE_WHOLE")) return convertInChunks(st, in, out, ft, phraseMode, flag, options, html);
    return convertWhole(st, in, out, ft, phraseMode, flag, options);
}

}  // namespace tezc
