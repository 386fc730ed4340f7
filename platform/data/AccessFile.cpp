#include "platform/data/AccessFile.h"

#include "platform/data/AccessWire.h"
#include "platform/data/ConnectionParams.h"
#include "platform/data/DataError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <iconv.h>
#include <mdbtools.h>

namespace data {

namespace {

// Flags of a catalog entry: a system object, a hidden object.
constexpr unsigned kSystemOrHidden = 0x80000002u;
constexpr qint64 kHeaderBytes = 4096;

// The iconv name of a Windows code page: GB and Big5 in their fullest flavours.
QByteArray IconvName(int codePage)
{
    switch (codePage) {
    case 936: return "GB18030";
    case 950: return "CP950";
    default: return "CP" + QByteArray::number(codePage);
    }
}

// The Windows code pages of one byte per character (Central European to Vietnamese).
bool IsWindowsSingleByte(int codePage)
{
    return codePage >= 1250 && codePage <= 1258;
}

// Strict decoding of one 8-bit code page: a byte sequence the code page does not define
// is an error, never a replacement character. Only the bytes 0x80 to 0x9F that a Windows
// single-byte code page leaves without a character are read as Windows reads them, as the
// control character of the same number (U+0081 for 0x81 in 1252): iconv has none for
// them, and Access keeps and shows such bytes as any other.
class CodePageText {
public:
    explicit CodePageText(int codePage)
        : m_cd(iconv_open("UTF-16LE", IconvName(codePage).constData())), m_c1Controls(IsWindowsSingleByte(codePage))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw DataError(QStringLiteral("Code page %1 cannot be converted on this system").arg(codePage));
    }
    ~CodePageText() { iconv_close(m_cd); }
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    // False when the bytes are not text of the code page.
    bool decode(const char* bytes, size_t size, QString& text) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        text.resize(static_cast<qsizetype>(size));
        char* in = const_cast<char*>(bytes);
        size_t inLeft = size;
        char* out = reinterpret_cast<char*>(text.data());
        size_t outLeft = size * 2;
        // One byte gives at most one UTF-16 unit, except a four-byte GB sequence: two.
        while (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            const unsigned char byte = static_cast<unsigned char>(*in);
            if (errno != EILSEQ || !m_c1Controls || byte < 0x80 || byte > 0x9f)
                return false;
            const char16_t control = byte;
            std::memcpy(out, &control, sizeof control);
            out += sizeof control;
            outLeft -= sizeof control;
            ++in;
            --inLeft;
        }
        if (inLeft != 0)
            return false;
        text.resize(static_cast<qsizetype>((size * 2 - outLeft) / 2));
        return true;
    }

private:
    iconv_t m_cd;
    bool m_c1Controls;
};

QString Damaged(const QString& path, const QString& why)
{
    return QStringLiteral("The file '%1' cannot be read as an Access database: %2.").arg(path, why);
}

int PageSize(int version)
{
    return version == MDB_VER_JET3 ? 2048 : 4096;
}

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

struct GFree {
    void operator()(void* p) const { g_free(p); }
};

QString TakeUtf8(char* text)
{
    std::unique_ptr<char, GFree> owned(text);
    return text ? QString::fromUtf8(text) : QString();
}

// One object of the file's catalog (MSysObjects).
struct CatalogObject {
    QString name;
    int type = 0;
    unsigned flags = 0;
    QString link; // of a linked table: the database file or connection text it links to
    std::unique_ptr<MdbCatalogEntry> entry; // what libmdb reads a table through
};

// Catalog types of tables that live in another database: one of another Access file, one
// reached over ODBC.
constexpr int kLinkedTable = 6;
constexpr int kOdbcLinkedTable = 4;

// An open file: the libmdb handle and the catalog read from it.
struct OpenFile {
    MdbPtr mdb;
    std::vector<CatalogObject> catalog;
};

