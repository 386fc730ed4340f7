#pragma once
// RTF documents for fixtures, written by hand and then opened by the office: any text escaped
// for RTF, and a document with a text in each of its places.
#include <QByteArray>
#include <QString>

namespace office_tests {

// RTF escapes for any text: \uN? for every character beyond ASCII.
inline QByteArray RtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() < 0x80 && c != QLatin1Char('\\') && c != QLatin1Char('{') && c != QLatin1Char('}'))
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(qint16(c.unicode())) + "?";
    }
    return out;
}

struct DocumentTexts {
    QString body, header, footer, frame, shape;
    // A one-cell table after the body, and the document's title.
    QString table, title;
};

// An RTF document with each text in its place; an empty text leaves that part out.
inline QByteArray RtfDocument(const DocumentTexts& t)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n";
    if (!t.title.isEmpty())
        rtf += "{\\info{\\title " + RtfText(t.title) + "}}\n";
    if (!t.header.isEmpty())
        rtf += "{\\header\\pard\\plain " + RtfText(t.header) + "\\par}\n";
    if (!t.footer.isEmpty())
        rtf += "{\\footer\\pard\\plain " + RtfText(t.footer) + "\\par}\n";
    rtf += "\\pard\\plain " + RtfText(t.body) + "\\par\n";
    if (!t.table.isEmpty())
        rtf += "\\trowd\\cellx4000\\pard\\intbl " + RtfText(t.table) + "\\cell\\row\n\\pard\n";
    if (!t.frame.isEmpty())
        rtf += "\\pard\\pvpara\\phmrg\\posx1000\\posy500\\absw3000\\abswrap2 " + RtfText(t.frame) + "\\par\n";
    if (!t.shape.isEmpty())
        rtf += "\\pard\\plain{\\shp{\\*\\shpinst\\shpleft500\\shptop2000\\shpright4000\\shpbottom3000\\shpwr3"
               "{\\sp{\\sn shapeType}{\\sv 1}}{\\shptxt \\pard " + RtfText(t.shape) + "\\par}}}\n";
    rtf += "\\par}\n";
    return rtf;
}

// An RTF document with a body only.
inline QByteArray RtfBody(const QString& body)
{
    DocumentTexts texts;
    texts.body = body;
    return RtfDocument(texts);
}

}  // namespace office_tests
