#include "platform/office/TextSpans.h"

#include "platform/office/ChangedSpans.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include <algorithm>

namespace office {

namespace {

using css::text::XText;
using css::text::XTextCursor;
using css::text::XTextRange;

constexpr QChar kObject(0xFFFC);
constexpr QChar kParagraphBreak(u'\n');

// A link's shown text is the user's: it is converted with the text around it.
void AddLinkText(const Reference<XTextRange>& portion, TextModel& model)
{
    try {
        Reference<css::lang::XServiceInfo> field(
            Reference<css::beans::XPropertySet>(portion, UNO_QUERY_THROW)->getPropertyValue("TextField"), UNO_QUERY);
        if (!field.is() || !field->supportsService("com.sun.star.text.textfield.URL"))
            return;
        rtl::OUString shown;
        Reference<css::beans::XPropertySet>(field, UNO_QUERY_THROW)->getPropertyValue("Representation") >>= shown;
        model.linkTexts.append(ToQString(shown));
    } catch (const css::beans::UnknownPropertyException&) {
    }
}

void AddParagraph(const Reference<XTextRange>& paragraph, TextModel& model)
{
    Reference<css::container::XEnumerationAccess> access(paragraph, UNO_QUERY);
    if (!access.is()) {
        const QString text = ToQString(paragraph->getString());
        if (!text.isEmpty())
            model.portions.append({paragraph, model.text.size(), text});
        model.text += text;
        return;
    }
    Reference<css::container::XEnumeration> e = access->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<XTextRange> portion(e->nextElement(), UNO_QUERY);
        if (!portion.is())
            continue;
        if (PortionType(portion) == QLatin1String("Text")) {
            const QString text = ToQString(portion->getString());
            if (!text.isEmpty()) {
                model.portions.append({portion, model.text.size(), text});
                model.text += text;
            }
        } else {
            model.text += kObject;
            AddLinkText(portion, model);
        }
    }
}

// Writes spans into a text through one cursor, moved from the text's start to each place: a
// cursor or a range the office hands out costs it a copy of the text's whole content (a
// sheet cell's most of all), so none is asked for per span.
struct Writer {
    Reference<XText> text;
    const TextModel& model;
    bool movesByCharacters;
    Reference<XTextCursor> cursor = text->createTextCursor();

    // The cursor at the model offset (each paragraph break and object one step, as the
    // office's cursor takes them); false when no plain text portion holds the offset.
    bool MoveTo(qsizetype offset) const
    {
        if (!PortionHolding(model.portions, offset))
            return false;
        cursor->gotoStart(false);
        GoRight(cursor, CursorMoves(QStringView(model.text).left(offset), movesByCharacters), false);
        return true;
    }

    // The new text takes the formatting of the span's first character (ReplaceSpan).
    bool Replace(const ChangedSpan& span) const
    {
        if (!MoveTo(span.start))
            return false;
        ReplaceSpan(cursor, QStringView(model.text).mid(span.start, span.length), span.text,
                    WithinPortion(model.portions, span.start), movesByCharacters);
        return true;
    }
};

void GoLeft(const Reference<XTextCursor>& cursor, qsizetype n, bool expand)
{
    while (n > 0) {
        const qsizetype step = std::min<qsizetype>(n, 0x7FFF);
        cursor->goLeft(sal_Int16(step), expand);
        n -= step;
    }
}

// ReplaceSpan in two changes, where text must take the formatting of old's first character
// from that character itself.
void ReplaceAfterFirst(const Reference<XTextCursor>& cursor, QStringView old, const QString& text, bool movesByCharacters,
                       bool selectNew)
{
    const qsizetype first = old[0].isHighSurrogate() && old.size() > 1 ? 2 : 1;
    const qsizetype firstMoves = CursorMoves(old.left(first), movesByCharacters);
    GoRight(cursor, firstMoves, false);
    GoRight(cursor, CursorMoves(old.mid(first), movesByCharacters), true);
    // The cursor then holds the text put in.
    cursor->setString(ToOUString(text));
    cursor->collapseToStart();
    GoLeft(cursor, firstMoves, true);
    cursor->setString(rtl::OUString());
    if (selectNew)
        GoRight(cursor, CursorMoves(text, movesByCharacters), true);
}

// The spans of the model's text against its conversion, kept apart by the objects and the
// paragraph breaks; false when the conversion moved one of them.
bool SpansOf(const TextModel& model, const QString& converted, QList<ChangedSpan>& spans)
{
    QList<qsizetype> runStarts;
    for (const TextModel::Portion& portion : model.portions)
        runStarts.append(portion.start);
    static constexpr QChar kSeparators[] = {kObject, kParagraphBreak};
    return SpansBetweenSeparators(model.text, converted, runStarts, QStringView(kSeparators, 2), spans);
}

}  // namespace

QString PortionType(const Reference<XTextRange>& portion)
{
    Reference<css::beans::XPropertySet> properties(portion, UNO_QUERY);
    if (!properties.is())
        return QStringLiteral("Text");
    try {
        rtl::OUString type;
        properties->getPropertyValue("TextPortionType") >>= type;
        return type.isEmpty() ? QStringLiteral("Text") : ToQString(type);
    } catch (const css::beans::UnknownPropertyException&) {
        return QStringLiteral("Text");
    }
}

