// The program's table list file (PCTS.LST) beside its tables: any bytes loaded as the list,
// written back and loaded again. No entry is lost on the way: every line that names a table
// comes back, loaded or kept as it stood, in both rounds.
#include "ProgramStart.h"

#include "core/LoadedTableList.h"
#include "core/TableListFile.h"
#include "core/mTezC.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// The list's table lines: its non-empty lines but a header first, as the program splits them.
int TableLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    int count = 0;
    bool first = true;
    for (QByteArray line : bytes.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (!(first && line == "TEZLST 1"))
            ++count;
        first = false;
    }
    return count;
}

// The entries the program holds after a load: loaded tables and kept lines.
int Held() { return glPCTCount + KeptListLineCount(); }

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_table_list_file: %s (held %d)\n", what, Held());
        std::abort();
    }
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramFolderFixture& fx = fuzz::program();
    const QString list = fx.path(QStringLiteral("fuzz.lst"));
    fx.writeFile(QStringLiteral("fuzz.lst"), fuzz::bytes(data, size));
    const TableListLoad first = LoadTableListFile(list, _TezLoadLST);
    const int held = Held();
    if (first.result != TEZ_ERR_LIMIT)
        Require(held == TableLines(fuzz::bytes(data, size)), "the load lost or made up entries");
    if (SaveTableListFile(list) != 0)
        return 0;
    const QByteArray saved = Read(list);
    Require(TableLines(saved) == held, "the written list does not hold every entry");
    LoadTableListFile(list, _TezLoadLST);
    Require(Held() == held, "the written list loads other entries");
    return 0;
}