// Reads the catalog table (its definition is on page 2) for names, types and flags only.
// libmdb's own catalog reader also decodes every object's property blob, which on a damaged
// file can run for minutes; the conversion needs none of those properties.
std::vector<CatalogObject> ReadCatalog(MdbHandle* mdb, const QString& path)
{
    MdbCatalogEntry objects {};
    objects.mdb = mdb;
    std::strcpy(objects.object_name, "MSysObjects");
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    TablePtr t(mdb_read_table(&objects));
    if (!t || !mdb_read_columns(t.get()))
        throw DataError(Damaged(path, QStringLiteral("its table catalog is damaged")));
    const size_t size = mdb->bind_size;
    std::vector<char> id(size + 1), name(size + 1), type(size + 1), flags(size + 1);
    if (mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Id"), id.data(), nullptr) < 0
        || mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Name"), name.data(), nullptr) < 0
        || mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Type"), type.data(), nullptr) < 0
        || mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Flags"), flags.data(), nullptr) < 0)
        throw DataError(Damaged(path, QStringLiteral("its table catalog is damaged")));
    // Where linked tables link to; older catalogs may lack either column.
    std::vector<char> database(size + 1), connect(size + 1);
    mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Database"), database.data(), nullptr);
    mdb_bind_column_by_name(t.get(), const_cast<gchar*>("Connect"), connect.data(), nullptr);
    mdb_rewind_table(t.get());
    std::vector<CatalogObject> catalog;
    // A catalog of a million objects is no real database: a damaged one.
    while (mdb_fetch_row(t.get())) {
        if (catalog.size() >= 1000000)
            throw DataError(Damaged(path, QStringLiteral("its table catalog is damaged")));
        CatalogObject o;
        o.name = QString::fromUtf8(name.data());
        o.type = static_cast<int>(std::strtol(type.data(), nullptr, 10) & 0x7f);
        o.flags = static_cast<unsigned>(std::strtoll(flags.data(), nullptr, 10));
        if (o.type == kLinkedTable || o.type == kOdbcLinkedTable)
            o.link = database[0] ? QString::fromUtf8(database.data()) : WithoutPasswordEntries(QString::fromUtf8(connect.data()));
        if (o.type == MDB_TABLE) {
            o.entry = std::make_unique<MdbCatalogEntry>();
            o.entry->mdb = mdb;
            std::strncpy(o.entry->object_name, name.data(), MDB_MAX_OBJ_NAME);
            o.entry->object_type = MDB_TABLE;
            o.entry->table_pg = static_cast<unsigned long>(std::strtoll(id.data(), nullptr, 10)) & 0x00ffffffu;
            o.entry->flags = static_cast<int>(o.flags);
        }
        catalog.push_back(std::move(o));
        std::memset(name.data(), 0, 2);
        std::memset(database.data(), 0, 2);
        std::memset(connect.data(), 0, 2);
    }
    return catalog;
}

// Jet 3 names (of tables and columns) are decoded by libmdb, in the code page its
// environment names, else in the header's.
void UseJet3CodePage(MdbHandle* mdb, int codePage)
{
    if (mdb->f->jet_version != MDB_VER_JET3 || codePage == 0 || codePage == mdb->f->code_page)
        return;
    setenv("MDB_JET3_CHARSET", IconvName(codePage).constData(), 1);
    mdb_iconv_close(mdb);
    mdb_iconv_init(mdb);
    unsetenv("MDB_JET3_CHARSET");
}

// Opens the file with libmdb after checking what libmdb would trust blindly: the header,
// the version byte and a size that is a whole number of pages. codePage: that of a Jet 3
// file's text, 0 for the header's.
OpenFile OpenChecked(const QString& path, qint64& size, int codePage)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Could not open file '%1': %2").arg(path, f.errorString()));
    const QByteArray head = f.read(kHeaderBytes);
    size = f.size();
    f.close();
    const QString problem = AccessHeaderProblem(head, size);
    if (!problem.isEmpty())
        throw DataError(Damaged(path, problem));
    OpenFile file;
    file.mdb.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!file.mdb)
        throw DataError(Damaged(path, QStringLiteral("its first page is not readable")));
    if (file.mdb->fmt->pg_size != PageSize(static_cast<int>(file.mdb->f->jet_version)))
        throw DataError(Damaged(path, QStringLiteral("unknown page size")));
    // Files of Access 2007 and later with an encoding key are encrypted with their database
    // password (older files with a key are only encoded, which libmdb reads).
    if (file.mdb->f->jet_version >= MDB_VER_ACCDB_2007 && file.mdb->f->db_key != 0)
        throw DataError(QStringLiteral("The file '%1' is encrypted with a database password; encrypted databases "
                                       "cannot be read.")
                            .arg(path));
    UseJet3CodePage(file.mdb.get(), codePage);
    file.catalog = ReadCatalog(file.mdb.get(), path);
    return file;
}

