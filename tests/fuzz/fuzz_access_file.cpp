// Access database files: open any bytes as a file, list its user tables and read every
// column and row of each, as values and as the reader's rows. A damaged file may only end in
// DataError, and the reader's rows must give back the very values.
#include "platform/data/AccessFile.h"
#include "platform/data/AccessWire.h"
#include "platform/data/DataError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The same values of the same types; a NaN is the same as a NaN.
bool Same(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].isValid() != b[i].isValid() || (a[i].isValid() && a[i].typeId() != b[i].typeId()))
            return false;
        const bool nan = a[i].typeId() == QMetaType::Double && std::isnan(a[i].toDouble());
        if (nan ? !std::isnan(b[i].toDouble()) : a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tezdesk-fuzz-access-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("in.mdb"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        data::AccessFile file(path);
        for (const QString& table : file.userTables()) {
            try {
                (void)file.columns(table);
                auto values = file.read(table);
                auto rows = file.read(table);
                for (int n = 0; n < 100000 && values->next(); ++n) {
                    data::wire::Body body;
                    if (!rows->nextInto(body))
                        std::abort();
                    data::wire::BodyReader reader(body.bytes());
                    QVariantList back;
                    reader.takeRow(back);
                    if (!Same(back, values->row()) || !reader.atEnd())
                        std::abort();
                }
            } catch (const data::DataError&) {
            }
        }
    } catch (const data::DataError&) {
    }
    return 0;
}
