#pragma once
// A Word package (.docx) as the office wrote it, read from its XML: each story's text as
// "accept all changes" and as "reject all changes" leave it, its tracked changes and the
// authors of its comments.
#include "common/ZipPackage.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace word_package {

inline QString Unescaped(QString text)
{
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

struct Reading {
    QStringList accepted;        // "part: text" a paragraph, tracked deletions left out
    QStringList rejected;        // the same with tracked insertions left out, deletions kept
    QStringList changes;         // "ins|del author date" each
    QStringList commentAuthors;
};

// The paragraphs of one story's XML, each the texts of the runs named in runs.
inline QStringList ParagraphTexts(const QString& part, const QString& xml, const QRegularExpression& runs)
{
    static const QRegularExpression end(QStringLiteral("</w:p>"));
    QStringList paragraphs;
    for (const QString& piece : xml.split(end)) {
        QString text;
        for (auto it = runs.globalMatch(piece); it.hasNext();)
            text += it.next().captured(2);
        if (!text.isEmpty())
            paragraphs << part + QStringLiteral(": ") + Unescaped(text);
    }
    return paragraphs;
}

inline Reading Read(const QString& package)
{
    static const QString kStories[] = {QStringLiteral("word/document.xml"), QStringLiteral("word/footnotes.xml"),
                                       QStringLiteral("word/endnotes.xml")};
    static const QRegularExpression change(
        QStringLiteral("<w:(ins|del) [^>]*?w:author=\"([^\"]*)\"[^>]*?w:date=\"([^\"]*)\""));
    static const QRegularExpression inserted(QStringLiteral("<w:ins [^>]*[^/]>.*?</w:ins>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression deleted(QStringLiteral("<w:del [^>]*[^/]>.*?</w:del>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kept(QStringLiteral("<(w:t)(?: [^>]*)?>([^<]*)</\\1>"));
    static const QRegularExpression keptAndDeleted(QStringLiteral("<(w:t|w:delText)(?: [^>]*)?>([^<]*)</\\1>"));
    static const QRegularExpression commentAuthor(QStringLiteral("<w:comment [^>]*?w:author=\"([^\"]*)\""));
    Reading r;
    for (const QString& story : kStories) {
        const QString xml = QString::fromUtf8(ZipPart(package, story));
        for (auto it = change.globalMatch(xml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            r.changes << QStringLiteral("%1 %2 %3").arg(m.captured(1), Unescaped(m.captured(2)), m.captured(3));
        }
        r.accepted += ParagraphTexts(story, QString(xml).remove(deleted), kept);
        r.rejected += ParagraphTexts(story, QString(xml).remove(inserted), keptAndDeleted);
    }
    const QString comments = QString::fromUtf8(ZipPart(package, QStringLiteral("word/comments.xml")));
    for (auto it = commentAuthor.globalMatch(comments); it.hasNext();)
        r.commentAuthors << Unescaped(it.next().captured(1));
    return r;
}

}  // namespace word_package