bool IsUserTable(const CatalogObject& o)
{
    if (o.type != MDB_TABLE || !o.entry || (o.flags & kSystemOrHidden) != 0)
        return false;
    return !o.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

MdbCatalogEntry* FindTable(const std::vector<CatalogObject>& catalog, const QString& table)
{
    MdbCatalogEntry* folded = nullptr;
    for (const CatalogObject& o : catalog) {
        if (!IsUserTable(o))
            continue;
        if (o.name == table)
            return o.entry.get();
        if (!folded && o.name.compare(table, Qt::CaseInsensitive) == 0)
            folded = o.entry.get();
    }
    return folded;
}

// The table definition with its columns; throws when it is missing or damaged.
TablePtr ReadTable(const OpenFile& file, const QString& path, const QString& table)
{
    MdbCatalogEntry* entry = FindTable(file.catalog, table);
    if (!entry)
        throw DataError(QStringLiteral("Table not found: ") + table);
    TablePtr t(mdb_read_table(entry));
    if (!t || !mdb_read_columns(t.get()) || !t->columns || t->num_cols != t->columns->len || t->num_cols == 0
        || t->num_cols > MDB_MAX_COLS)
        throw DataError(Damaged(path, QStringLiteral("the definition of table %1 is damaged").arg(table)));
    return t;
}

MdbColumn* ColumnAt(MdbTableDef* t, unsigned i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
}

Column DescribeColumn(const MdbHandle* mdb, const MdbColumn* col)
{
    Column c;
    c.name = QString::fromUtf8(col->name);
    switch (col->col_type) {
    case MDB_TEXT:
        // Jet 4 and later keep the size in bytes of UCS-2 text.
        c.kind = ColumnKind::WVarChar;
        c.length = mdb->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2;
        c.typeText = c.length > 0 ? QStringLiteral("NVARCHAR(%1)").arg(c.length) : QStringLiteral("NVARCHAR");
        break;
    case MDB_MEMO:
        c.kind = ColumnKind::LongWText;
        c.typeText = QStringLiteral("NTEXT");
        break;
    case MDB_BOOL: c.typeText = QStringLiteral("BOOLEAN"); break;
    case MDB_BYTE: c.typeText = QStringLiteral("TINYINT"); break;
    case MDB_INT: c.typeText = QStringLiteral("SMALLINT"); break;
    case MDB_LONGINT:
    case MDB_COMPLEX: c.typeText = QStringLiteral("INTEGER"); break;
    case MDB_MONEY: c.typeText = QStringLiteral("DECIMAL(19,4)"); break;
    case MDB_NUMERIC: c.typeText = QStringLiteral("DECIMAL(%1,%2)").arg(col->col_prec).arg(col->col_scale); break;
    case MDB_FLOAT: c.typeText = QStringLiteral("REAL"); break;
    case MDB_DOUBLE: c.typeText = QStringLiteral("DOUBLE"); break;
    case MDB_DATETIME: c.typeText = QStringLiteral("DATETIME"); break;
    case MDB_REPID: c.typeText = QStringLiteral("GUID"); break;
    default: c.typeText = QStringLiteral("BLOB"); break;
    }
    return c;
}

// A Single as the decimal Access shows for it (1.1, not 1.100000023841858).
double SingleAsDouble(float f)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, f);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

// A Currency value as its exact decimal text (four decimals) into out; returns its length.
int MoneyText(const unsigned char* p, char (&out)[32])
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    const bool negative = static_cast<qint64>(bits) < 0;
    const quint64 magnitude = negative ? 0 - bits : bits;
    return std::snprintf(out, sizeof out, "%s%llu.%04llu", negative ? "-" : "",
                         static_cast<unsigned long long>(magnitude / 10000),
                         static_cast<unsigned long long>(magnitude % 10000));
}

// A date as "yyyy-MM-dd hh:mm:ss" into out; returns its length, or 0 for a value outside the
// years 100 to 9999, the range Access itself accepts (it stays a number).
int DateText(double days, char (&out)[32])
{
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return 0;
    struct tm t {};
    mdb_date_to_tm(days, &t);
    return std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                         t.tm_hour, t.tm_min, t.tm_sec);
}

