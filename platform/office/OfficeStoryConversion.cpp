// A text document's texts converted in place: every paragraph of every story is read, all of
// them are converted at once, and in each paragraph that changed only the changed stretches
// are replaced, so the formatting of every other character stays. Fields, footnote anchors
// and other objects inside a paragraph stay as they are. Tracked changes stay as they were:
// the text of a tracked insertion or deletion is converted inside it, the change keeping its
// kind, author and date, and no edit is recorded as a change of its own (EditHold.h). Runs
// inside the office as the operation "ConvertStoryTexts" (TextStories.h).
#include "platform/office/ChangedSpans.h"
#include "platform/office/EditHold.h"
#include "platform/office/TextSpans.h"
#include "platform/office/TextStories.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/XRedlinesSupplier.hpp>
#include <com/sun/star/text/XRedline.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/DateTime.hpp>

#include <QHash>

#include <algorithm>
#include <optional>

namespace office {

namespace {

using css::text::XText;
using css::text::XTextRange;

// Stands in a paragraph's text for what is not plain text (a field, a footnote anchor, a
// frame anchored as a character): no conversion changes it, so no changed stretch reaches
// into such an object.
constexpr QChar kObject(0xFFFC);

struct Story {
    Reference<XText> text;
    // The word processor's cursors move by characters; a shape's text by UTF-16 units.
    bool movesByCharacters = true;
};

struct Paragraph {
    Story story;
    Reference<XTextRange> range;
    QString text;
};

// Every story: body, headers, footers, frames, shapes' texts, footnotes, endnotes.
QList<Story> AllStories(const Stories& stories)
{
    QList<Story> all;
    for (const Reference<XText>& text : stories.replaceable)
        all.append({text, true});
    for (const Reference<XText>& text : stories.shapes)
        all.append({text, false});
    for (const Reference<XText>& text : stories.notes)
        all.append({text, true});
    return all;
}

// The comments. Their text is written through the field's content: an edit of the text range
// the field hands out does not reach the document.
QList<Reference<css::beans::XPropertySet>> Comments(const Reference<css::lang::XComponent>& component)
{
    QList<Reference<css::beans::XPropertySet>> comments;
    Reference<css::text::XTextFieldsSupplier> fields(component, UNO_QUERY);
    if (!fields.is())
        return comments;
    Reference<css::container::XEnumeration> e = fields->getTextFields()->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<css::lang::XServiceInfo> field(e->nextElement(), UNO_QUERY);
        if (field.is() && field->supportsService("com.sun.star.text.textfield.Annotation"))
            comments.append(Reference<css::beans::XPropertySet>(field, UNO_QUERY_THROW));
    }
    return comments;
}

// The paragraphs of a story, those of its tables' cells (nested tables too) in their place.
void CollectParagraphs(const Story& story, QList<Paragraph>& paragraphs)
{
    Reference<css::container::XEnumerationAccess> access(story.text, UNO_QUERY);
    if (!access.is())
        return;
    Reference<css::container::XEnumeration> e = access->createEnumeration();
    while (e->hasMoreElements()) {
        // A paragraph is a text range, a table is not: asked in that order, a paragraph costs
        // one question.
        const Any element = e->nextElement();
        Reference<XTextRange> range(element, UNO_QUERY);
        if (range.is()) {
            paragraphs.append({story, range, ToQString(range->getString())});
            continue;
        }
        Reference<css::text::XTextTable> table(element, UNO_QUERY);
        if (table.is())
            for (const Reference<XText>& cell : CellTexts(table))
                CollectParagraphs({cell, story.movesByCharacters}, paragraphs);
    }
}

// A tracked insertion or deletion: its kind ("Insert", "Delete"), author, date and comment.
struct TrackedChange {
    rtl::OUString identifier;
    rtl::OUString type;
    rtl::OUString author;
    css::util::DateTime date;
    rtl::OUString comment;
};

// Where a tracked change starts or ends in a paragraph's model text.
struct ChangeMark {
    qsizetype offset = 0;
    bool start = false;
    TrackedChange change;
};

// A paragraph as its portions give it: the plain text portions with what stands between them.
using Portion = TextModel::Portion;
struct ParagraphModel {
    QString text;            // plain text, kObject for each object and each tracked change's edge
    QList<Portion> portions; // the plain text portions
    QList<ChangeMark> changes;
};

// Marks that take no place in the text (a bookmark, a soft page break) leave the text whole.
bool TakesNoPlace(const QString& type)
{
    static const QStringList kinds{QStringLiteral("Bookmark"), QStringLiteral("ReferenceMark"),
                                   QStringLiteral("DocumentIndexMark"), QStringLiteral("SoftPageBreak")};
    return kinds.contains(type);
}

ChangeMark ChangeMarkOf(const Reference<XTextRange>& portion, qsizetype offset)
{
    ChangeMark mark;
    mark.offset = offset;
    Reference<css::beans::XPropertySet> properties(portion, UNO_QUERY_THROW);
    properties->getPropertyValue("IsStart") >>= mark.start;
    properties->getPropertyValue("RedlineIdentifier") >>= mark.change.identifier;
    properties->getPropertyValue("RedlineType") >>= mark.change.type;
    properties->getPropertyValue("RedlineAuthor") >>= mark.change.author;
    properties->getPropertyValue("RedlineDateTime") >>= mark.change.date;
    properties->getPropertyValue("RedlineComment") >>= mark.change.comment;
    return mark;
}

ParagraphModel ModelOf(const Reference<XTextRange>& paragraph)
{
    ParagraphModel model;
    Reference<css::container::XEnumerationAccess> access(paragraph, UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> e = access->createEnumeration();
    while (e->hasMoreElements()) {
        Reference<XTextRange> portion(e->nextElement(), UNO_QUERY);
        if (!portion.is())
            continue;
        const QString type = PortionType(portion);
        if (type == QLatin1String("Text")) {
            const QString text = ToQString(portion->getString());
            if (!text.isEmpty()) {
                model.portions.append({portion, model.text.size(), text});
                model.text += text;
            }
        } else if (type == QLatin1String("Redline")) {
            // A tracked change's edge keeps the changed stretches apart, so that no
            // replacement reaches across it.
            model.changes.append(ChangeMarkOf(portion, model.text.size()));
            model.text += kObject;
        } else if (!TakesNoPlace(type)) {
            model.text += kObject;
        }
    }
    return model;
}

// Passing a change's edge: its start opens it, its end closes it.
void Pass(const ChangeMark& mark, QList<TrackedChange>& open)
{
    if (mark.start)
        open.append(mark.change);
    else
        open.removeIf([&](const TrackedChange& c) { return c.identifier == mark.change.identifier; });
}

// The tracked changes open at each paragraph's start (a change may span paragraphs), for a
// document that has any: the paragraphs' marks in their order. A change whose end mark no
// later paragraph shows is taken as ended with the paragraph it started in.
QList<QList<TrackedChange>> OpenChanges(const QList<ParagraphModel>& models)
{
    QHash<QString, qsizetype> lastEnd;
    for (qsizetype i = 0; i < models.size(); ++i)
        for (const ChangeMark& mark : models.at(i).changes)
            if (!mark.start)
                lastEnd.insert(ToQString(mark.change.identifier), i);
    QList<QList<TrackedChange>> open;
    QList<TrackedChange> current;
    for (qsizetype i = 0; i < models.size(); ++i) {
        current.removeIf([&](const TrackedChange& c) { return lastEnd.value(ToQString(c.identifier), -1) < i; });
        open.append(current);
        for (const ChangeMark& mark : models.at(i).changes)
            Pass(mark, current);
    }
    return open;
}

// The insertion or deletion a span at offset lies in: those open at the paragraph's start and
// those started before offset, less those ended before it.
std::optional<TrackedChange> ChangeAt(const QList<TrackedChange>& openAtStart, const ParagraphModel& model, qsizetype offset)
{
    QList<TrackedChange> open = openAtStart;
    for (const ChangeMark& mark : model.changes) {
        if (mark.offset >= offset)
            break;
        Pass(mark, open);
    }
    for (const TrackedChange& change : open)
        if (change.type == "Insert" || change.type == "Delete")
            return change;
    return std::nullopt;
}

// Marks the range (the new text of a span) as the tracked change it replaced a part of: an
// edit made while recording is off may cut the change short around it.
void Track(const Reference<css::text::XTextCursor>& range, const TrackedChange& change)
{
    Reference<css::text::XRedline> redline(range, UNO_QUERY);
    if (!redline.is())
        return;
    css::beans::PropertyValue values[3];
    values[0].Name = "RedlineAuthor";
    values[0].Value <<= change.author;
    values[1].Name = "RedlineDateTime";
    values[1].Value <<= change.date;
    values[2].Name = "RedlineComment";
    values[2].Value <<= change.comment;
    redline->makeRedline(change.type, Sequence<css::beans::PropertyValue>(values, 3));
}

bool HasTrackedChanges(const Reference<css::lang::XComponent>& document)
{
    Reference<css::document::XRedlinesSupplier> supplier(document, UNO_QUERY);
    if (!supplier.is())
        return false;
    Reference<css::container::XEnumerationAccess> redlines = supplier->getRedlines();
    return redlines.is() && redlines->createEnumeration()->hasMoreElements();
}

// The model's text and portion offsets alone: every portion the word processor hands out is a
// cursor of its own, which it keeps in place through every later edit of the document, so
// the portions of all changed paragraphs held at once slow every write.
ParagraphModel TextOnlyModelOf(const Reference<XTextRange>& paragraph)
{
    ParagraphModel model = ModelOf(paragraph);
    for (Portion& portion : model.portions)
        portion.range.clear();
    return model;
}

// A cursor at the model offset, inside the plain text portion that holds it.
Reference<css::text::XTextCursor> CursorAt(const Story& story, const ParagraphModel& model, qsizetype offset)
{
    const Portion* holder = PortionHolding(model.portions, offset);
    if (!holder)
        return {};
    // A cursor over the portion, not at its start: a range the text hands out costs it a mark
    // of its own.
    Reference<css::text::XTextCursor> cursor = story.text->createTextCursorByRange(holder->range);
    cursor->collapseToStart();
    const qsizetype moves = CursorMoves(QStringView(holder->text).left(offset - holder->start), story.movesByCharacters);
    GoRight(cursor, moves, false);
    return cursor;
}

// Replaces the span, the new text in the formatting of the span's first character
// (ReplaceSpan) and inside the tracked change the old text was in, if any.
bool Replace(const Story& story, const ParagraphModel& model, const ChangedSpan& span,
             const std::optional<TrackedChange>& change)
{
    Reference<css::text::XTextCursor> cursor = CursorAt(story, model, span.start);
    if (!cursor.is())
        return false;
    ReplaceSpan(cursor, QStringView(model.text).mid(span.start, span.length), span.text,
                WithinPortion(model.portions, span.start), story.movesByCharacters, change.has_value());
    if (change && !span.text.isEmpty())
        Track(cursor, *change);
    return true;
}

// The spans of a paragraph's model text against its converted text, kept apart by the
// objects in it; false when the conversion moved an object.
bool SpansBetweenObjects(const ParagraphModel& model, const QString& converted, QList<ChangedSpan>& spans)
{
    QList<qsizetype> runStarts;
    for (const Portion& portion : model.portions)
        runStarts.append(portion.start);
    return SpansBetweenSeparators(model.text, converted, runStarts, QStringView(&kObject, 1), spans);
}

// Converts every paragraph's text of every story in place (OfficeDocument::ConvertStoryTexts);
// returns the number of paragraphs or stretches left unconverted. A story whose paragraphs
// the office cannot give is named in skipped and left.
int ConvertStories(const Reference<css::lang::XComponent>& document,
                   const std::function<QStringList(const QStringList&)>& convert, QStringList& skipped)
{
    QList<Paragraph> paragraphs;
    const QList<Story> stories = AllStories(StoriesOf(document));
    for (qsizetype s = 0; s < stories.size(); ++s) {
        QList<Paragraph> story;
        if (const auto failure = StoryFailure([&] { CollectParagraphs(stories.at(s), story); })) {
            skipped.append(QStringLiteral("story %1: ").arg(s + 1) + *failure);
            continue;
        }
        paragraphs += story;
    }
    const QList<Reference<css::beans::XPropertySet>> comments = Comments(document);
    QStringList texts;
    texts.reserve(paragraphs.size() + comments.size());
    for (const Paragraph& paragraph : paragraphs)
        texts.append(paragraph.text);
    for (const Reference<css::beans::XPropertySet>& comment : comments) {
        rtl::OUString content;
        comment->getPropertyValue("Content") >>= content;
        texts.append(ToQString(content));
    }
    QStringList converted = convert(texts);
    if (converted.size() != texts.size())
        throw css::uno::RuntimeException("the conversion lost texts");
    if (converted == texts)
        return 0;
    HoldEdits(document);
    for (qsizetype c = 0; c < comments.size(); ++c) {
        const qsizetype i = paragraphs.size() + c;
        if (converted.at(i) != texts.at(i))
            comments.at(c)->setPropertyValue("Content", Any(ToOUString(converted.at(i))));
    }
    texts.resize(paragraphs.size());
    converted.resize(paragraphs.size());

    // The paragraphs that change, as their portions give them; those holding objects are
    // converted once more without the objects' texts. Where the document has tracked changes,
    // every paragraph's marks are read, so that the changes open at each one's start are known.
    const bool tracked = HasTrackedChanges(document);
    QList<ParagraphModel> allModels;
    if (tracked)
        for (const Paragraph& paragraph : paragraphs)
            allModels.append(TextOnlyModelOf(paragraph.range));
    const QList<QList<TrackedChange>> openAtStart = OpenChanges(allModels);
    QList<qsizetype> changed;
    QList<ParagraphModel> models;
    QStringList modelTexts;
    QList<qsizetype> reconvert;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (converted.at(i) == texts.at(i))
            continue;
        changed.append(i);
        models.append(tracked ? allModels.at(i) : TextOnlyModelOf(paragraphs.at(i).range));
        modelTexts.append(models.last().text == texts.at(i) ? converted.at(i) : QString());
        if (models.last().text != texts.at(i))
            reconvert.append(models.size() - 1);
    }
    if (!reconvert.isEmpty()) {
        QStringList again;
        for (qsizetype m : reconvert)
            again.append(models.at(m).text);
        const QStringList done = convert(again);
        for (qsizetype k = 0; k < reconvert.size() && k < done.size(); ++k)
            modelTexts[reconvert.at(k)] = done.at(k);
    }
    int unchanged = 0;
    for (qsizetype m = 0; m < changed.size(); ++m) {
        const Paragraph& paragraph = paragraphs.at(changed.at(m));
        QList<ChangedSpan> spans;
        if (!SpansBetweenObjects(models.at(m), modelTexts.at(m), spans)) {
            ++unchanged;
            continue;
        }
        // The paragraph's portions, read again just before it is written.
        const ParagraphModel model = ModelOf(paragraph.range);
        if (model.text != models.at(m).text) {
            ++unchanged;
            continue;
        }
        std::sort(spans.begin(), spans.end(), [](const ChangedSpan& a, const ChangedSpan& b) { return a.start > b.start; });
        for (const ChangedSpan& span : spans) {
            // The marks as first read: a change written into an earlier paragraph may be
            // another object of the office now, with another identifier.
            const std::optional<TrackedChange> change =
                tracked ? ChangeAt(openAtStart.at(changed.at(m)), models.at(m), span.start) : std::nullopt;
            if (!Replace(paragraph.story, model, span, change))
                ++unchanged;
        }
    }
    return unchanged;
}

}  // namespace

Any ConvertStoryTextsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    QStringList skipped;
    const sal_Int32 left = ConvertStories(document, [&](const QStringList& texts) {
        return ConvertThroughCallback(arguments, "Convert", texts);
    }, skipped);
    const Any answer[] = {Any(left), Any(ToSequence(skipped))};
    return Any(Sequence<Any>(answer, 2));
}

QStringList BodyRunStylesOf(const Reference<css::lang::XComponent>& document)
{
    QList<Paragraph> paragraphs;
    CollectParagraphs({Reference<css::text::XTextDocument>(document, UNO_QUERY_THROW)->getText(), true}, paragraphs);
    QStringList runs;
    for (const Paragraph& paragraph : paragraphs)
        for (const Portion& portion : ModelOf(paragraph.range).portions)
            runs.append(RunStyleOf(portion.range, portion.text));
    return runs;
}

}  // namespace office
