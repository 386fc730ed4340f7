#pragma once
// An Access database file read in a reader process of its own (the small reader program
// beside the program's library, else the program itself started with the reader option): the
// tables, their columns and their rows come over a pipe, a message of rows at a time. A crash of libmdb on a damaged file ends the reader, never the program: the
// request it was answering fails with DataError naming the file, and the next request
// starts a new reader. So does a reader that stops answering.
#include "platform/data/AccessFile.h"

#include <chrono>
#include <functional>
#include <memory>

namespace data {

class IsolatedAccessFile {
public:
    // Opens the file in a reader; throws DataError when it cannot be read.
    explicit IsolatedAccessFile(const QString& path);
    ~IsolatedAccessFile();
    IsolatedAccessFile(const IsolatedAccessFile&) = delete;
    IsolatedAccessFile& operator=(const IsolatedAccessFile&) = delete;

    const QString& path() const;
    QStringList userTables() const;
    QList<Column> columns(const QString& table) const;
    // The rows of a table, streamed from a reader (a second one while another cursor
    // holds the first).
    std::unique_ptr<AccessFile::Cursor> read(const QString& table, const QStringList& columns = {}) const;

    // The rows of a table as the reader sends them: message bodies of whole rows, which
    // wire::BodyReader reads (takeRowStart, then takeValue for each value).
    class RowMessages {
    public:
        virtual ~RowMessages() = default;
        // The next body; false after the last. Throws DataError when the reader failed or
        // stopped. May be called on another thread than the one that asked for the rows.
        virtual bool next(QByteArray& body) = 0;
    };
    std::unique_ptr<RowMessages> readMessages(const QString& table, const QStringList& columns = {}) const;

    // Chooses the code page of a Jet 3 file's text (a Windows code page number) from a
    // sample of its bytes and the code page its header names. Without one, the header's.
    using CodePageChooser = std::function<int(const QByteArray& sample, int headerCodePage)>;
    static void setCodePageChooser(CodePageChooser chooser);

    // A reader that sends nothing for this long while the program waits for it (libmdb
    // loops for ever on some damaged files) is ended, and what it was asked fails.
    static constexpr std::chrono::milliseconds kDefaultSilenceLimit {60000};
    static void setSilenceLimit(std::chrono::milliseconds limit);
    // Called every tenth of a second or so while the calling thread waits for a reader (the
    // window stays painted and shows what it waits for); none: nothing is called. Readers
    // waited for on other threads call nothing.
    static void setWhileWaiting(std::function<void()> hook);

    // The file's readers (kept with the cursors that use them).
    struct Pool;

private:
    std::shared_ptr<Pool> m_pool;
    QStringList m_tables;
};

} // namespace data
