/*
 * Runs the reader process: it checks its arguments, ties its life to the parent's, moves the
 * message stream to a duplicate of the standard output, opens the Access file and sends an Opened
 * description with a text sample. It then answers requests read from standard input until the
 * input ends or the program is gone. Answer dispatches each request by kind, and SendRows streams
 * rows in batches of about kBatchBytes followed by End. A DataError while answering becomes a
 * Failed message and the loop goes on; a DataError while opening ends the process with code 1.
 */
#include "platform/data/AccessReaderMode.h"

#include "platform/data/AccessFile.h"
#include "platform/data/AccessWire.h"
#include "platform/data/DataError.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace data {

namespace {

// Rows are sent in messages of about this size.
constexpr qsizetype kBatchBytes = 64 * 1024;

// The text sample is computed only when asked for, which is on open; the reply to a code page
// change carries the sample empty.
wire::OpenedFile Describe(const AccessFile& file, bool withSample)
{
    wire::OpenedFile f;
    f.tables = file.userTables();
    f.jet3 = file.isJet3();
    f.headerCodePage = file.headerCodePage();
    f.codePage = file.codePage();
    if (withSample)
        f.textSample = file.textSample(AccessFile::kSampleBytes);
    return f;
}

// Streams the rows of a table; false when the program has gone.
bool SendRows(AccessFile& file, wire::BodyReader& request, wire::Writer& out)
{
    const QString table = request.takeText();
    const QStringList columns = request.takeTexts();
    std::unique_ptr<AccessFile::Cursor> cursor = file.read(table, columns);
    wire::Body batch;
    while (cursor->nextInto(batch)) {
        // Once a batch reaches kBatchBytes it is gathered and flushed. The writer then holds at
        // least kBatchBytes, so flush(kBatchBytes) always writes it.
        if (batch.bytes().size() >= kBatchBytes) {
            out.gather(wire::Rows, batch.bytes());
            batch.bytes().clear();
            if (!out.flush(kBatchBytes))
                return false;
        }
    }
    // The remainder, smaller than a batch, leaves in the same write as the End message, because
    // send flushes whatever was gathered.
    if (!batch.bytes().isEmpty())
        out.gather(wire::Rows, batch.bytes());
    return out.send(wire::End, {});
}

// Answers one request; false when the program has gone.
bool Answer(AccessFile& file, char kind, const QByteArray& body, wire::Writer& out)
{
    wire::BodyReader request(body);
    wire::Body reply;
    switch (kind) {
    case wire::CodePage:
        file.setCodePage(static_cast<int>(request.takeInt()));
        reply.putOpened(Describe(file, false));
        return out.send(wire::Opened, reply.bytes());
    case wire::Columns:
        reply.putColumns(file.columns(request.takeText()));
        return out.send(wire::ColumnList, reply.bytes());
    case wire::Read: return SendRows(file, request, out);
    // The request loop turns this into a Failed reply without ending the reader.
    default: throw DataError(QStringLiteral("The Access reader got an unknown request"));
    }
}

QByteArray MessageBody(const QString& text)
{
    wire::Body body;
    body.putText(text);
    return body.bytes();
}

} // namespace

bool IsAccessReaderCall(int argc, char** argv)
{
    return argc == 3 && std::strcmp(argv[1], kAccessReaderOption) == 0;
}

int RunAccessReader(int argc, char** argv)
{
    if (!IsAccessReaderCall(argc, argv))
        return 2;
    // The reader ends with the program, even in the middle of a table.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // With the default action, a write to a closed pipe ends the process instead of returning an
    // error.
    std::signal(SIGPIPE, SIG_DFL);
    // A parent id of 1 means the parent exited before the death signal was set, so that signal
    // would never come.
    if (getppid() == 1)
        return 1;
    // The messages have the standard output to themselves: whatever else writes to it
    // (libmdb's warnings) goes to the standard error.
    const int channel = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    wire::Writer out(channel);
    wire::Reader in(STDIN_FILENO);
    std::unique_ptr<AccessFile> file;
    try {
        file = std::make_unique<AccessFile>(QFile::decodeName(argv[2]));
        wire::Body opened;
        opened.putOpened(Describe(*file, true));
        // A failed send means the pipe is closed and the program is gone, so the reader leaves
        // quietly.
        if (!out.send(wire::Opened, opened.bytes()))
            return 0;
    } catch (const DataError& e) {
        out.send(wire::Failed, MessageBody(e.description()));
        return 1;
    }
    char kind = 0;
    QByteArray body;
    // receive gives false at the end of input or on a length over the limit, which ends the reader
    // with code 0.
    while (in.receive(kind, body)) {
        try {
            if (!Answer(*file, kind, body, out))
                return 0;
        } catch (const DataError& e) {
            if (!out.send(wire::Failed, MessageBody(e.description())))
                return 0;
        }
    }
    return 0;
}

} // namespace data