// Jet 4 text: UTF-16 code units, or, after the mark FF FE, "compressed": runs of one-byte
// characters (U+0001 to U+00FF) and runs of two-byte units, each zero byte switching between
// them. A last odd byte of two-byte text is no character.
void Jet4Text(const unsigned char* bytes, size_t size, QString& text)
{
    if (size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe) {
        text.resize(static_cast<qsizetype>(size));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        qsizetype n = 0;
        bool compressed = true;
        for (size_t i = 2; i < size;) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out[n++] = bytes[i++];
            } else if (i + 1 < size) {
                out[n++] = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
                i += 2;
            } else {
                break;
            }
        }
        text.resize(n);
        return;
    }
    const qsizetype n = static_cast<qsizetype>(size / 2);
    text.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

qint32 Int32At(const unsigned char* p)
{
    return static_cast<qint32>(static_cast<quint32>(p[0]) | static_cast<quint32>(p[1]) << 8
                               | static_cast<quint32>(p[2]) << 16 | static_cast<quint32>(p[3]) << 24);
}

} // namespace

QString AccessHeaderProblem(const QByteArray& firstPage, qint64 fileSize)
{
    static const char jet[] = "Standard Jet DB";
    static const char ace[] = "Standard ACE DB";
    if (firstPage.size() < 0x20 || fileSize < 2048)
        return QStringLiteral("it is too short");
    const char* d = firstPage.constData();
    if (d[0] != 0 || d[1] != 1 || d[2] != 0 || d[3] != 0
        || (std::memcmp(d + 4, jet, sizeof jet) != 0 && std::memcmp(d + 4, ace, sizeof ace) != 0))
        return QStringLiteral("it is not an Access database file");
    const int version = static_cast<unsigned char>(d[0x14]);
    if (version > MDB_VER_ACCDB_2019)
        return QStringLiteral("unknown file version %1").arg(version);
    const int page = PageSize(version);
    // The catalog's table lives on page 2: a database has at least three pages.
    if (fileSize % page != 0 || fileSize < 3 * page)
        return QStringLiteral("it is cut short or still being written");
    return QString();
}

struct AccessFile::Handle {
    OpenFile file;
};

AccessFile::AccessFile(const QString& path) : m_path(path), m_handle(std::make_unique<Handle>())
{
    m_handle->file = OpenChecked(path, m_size, 0);
    m_codePage = headerCodePage();
    const QStringList links = linkTargets();
    if (userTables().isEmpty() && !links.isEmpty())
        throw DataError(QStringLiteral("The file '%1' holds no tables of its own: its tables are links to tables of %2.")
                            .arg(path, links.join(QStringLiteral(", "))));
}

AccessFile::~AccessFile() = default;

QStringList AccessFile::userTables() const
{
    QStringList names;
    for (const CatalogObject& o : m_handle->file.catalog)
        if (IsUserTable(o))
            names << o.name;
    return names;
}

QStringList AccessFile::linkTargets() const
{
    QStringList targets;
    for (const CatalogObject& o : m_handle->file.catalog)
        if (!o.link.isEmpty() && !targets.contains(o.link))
            targets << o.link;
    return targets;
}

bool AccessFile::isJet3() const
{
    return m_handle->file.mdb->f->jet_version == MDB_VER_JET3;
}

int AccessFile::headerCodePage() const
{
    // A header without one stands for the Western code page.
    const int codePage = m_handle->file.mdb->f->code_page;
    return codePage != 0 ? codePage : 1252;
}

void AccessFile::setCodePage(int codePage)
{
    const CodePageText text(codePage);
    if (isJet3())
        m_handle->file = OpenChecked(m_path, m_size, codePage);
    m_codePage = codePage;
}

QList<Column> AccessFile::columns(const QString& table) const
{
    MdbHandle* mdb = m_handle->file.mdb.get();
    TablePtr t = ReadTable(m_handle->file, m_path, table);
    QList<Column> cols;
    for (unsigned i = 0; i < t->num_cols; ++i)
        cols << DescribeColumn(mdb, ColumnAt(t.get(), i));
    return cols;
}

