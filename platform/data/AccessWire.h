#pragma once
// The messages between the program and its Access reader process, over two pipes: a kind
// byte, the length of the body and the body. Numbers are little-endian; texts are UTF-16.
// Rows are compact: each row its number of values, each value a tag and what it needs (whole
// numbers and lengths in 7-bit groups, texts as their UTF-16 units).
#include "platform/data/Column.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>

namespace data::wire {

// What a message is.
enum Kind : char {
    Opened = 'O',  // reader to program: the file opened (see OpenedFile)
    Failed = 'X',  // reader to program: a request failed; the body is the message
    CodePage = 'P',// program to reader: read Jet 3 text in this code page; answered by Opened
    Columns = 'C', // program to reader: the columns of a table; answered by ColumnList
    ColumnList = 'L',
    Read = 'R',    // program to reader: the rows of a table; answered by Rows..., then End
    Rows = 'W',    // one or more rows
    End = 'E',     // the last row was sent
};

// What the reader tells of a file it opened.
struct OpenedFile {
    QStringList tables;
    bool jet3 = false;
    int headerCodePage = 0;
    int codePage = 0;
    QByteArray textSample; // Jet 3 only
};

// One value of a row as the rows carry it.
struct Value {
    enum Type : char { Null, False, True, Int, Long, Double, Text, Bytes };
    Type type = Null;
    qint64 integer = 0; // Int and Long
    double real = 0;    // Double
    QString text;       // Text
    QByteArray bytes;   // Bytes
};

// Builds the body of a message.
class Body {
public:
    void putInt(qint64 v);
    void putDouble(double v);
    void putText(const QString& s);
    void putBytes(const QByteArray& b);
    void putTexts(const QStringList& list);
    // A row: the number of its values, then each value.
    void putRowStart(qsizetype values);
    // One value of a row: Null, bool, whole number, double, text or bytes.
    void putValue(const QVariant& v);
    void putNullValue() { m_bytes.append(Value::Null); }
    void putBoolValue(bool v) { m_bytes.append(v ? Value::True : Value::False); }
    void putIntValue(qint64 v, bool wide);
    void putDoubleValue(double v);
    void putTextValue(const char16_t* units, qsizetype n);
    // A text of ASCII characters.
    void putAsciiValue(const char* text, qsizetype n);
    void putBytesValue(const char* bytes, qsizetype n);
    void putRow(const QVariantList& row);
    void putColumns(const QList<Column>& columns);
    void putOpened(const OpenedFile& f);

    QByteArray& bytes() { return m_bytes; }

private:
    void putVarint(quint64 v);
    QByteArray m_bytes;
};

// Reads the body of a message; every read past its end throws DataError.
class BodyReader {
public:
    explicit BodyReader(const QByteArray& body) : m_body(body) {}
    qint64 takeInt();
    double takeDouble();
    QString takeText();
    QByteArray takeBytes();
    QStringList takeTexts();
    QVariant takeValue();
    void takeRow(QVariantList& row);
    // The number of values of the next row.
    qsizetype takeRowStart();
    void takeValue(Value& v);
    QList<Column> takeColumns();
    OpenedFile takeOpened();
    bool atEnd() const { return m_at >= m_body.size(); }

private:
    const char* take(qsizetype n);
    quint64 takeVarint();
    const QByteArray& m_body;
    qsizetype m_at = 0;
};

// Writes messages to a file descriptor, gathered in a buffer.
class Writer {
public:
    explicit Writer(int fd) : m_fd(fd) {}
    // False when the other side has gone.
    bool send(char kind, const QByteArray& body);
    // Sends the gathered messages when they hold at least bytes (all of them for 0).
    bool flush(qsizetype atLeast = 0);
    // Adds a message without sending it yet.
    void gather(char kind, const QByteArray& body);

private:
    int m_fd;
    QByteArray m_out;
};

// Reads messages from a file descriptor.
class Reader {
public:
    explicit Reader(int fd) : m_fd(fd) {}
    // How long a read waits for the other side to send anything; negative (the default)
    // for no limit.
    void setSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }
    // Called every tenth of a second or so while a read waits (none: nothing is called).
    void setWhileWaiting(std::function<void()> hook) { m_whileWaiting = std::move(hook); }
    // The next message; false at the end of the stream (the other side has gone) or when
    // the other side sent nothing for the silence limit (then silent() is true).
    bool receive(char& kind, QByteArray& body);
    bool silent() const { return m_silent; }

private:
    bool fill(qsizetype needed);
    // Waits until the descriptor has something to read; false when the limit passed first.
    bool waitReadable();
    int m_fd;
    std::chrono::milliseconds m_silenceLimit {-1};
    std::function<void()> m_whileWaiting;
    bool m_silent = false;
    QByteArray m_in;
    qsizetype m_at = 0;
};

} // namespace data::wire
