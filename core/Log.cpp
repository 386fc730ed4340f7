#include "core/Log.h"

#include "core/Err.h"
#include "platform/CodePage.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool gbRunLog = false;
QString gsLogFile;
QString gsErrFile;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The characters of a text the logs keep at most: its start and its end, half each.
constexpr qsizetype kLoggedLength = 4096;

// Appends bytes at the end of the file, creating it when missing.
bool AppendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(bytes) == bytes.size();
}

void WriteErrorRecord(const QString& procName)
{
    CaptureCurrentException();
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yy/MM/dd, HH:mm:ss"));
    const QString record = QStringLiteral("**记录时间 - ") + time + QStringLiteral(" ") + kCrLf
        + ErrorRecordBody(procName, Err().Number, Err().Description);
    if (!gsErrFile.isEmpty())
        AppendBytes(gsErrFile, ToSystemCodePage(record));
}

void DeleteWhenLarger(const QString& path, int limitKB)
{
    QFileInfo info(path);
    if (!path.isEmpty() && info.exists() && info.size() > static_cast<qint64>(limitKB) * 1024)
        QFile::remove(path);
}

// Whether a character would act instead of being read: the control characters (a line
// break, a carriage return, an escape that steers a terminal), the line and paragraph
// separators and the marks that turn the direction of what follows.
bool ActsInALog(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

// The text with each such character written as a readable escape (\n, \r, \x1b, \u2028);
// a tab stays a tab.
QString WithControlsEscaped(const QString& text)
{
    const auto escaped = [](QChar c) { return c != QLatin1Char('\t') && ActsInALog(c.unicode()); };
    if (std::none_of(text.begin(), text.end(), escaped))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!escaped(c))
            out += c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c.unicode() < 0x100)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// A text cut to the logged length.
QString CutToLoggedLength(const QString& text)
{
    if (text.size() <= kLoggedLength)
        return text;
    qsizetype head = kLoggedLength / 2;
    qsizetype tail = kLoggedLength / 2;
    // No surrogate pair is cut in two.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    const qsizetype left = text.size() - head - tail;
    return text.left(head) + QStringLiteral(" ...[%1 characters left out]... ").arg(left) + text.right(tail);
}

} // namespace

QString LoggedText(const QString& text)
{
    return WithControlsEscaped(CutToLoggedLength(text));
}

QString ErrorRecordBody(const QString& procName, int number, const QString& description)
{
    const QString code = (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number);
    return QStringLiteral("处理程序: (") + LoggedText(procName) + QStringLiteral(")") + kCrLf
        + QStringLiteral("运行错误, 代码: ") + code + kCrLf
        + QStringLiteral("消息: ") + kCrLf
        + QStringLiteral("     ") + LoggedText(description) + kCrLf
        + kCrLf;
}

QString TimeStamped(const QString& text)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" => ") + text;
}

void WriteLog(const QString& text, const QString& file)
{
    if (!gbRunLog)
        return;
    const QString path = file.isEmpty() ? gsLogFile : file;
    if (!AppendBytes(path, ToSystemCodePage(TimeStamped(LoggedText(text)) + kCrLf))) {
        Err().Set(errPathFileAccess);
        ErrorLogQuiet(QStringLiteral("WriteLog"));
    }
}

void WriteTEXT(const QString& text, const QString& file)
{
    if (!AppendBytes(file, ToSystemCodePage(LoggedText(text) + kCrLf))) {
        Err().Set(errPathFileAccess);
        ErrorLogQuiet(QStringLiteral("WriteTEXT"));
    }
}

void WriteRunLogLine(const QString& text)
{
    if (!gsLogFile.isEmpty())
        WriteTEXT(TimeStamped(text), gsLogFile);
}

void ErrorLog(const QString& procName)
{
    Beep();
    WriteErrorRecord(procName);
    SetMousePointer(vbDefault);
}

void ErrorLogQuiet(const QString& procName)
{
    WriteErrorRecord(procName);
    SetMousePointer(vbArrow);
}

int ErrorLogAsk(const QString& procName)
{
    Beep();
    WriteErrorRecord(procName);
    const QString body = ErrorRecordBody(procName, Err().Number, Err().Description);
    return MsgBox(body + QStringLiteral("  是否要继续运行作业?"), vbYesNo + vbExclamation);
}

void CheckLogFileSize(int limitKB) { DeleteWhenLarger(gsLogFile, limitKB); }
void CheckErrFileSize(int limitKB) { DeleteWhenLarger(gsErrFile, limitKB); }