namespace {

class MdbCursor : public AccessFile::Cursor {
public:
    // codePage: of the text of a Jet 3 file.
    MdbCursor(const QString& path, const QString& table, const QStringList& names, int codePage)
        : m_path(path), m_table(table)
    {
        m_file = OpenChecked(path, m_fileSize, codePage);
        m_mdb = m_file.mdb.get();
        if (m_mdb->f->jet_version == MDB_VER_JET3) {
            m_codePage = codePage;
            m_jet3Text = std::make_unique<CodePageText>(codePage);
        }
        m_def = ReadTable(m_file, path, table);
        m_bindSize = m_mdb->bind_size;
        if (names.isEmpty()) {
            for (unsigned i = 0; i < m_def->num_cols; ++i)
                m_wanted.push_back(static_cast<int>(i));
        } else {
            for (const QString& n : names)
                m_wanted.push_back(columnIndex(n));
        }
        // OLE values are read in chunks through a bound buffer.
        m_oleBuffers.resize(m_def->num_cols);
        for (unsigned i = 0; i < m_def->num_cols; ++i) {
            if (ColumnAt(m_def.get(), i)->col_type == MDB_OLE) {
                m_oleBuffers[i].resize(static_cast<qsizetype>(m_bindSize) + 16);
                mdb_bind_column(m_def.get(), static_cast<int>(i) + 1, m_oleBuffers[i].data(), nullptr);
            }
        }
        checkPagesInFile();
        mdb_rewind_table(m_def.get());
        m_row.reserve(static_cast<qsizetype>(m_wanted.size()));
    }

    bool next() override
    {
        if (!fetch())
            return false;
        m_row.clear();
        for (int i : m_wanted)
            m_row.append(value(i));
        return true;
    }

    bool nextInto(wire::Body& body) override
    {
        if (!fetch())
            return false;
        body.putRowStart(static_cast<qsizetype>(m_wanted.size()));
        for (int i : m_wanted)
            putValue(i, body);
        return true;
    }

    // The bytes of the text values of the next row, each followed by a line end; false
    // after the last row.
    bool nextRawText(QByteArray& text)
    {
        if (!fetch())
            return false;
        for (unsigned i = 0; i < m_def->num_cols; ++i) {
            const MdbColumn* col = ColumnAt(m_def.get(), i);
            const MdbField& f = m_fields[i];
            if (f.is_null || (col->col_type != MDB_TEXT && col->col_type != MDB_MEMO))
                continue;
            text += col->col_type == MDB_TEXT ? QByteArray(reinterpret_cast<const char*>(m_mdb->pg_buf + f.start), f.siz)
                                              : longValueBytes(col, f);
            text += '\n';
        }
        return true;
    }

    const QVariantList& row() const override { return m_row; }

private:
    [[noreturn]] void fail(const QString& why) const { throw DataError(Damaged(m_path, why)); }

    // A table whose page map names a page beyond the end of the file lost the rows of that
    // page with the end of a file cut short.
    void checkPagesInFile() const
    {
        const qint64 pages = m_fileSize / m_mdb->fmt->pg_size;
        guint32 at = 0;
        for (qint64 n = 0; n <= pages; ++n) {
            const gint32 next = mdb_map_find_next(m_mdb, m_def->usage_map, static_cast<unsigned>(m_def->map_sz), at);
            if (next <= 0 || static_cast<guint32>(next) <= at)
                return;
            if (next >= pages)
                fail(QStringLiteral("table %1 goes on in page %2, which the file, cut short, does not hold")
                         .arg(m_table)
                         .arg(next));
            at = static_cast<guint32>(next);
        }
    }

    // Fetches the next row and finds its values; false after the last.
    bool fetch()
    {
        if (mdb_fetch_row(m_def.get())) {
            crackCurrentRow();
            return true;
        }
        // The rows end where the table's page map ends. A page the map still names that
        // could not be read lies beyond the end of a file cut short.
        const gint32 next = mdb_map_find_next(m_mdb, m_def->usage_map, static_cast<unsigned>(m_def->map_sz),
                                              m_def->cur_phys_pg);
        const qint64 page = m_mdb->fmt->pg_size;
        if (next > 0 && static_cast<qint64>(next) * page >= m_fileSize)
            fail(QStringLiteral("table %1 goes on in page %2, which the file, cut short, does not hold")
                     .arg(m_table)
                     .arg(next));
        return false;
    }