void GoRight(const Reference<XTextCursor>& cursor, qsizetype n, bool expand)
{
    while (n > 0) {
        const qsizetype step = std::min<qsizetype>(n, 0x7FFF);
        cursor->goRight(sal_Int16(step), expand);
        n -= step;
    }
}

const TextModel::Portion* PortionHolding(const QList<TextModel::Portion>& portions, qsizetype offset)
{
    const TextModel::Portion* holder = nullptr;
    for (const TextModel::Portion& portion : portions)
        if (portion.start <= offset && offset <= portion.start + portion.text.size()) {
            holder = &portion;
            if (offset < portion.start + portion.text.size())
                break;
        }
    return holder;
}

bool WithinPortion(const QList<TextModel::Portion>& portions, qsizetype offset)
{
    return std::any_of(portions.begin(), portions.end(), [&](const TextModel::Portion& portion) {
        return portion.start < offset && offset < portion.start + portion.text.size();
    });
}

void ReplaceSpan(const Reference<XTextCursor>& cursor, QStringView old, const QString& text, bool withinRun,
                 bool movesByCharacters, bool selectNew)
{
    if (!old.isEmpty() && !withinRun) {
        ReplaceAfterFirst(cursor, old, text, movesByCharacters, selectNew);
        return;
    }
    GoRight(cursor, CursorMoves(old, movesByCharacters), true);
    cursor->setString(ToOUString(text));
}

qsizetype CursorMoves(QStringView part, bool movesByCharacters)
{
    if (!movesByCharacters)
        return part.size();
    return std::count_if(part.begin(), part.end(), [](QChar c) { return !c.isLowSurrogate(); });
}

QString RunStyleOf(const Reference<XTextRange>& portion, const QString& text)
{
    Reference<css::beans::XPropertySet> properties(portion, UNO_QUERY_THROW);
    float weight = 0, asianWeight = 0;
    properties->getPropertyValue("CharWeight") >>= weight;
    properties->getPropertyValue("CharWeightAsian") >>= asianWeight;
    css::awt::FontSlant slant = css::awt::FontSlant_NONE, asianSlant = css::awt::FontSlant_NONE;
    properties->getPropertyValue("CharPosture") >>= slant;
    properties->getPropertyValue("CharPostureAsian") >>= asianSlant;
    return text + (std::max(weight, asianWeight) > 100.f ? QStringLiteral("|b") : QString()) +
           (slant != css::awt::FontSlant_NONE || asianSlant != css::awt::FontSlant_NONE ? QStringLiteral("|i") : QString());
}

TextModel ModelOfText(const Reference<XText>& text)
{
    TextModel model;
    Reference<css::container::XEnumerationAccess> access(text, UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> e = access->createEnumeration();
    bool first = true;
    while (e->hasMoreElements()) {
        Reference<XTextRange> paragraph(e->nextElement(), UNO_QUERY);
        if (!paragraph.is())
            continue;
        if (!first)
            model.text += kParagraphBreak;
        first = false;
        AddParagraph(paragraph, model);
    }
    return model;
}

QStringList RunStylesOf(const Reference<XText>& text)
{
    QStringList runs;
    const TextModel model = ModelOfText(text);
    runs.append(QStringList(model.text.count(kObject), QString(kObject)));
    for (const TextModel::Portion& portion : model.portions)
        runs.append(RunStyleOf(portion.range, portion.text));
    return runs;
}

void WriteConvertedText(const Reference<XText>& text, const QString& before, const QString& after,
                        const TextConversion& convert, bool movesByCharacters)
{
    if (after == before)
        return;
    WriteConvertedText(text, ModelOfText(text), before, after, convert, movesByCharacters);
}

void WriteConvertedText(const Reference<XText>& text, TextModel model, const QString& before, const QString& after,
                        const TextConversion& convert, bool movesByCharacters)
{
    if (after == before)
        return;
    // A text in one run of one paragraph has nothing to keep apart: it is written whole,
    // which costs the office far less than stretch by stretch. (The portions are let go
    // first: the office does not outlive a write under them well.)
    if (model.text == before && model.portions.size() == 1 && model.portions.first().text == before &&
        !before.contains(kParagraphBreak)) {
        model = {};
        text->setString(ToOUString(after));
        return;
    }
    const auto linkChanges = [&] {
        return std::any_of(model.linkTexts.begin(), model.linkTexts.end(), [&](const QString& shown) {
            if (!convert)
                return true;
            const QString converted = convert(shown);
            return !converted.isNull() && converted != shown;
        });
    };
    QString converted;
    if (model.text == before)
        converted = after;
    else if (convert && !linkChanges()) {
        converted = convert(model.text);
        if (converted.isNull())
            converted = model.text;
    }
    QList<ChangedSpan> spans;
    if (converted.isNull() || !SpansOf(model, converted, spans)) {
        text->setString(ToOUString(after));
        return;
    }
    std::sort(spans.begin(), spans.end(), [](const ChangedSpan& a, const ChangedSpan& b) { return a.start > b.start; });
    const Writer writer{text, model, movesByCharacters};
    for (const ChangedSpan& span : spans)
        if (!writer.Replace(span)) {
            // A span out of every portion: nothing of the text can be trusted to be placed.
            throw css::uno::RuntimeException("a changed stretch lies outside the text's portions");
        }
}

}  // namespace office
