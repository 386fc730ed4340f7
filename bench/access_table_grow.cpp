// Makes an Access file with a larger table out of a real one, for the benchmarks (no Linux
// library writes Access files): the data pages of one table are repeated until the table
// holds at least the rows asked for, and the table's page map is rewritten to name every copy.
// The rows are the real file's rows, each one several times; long values stay where they are
// and are shared by the copies. libmdb and MDBTools' tools read the result like any other
// file (its indexes still name only the first copies, so it is for reading only).
//   access_table_grow IN.mdb TABLE ROWS OUT.mdb
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <mdbtools.h>

namespace {

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};

void PutInt32(std::vector<char>& bytes, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

int Fail(const char* why)
{
    std::fprintf(stderr, "access_table_grow: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: access_table_grow IN.mdb TABLE ROWS OUT.mdb");
    const std::string table = argv[2];
    const unsigned long wanted = std::stoul(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty())
        return Fail("cannot read the input");

    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(argv[1], MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        return Fail("not an Access file");
    MdbTableDef* t = mdb_read_table_by_name(mdb.get(), const_cast<gchar*>(table.c_str()), MDB_TABLE);
    if (!t)
        return Fail("no such table");
    const size_t page = static_cast<size_t>(mdb->fmt->pg_size);
    // The table's data pages and rows as the file has them.
    std::vector<unsigned long> pages;
    for (gint32 p = mdb_map_find_next(mdb.get(), t->usage_map, static_cast<unsigned>(t->map_sz), 0); p > 0;
         p = mdb_map_find_next(mdb.get(), t->usage_map, static_cast<unsigned>(t->map_sz), static_cast<guint32>(p)))
        pages.push_back(static_cast<unsigned long>(p));
    mdb_read_columns(t);
    mdb_rewind_table(t);
    unsigned long rows = 0;
    while (mdb_fetch_row(t))
        ++rows;
    if (rows == 0 || pages.empty())
        return Fail("the table has no rows");
    const unsigned long copies = (wanted + rows - 1) / rows; // of each page, the original included

    // Where the page map lives: a row on some page, named by the table definition.
    const size_t tdef = static_cast<size_t>(t->entry->table_pg) * page;
    const unsigned long mapRow = static_cast<unsigned long>(mdb_get_int32(file.data() + tdef, mdb->fmt->tab_usage_map_offset));
    void* buf = nullptr;
    int offset = 0;
    size_t mapSize = 0;
    if (mdb_find_pg_row(mdb.get(), static_cast<int>(mapRow), &buf, &offset, &mapSize) != 0)
        return Fail("the table's page map cannot be found");
    const size_t mapAt = (mapRow >> 8) * page + static_cast<size_t>(offset);

    // The copies go after the end of the file, then the bitmap pages of a map of the kind that
    // names bitmap pages (type 1): each bitmap covers (page size - 4) * 8 pages.
    std::vector<unsigned long> used = pages;
    for (unsigned long c = 1; c < copies; ++c) {
        for (unsigned long p : pages) {
            used.push_back(static_cast<unsigned long>(file.size() / page));
            file.insert(file.end(), file.begin() + static_cast<long>(p * page),
                        file.begin() + static_cast<long>((p + 1) * page));
        }
    }
    const unsigned long perBitmap = static_cast<unsigned long>(page - 4) * 8;
    const unsigned long last = file.size() / page - 1;
    const unsigned long bitmaps = last / perBitmap + 1;
    if (bitmaps > (mapSize - 1) / 4)
        return Fail("the table's page map cannot name that many pages");
    std::vector<char> map(mapSize, 0);
    map[0] = 1;
    for (unsigned long b = 0; b < bitmaps; ++b) {
        PutInt32(map, 1 + 4 * b, file.size() / page);
        std::vector<char> bitmap(page, 0);
        bitmap[0] = 0x05;
        bitmap[1] = 0x01;
        for (unsigned long p : used)
            if (p / perBitmap == b)
                bitmap[4 + (p % perBitmap) / 8] |= static_cast<char>(1 << (p % 8));
        file.insert(file.end(), bitmap.begin(), bitmap.end());
    }
    std::memcpy(file.data() + mapAt, map.data(), mapSize);
    std::vector<char> count(4);
    PutInt32(count, 0, rows * copies);
    std::memcpy(file.data() + tdef + mdb->fmt->tab_num_rows_offset, count.data(), 4);

    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out)
        return Fail("cannot write the output");
    std::printf("%s: table %s, %lu rows (%lu of the input, %lu times)\n", argv[4], table.c_str(), rows * copies, rows,
                copies);
    return 0;
}