    int columnIndex(const QString& name) const
    {
        for (unsigned i = 0; i < m_def->num_cols; ++i)
            if (QString::fromUtf8(ColumnAt(m_def.get(), i)->name) == name)
                return static_cast<int>(i);
        throw DataError(QStringLiteral("No column %1 in table %2").arg(name, m_table));
    }

    // Where each value of the row just fetched lies on the page, and which are Null. A row
    // keeps the columns the table had when it was written: a column added later is Null in
    // older rows, and a deleted column leaves a gap in the numbers of the columns after it.
    void crackCurrentRow()
    {
        int start = 0;
        size_t len = 0;
        if (m_def->cur_row == 0 || mdb_find_row(m_mdb, static_cast<int>(m_def->cur_row) - 1, &start, &len) != 0)
            fail(QStringLiteral("a row of table %1 is damaged").arg(m_table));
        start &= 0x1fff;
        if (mdb_crack_row(m_def.get(), start, len, m_fields) <= 0)
            fail(QStringLiteral("a row of table %1 is damaged").arg(m_table));
        const int page = static_cast<int>(m_mdb->fmt->pg_size);
        for (unsigned i = 0; i < m_def->num_cols; ++i) {
            const MdbField& f = m_fields[i];
            if (!f.is_null && (f.start < 0 || f.siz < 0 || f.start + f.siz > page))
                fail(QStringLiteral("a row of table %1 is damaged").arg(m_table));
        }
    }

    // Fails unless the value holds at least bytes bytes.
    void need(const MdbColumn* col, const MdbField& f, int bytes) const
    {
        if (f.siz < bytes)
            fail(QStringLiteral("a value of column %1 is damaged").arg(QString::fromUtf8(col->name)));
    }

    // The row's value of column i.
    QVariant value(int i)
    {
        MdbColumn* col = ColumnAt(m_def.get(), static_cast<unsigned>(i));
        const MdbField& f = m_fields[i];
        // A Yes/No value is its null bit.
        if (col->col_type == MDB_BOOL)
            return QVariant(!f.is_null);
        if (f.is_null)
            return QVariant();
        MdbHandle* mdb = m_mdb;
        const unsigned char* p = mdb->pg_buf + f.start;
        char text[32];
        switch (col->col_type) {
        case MDB_BYTE: need(col, f, 1); return QVariant(static_cast<int>(p[0]));
        case MDB_INT: need(col, f, 2); return QVariant(static_cast<int>(static_cast<qint16>(p[0] | p[1] << 8)));
        case MDB_LONGINT:
        case MDB_COMPLEX: need(col, f, 4); return QVariant(static_cast<qint64>(Int32At(p)));
        case MDB_MONEY: need(col, f, 8); return QString::fromLatin1(text, MoneyText(p, text));
        case MDB_FLOAT: need(col, f, 4); return SingleAsDouble(mdb_get_single(mdb->pg_buf, f.start));
        case MDB_DOUBLE: need(col, f, 8); return mdb_get_double(mdb->pg_buf, f.start);
        case MDB_DATETIME: {
            need(col, f, 8);
            const double days = mdb_get_double(mdb->pg_buf, f.start);
            const int n = DateText(days, text);
            return n > 0 ? QVariant(QString::fromLatin1(text, n)) : QVariant(days);
        }
        case MDB_NUMERIC:
            need(col, f, 17);
            return TakeUtf8(mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec));
        case MDB_REPID: need(col, f, 16); return TakeUtf8(mdb_uuid_to_string(mdb->pg_buf, f.start));
        case MDB_TEXT:
        case MDB_MEMO: return textOf(col, f);
        case MDB_OLE: return ole(col, i, f);
        default: return QByteArray(reinterpret_cast<const char*>(p), f.siz);
        }
    }

