#pragma once
// What the office tests share: the error log in a temporary folder, documents written as
// RTF (body, header, footer, text frame and drawing shape, each with its own text), and the
// fixture files kept with the tests.
#include "common/RtfDocuments.h"
#include "core/Log.h"
#include "core/dlgProgress.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace office_tests {

// While alive, the error log is a file of its own in a temporary folder.
class ErrorLogFile {
public:
    ErrorLogFile() : m_old(gsErrFile) { gsErrFile = m_dir.filePath(QStringLiteral("tezdesk.ERR")); }
    ~ErrorLogFile() { gsErrFile = m_old; }
    // The records written, as the log holds them.
    QString records() const
    {
        QFile file(gsErrFile);
        return file.open(QIODevice::ReadOnly) ? FromSystemCodePage(file.readAll()) : QString();
    }
    // The procedure names of the records written, in order.
    QStringList procedures() const
    {
        const QString text = records();
        QStringList names;
        static const QRegularExpression record(QStringLiteral("处理程序: \\(([^)]*)\\)"));
        for (auto it = record.globalMatch(text); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// While alive, the run log is written to a file of its own, its switch on (or, when asked,
// off as in normal use).
class RunLogFile {
public:
    explicit RunLogFile(bool switchedOn = true) : m_oldFile(gsLogFile), m_oldOn(gbRunLog)
    {
        gsLogFile = m_dir.filePath(QStringLiteral("tezdesk.LOG"));
        gbRunLog = switchedOn;
    }
    ~RunLogFile()
    {
        gsLogFile = m_oldFile;
        gbRunLog = m_oldOn;
    }
    // The lines written, each without its time stamp.
    QStringList lines() const
    {
        QFile file(gsLogFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : FromSystemCodePage(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line.section(QStringLiteral(" => "), 1));
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QString m_oldFile;
    bool m_oldOn;
};

// The texts the progress dialog's sheet or slide label showed at each step of its bar, each
// change once, and the text it shows at the end.
class SheetLabelSteps {
public:
    explicit SheetLabelSteps(DlgProgress& dialog) : m_dialog(dialog)
    {
        m_watch = QObject::connect(dialog.ProgressBar1, &QProgressBar::valueChanged, [this] {
            const QString text = m_dialog.lblWSheet->text();
            if (!text.isEmpty() && (m_texts.isEmpty() || m_texts.last() != text))
                m_texts.append(text);
        });
    }
    ~SheetLabelSteps() { QObject::disconnect(m_watch); }
    QStringList texts() const { return m_texts + QStringList{m_dialog.lblWSheet->text()}; }

private:
    DlgProgress& m_dialog;
    QMetaObject::Connection m_watch;
    QStringList m_texts;
};

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Word 97 document encrypted with a password, kept with the tests.
inline QString EncryptedDocFixture() { return QStringLiteral(TEZDESK_OFFICE_FIXTURES "/encrypted.doc"); }

// The five texts a test document carries, one in each place the office keeps text.
inline DocumentTexts FiveTexts()
{
    DocumentTexts t;
    t.body = QStringLiteral("正文軟件");
    t.header = QStringLiteral("頁首鼠標");
    t.footer = QStringLiteral("頁尾文字");
    t.frame = QStringLiteral("文字框內容");
    t.shape = QStringLiteral("圖形裡的字");
    return t;
}

// Texts as a comparable list: trimmed, empty ones dropped, sorted (the office gives the
// places of a document in no fixed order).
inline QStringList SortedTexts(QStringList texts)
{
    for (QString& t : texts)
        t = t.trimmed();
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

inline QStringList SortedTexts(const DocumentTexts& t)
{
    return SortedTexts(QStringList{t.body, t.header, t.footer, t.frame, t.shape, t.table});
}

}  // namespace office_tests