    // Appends the row's value of column i to the body: the same values as value() gives,
    // without making a QVariant of those that most rows hold.
    void putValue(int i, wire::Body& body)
    {
        MdbColumn* col = ColumnAt(m_def.get(), static_cast<unsigned>(i));
        const MdbField& f = m_fields[i];
        if (col->col_type == MDB_BOOL)
            return body.putBoolValue(!f.is_null);
        if (f.is_null)
            return body.putNullValue();
        const unsigned char* p = m_mdb->pg_buf + f.start;
        char text[32];
        switch (col->col_type) {
        case MDB_BYTE: need(col, f, 1); return body.putIntValue(p[0], false);
        case MDB_INT: need(col, f, 2); return body.putIntValue(static_cast<qint16>(p[0] | p[1] << 8), false);
        case MDB_LONGINT:
        case MDB_COMPLEX: need(col, f, 4); return body.putIntValue(Int32At(p), true);
        case MDB_MONEY: need(col, f, 8); return body.putAsciiValue(text, MoneyText(p, text));
        case MDB_FLOAT: need(col, f, 4); return body.putDoubleValue(SingleAsDouble(mdb_get_single(m_mdb->pg_buf, f.start)));
        case MDB_DOUBLE: need(col, f, 8); return body.putDoubleValue(mdb_get_double(m_mdb->pg_buf, f.start));
        case MDB_DATETIME: {
            need(col, f, 8);
            const double days = mdb_get_double(m_mdb->pg_buf, f.start);
            const int n = DateText(days, text);
            return n > 0 ? body.putAsciiValue(text, n) : body.putDoubleValue(days);
        }
        case MDB_TEXT:
        case MDB_MEMO: {
            const QString& t = textOf(col, f);
            return body.putTextValue(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
        }
        default: return body.putValue(value(i));
        }
    }

    // The text of a Text or Memo value, decoded into a buffer the next call reuses.
    const QString& textOf(const MdbColumn* col, const MdbField& f)
    {
        const unsigned char* p = m_mdb->pg_buf + f.start;
        if (col->col_type == MDB_MEMO) {
            const QByteArray bytes = longValueBytes(col, f);
            decodeText(col, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        } else {
            decodeText(col, p, static_cast<size_t>(f.siz));
        }
        return m_text;
    }

    void decodeText(const MdbColumn* col, const unsigned char* bytes, size_t size)
    {
        if (!m_jet3Text) {
            Jet4Text(bytes, size, m_text);
            return;
        }
        if (!m_jet3Text->decode(reinterpret_cast<const char*>(bytes), size, m_text))
            throw DataError(QStringLiteral("The file '%1' cannot be read: a text of column %2 of table %3 is no text "
                                           "of code page %4.")
                                .arg(m_path, QString::fromUtf8(col->name), m_table)
                                .arg(m_codePage));
    }

    // The length a long value's header gives, checked against the file.
    qint64 longValueLength(const MdbColumn* col, const MdbField& f)
    {
        if (f.siz < MDB_MEMO_OVERHEAD)
            fail(QStringLiteral("a value of column %1 is damaged").arg(QString::fromUtf8(col->name)));
        const qint64 length = static_cast<quint32>(Int32At(m_mdb->pg_buf + f.start)) & 0x3fffffffu;
        if (length > m_fileSize)
            fail(QStringLiteral("a value of column %1 is longer than the file").arg(QString::fromUtf8(col->name)));
        return length;
    }

    // Where row (page << 8 | row number) of a page of long values lies. The last such page
    // read is kept: the long values of neighbouring rows mostly share their page.
    bool findLongValueRow(quint32 pageRow, const char*& at, size_t& size)
    {
        const quint32 page = pageRow >> 8;
        const int row = static_cast<int>(pageRow & 0xff);
        const qsizetype pageSize = m_mdb->fmt->pg_size;
        if (page != m_longValuePage || m_longValues.isEmpty()) {
            m_longValuePage = 0;
            if (mdb_read_alt_pg(m_mdb, page) != pageSize)
                return false;
            m_longValues = QByteArray(reinterpret_cast<const char*>(m_mdb->alt_pg_buf), pageSize);
            m_longValuePage = page;
        }
        // The page's row offsets (their top three bits are flags) follow its row count.
        const auto* buf = reinterpret_cast<const unsigned char*>(m_longValues.constData());
        const int offsets = m_mdb->fmt->row_count_offset + 2;
        if (row >= (buf[offsets - 2] | buf[offsets - 1] << 8) || offsets + 2 * row + 2 > pageSize)
            return false;
        const auto offsetAt = [&](int r) { return (buf[offsets + 2 * r] | buf[offsets + 2 * r + 1] << 8) & 0x1fff; };
        const qsizetype start = offsetAt(row);
        const qsizetype end = row == 0 ? pageSize : offsetAt(row - 1);
        if (start > end || end > pageSize)
            return false;
        at = m_longValues.constData() + start;
        size = static_cast<size_t>(end - start);
        return true;
    }

    // The stored bytes of a long value (memo): kept in the row itself, in one row of a
    // page of its own, or in a chain of such rows.
    QByteArray longValueBytes(const MdbColumn* col, const MdbField& f)
    {
        const qint64 length = longValueLength(col, f);
        const unsigned char* p = m_mdb->pg_buf + f.start;
        const quint32 head = static_cast<quint32>(Int32At(p));
        if (head & 0x80000000u)
            return QByteArray(reinterpret_cast<const char*>(p) + MDB_MEMO_OVERHEAD,
                              static_cast<qsizetype>(std::min<qint64>(length, f.siz - MDB_MEMO_OVERHEAD)));
        int pageRow = Int32At(p + 4);
        const bool single = head & 0x40000000u;
        QByteArray bytes;
        while (bytes.size() < length) {
            const char* at = nullptr;
            size_t size = 0;
            if (pageRow == 0 || !findLongValueRow(static_cast<quint32>(pageRow), at, size) || (!single && size < 4))
                fail(QStringLiteral("a value of column %1 is damaged").arg(QString::fromUtf8(col->name)));
            if (single) {
                bytes.append(at, static_cast<qsizetype>(std::min<qint64>(length, static_cast<qint64>(size))));
                break;
            }
            pageRow = Int32At(reinterpret_cast<const unsigned char*>(at));
            bytes.append(at + 4, static_cast<qsizetype>(std::min<qint64>(length - bytes.size(), static_cast<qint64>(size) - 4)));
            if (pageRow == 0)
                break;
        }
        return bytes;
    }

    QVariant ole(MdbColumn* col, int i, const MdbField& f)
    {
        const qint64 length = longValueLength(col, f);
        MdbHandle* mdb = m_mdb;
        char* chunk = m_oleBuffers[i].data();
        char header[MDB_MEMO_OVERHEAD];
        std::memcpy(header, mdb->pg_buf + f.start, sizeof header);
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(length));
        size_t n = mdb_ole_read(mdb, col, header, m_bindSize);
        while (n > 0) {
            if (n > m_bindSize || bytes.size() + static_cast<qint64>(n) > m_fileSize)
                fail(QStringLiteral("a value of column %1 is damaged").arg(QString::fromUtf8(col->name)));
            bytes.append(chunk, static_cast<qsizetype>(n));
            n = mdb_ole_read_next(mdb, col, header);
        }
        return bytes;
    }

    QString m_path;
    QString m_table;
    qint64 m_fileSize = 0;
    OpenFile m_file;
    MdbHandle* m_mdb = nullptr;
    TablePtr m_def;
    size_t m_bindSize = MDB_BIND_SIZE;
    std::vector<int> m_wanted;
    std::vector<QByteArray> m_oleBuffers;
    MdbField m_fields[MDB_MAX_COLS];
    int m_codePage = 0;
    std::unique_ptr<CodePageText> m_jet3Text; // Jet 3 files only
    QString m_text; // the text textOf() decoded last
    QByteArray m_longValues; // the page of long values read last
    quint32 m_longValuePage = 0;
    QVariantList m_row;
};

} // namespace

bool AccessFile::Cursor::nextInto(wire::Body& body)
{
    if (!next())
        return false;
    body.putRow(row());
    return true;
}

std::unique_ptr<AccessFile::Cursor> AccessFile::read(const QString& table, const QStringList& columns) const
{
    return std::make_unique<MdbCursor>(m_path, table, columns, m_codePage);
}

QByteArray AccessFile::textSample(qsizetype maxBytes) const
{
    QByteArray sample;
    if (!isJet3())
        return sample;
    // A few rows of every table, so that one large table does not stand for all of them.
    const QStringList tables = userTables();
    const qsizetype perTable = std::max<qsizetype>(4096, maxBytes / std::max<qsizetype>(1, tables.size()));
    for (const QString& table : tables) {
        try {
            MdbCursor cursor(m_path, table, {}, m_codePage);
            QByteArray text;
            while (text.size() < perTable && sample.size() + text.size() < maxBytes && cursor.nextRawText(text)) {
            }
            sample += text;
        } catch (const DataError&) {
            // A table that cannot be read gives no sample; reading it fails later, with a message.
        }
        if (sample.size() >= maxBytes)
            break;
    }
    return sample.left(maxBytes);
}

} // namespace data
