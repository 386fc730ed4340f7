#include "platform/office/TextStories.h"

#include "platform/office/EditHold.h"
#include "platform/office/ShapeTypes.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <algorithm>
#include <tuple>
#include <vector>

namespace office {

namespace {

using css::text::XText;

bool HasProperty(const Reference<css::beans::XPropertySet>& set, const char* name)
{
    return set->getPropertySetInfo()->hasPropertyByName(rtl::OUString::createFromAscii(name));
}

bool BoolProperty(const Reference<css::beans::XPropertySet>& set, const char* name)
{
    bool value = false;
    if (HasProperty(set, name))
        set->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
    return value;
}

// The same object reached twice comes as the same proxy, so comparing pointers finds it
// without a call into the office for each pair.
void AddText(QList<Reference<XText>>& texts, const Any& value)
{
    Reference<XText> text(value, UNO_QUERY);
    if (text.is() && std::none_of(texts.begin(), texts.end(), [&](const Reference<XText>& t) { return t.get() == text.get(); }))
        texts.append(text);
}

// The headers and footers of every page style that has them: the right (or shared) one, and
// the left and first-page ones where they are kept apart. Each style's switches come in one
// call with its right texts (a style without them gives none), the left and first-page texts
// in one more where they are kept apart. A built-in page style the document does not hold
// (it has no header or footer) is only asked whether it is held: reading its switches would
// make the office add it to the document, which costs more than the rest of the walk.
void AddHeadersAndFooters(const Reference<css::lang::XComponent>& component, QList<Reference<XText>>& texts)
{
    const rtl::OUString firstNames[] = {"HeaderIsOn", "HeaderIsShared", "FooterIsOn", "FooterIsShared", "FirstIsShared",
                                        "HeaderText", "FooterText"};
    const Sequence<rtl::OUString> kFirst(firstNames, std::size(firstNames));
    const rtl::OUString heldName("IsPhysical");
    const Sequence<rtl::OUString> kHeld(&heldName, 1);
    Reference<css::style::XStyleFamiliesSupplier> families(component, UNO_QUERY_THROW);
    Reference<css::container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    for (const rtl::OUString& name : pageStyles->getElementNames()) {
        Reference<css::beans::XMultiPropertySet> style(pageStyles->getByName(name), UNO_QUERY_THROW);
        if (style->getPropertyValues(kHeld)[0] != Any(true))
            continue;
        const Sequence<Any> first = style->getPropertyValues(kFirst);
        const auto isOn = [&](int i) { return first.getLength() > i && first[i] == Any(true); };
        // Per part: its right text, and the names of the left and first-page ones it keeps apart.
        std::vector<std::pair<Any, std::vector<rtl::OUString>>> parts;
        std::vector<rtl::OUString> more;
        for (const auto& [on, shared, textAt, part] : {std::tuple(0, 1, 5, "Header"), std::tuple(2, 3, 6, "Footer")}) {
            if (!isOn(on))
                continue;
            const rtl::OUString p = rtl::OUString::createFromAscii(part);
            std::vector<rtl::OUString> apart;
            if (!isOn(shared))
                apart.push_back(p + "TextLeft");
            if (!isOn(4))
                apart.push_back(p + "TextFirst");
            more.insert(more.end(), apart.begin(), apart.end());
            parts.emplace_back(first.getLength() > textAt ? first[textAt] : Any(), apart);
        }
        Sequence<Any> moreTexts;
        if (!more.empty())
            moreTexts = style->getPropertyValues(Sequence<rtl::OUString>(more.data(), sal_Int32(more.size())));
        sal_Int32 next = 0;
        for (const auto& [text, apart] : parts) {
            AddText(texts, text);
            for (std::size_t k = 0; k < apart.size() && next < moreTexts.getLength(); ++k)
                AddText(texts, moreTexts[next++]);
        }
    }
}

// A drawing shape's text, or, for a group, those of its members at any depth. A shape whose
// text lives in an attached frame is reached through that frame.
void AddShapeText(Stories& stories, const Any& shape)
{
    Reference<css::lang::XServiceInfo> info(shape, UNO_QUERY);
    if (!info.is() || info->supportsService("com.sun.star.text.TextFrame"))
        return;
    if (info->supportsService("com.sun.star.drawing.GroupShape")) {
        Reference<css::container::XIndexAccess> members(shape, UNO_QUERY);
        if (members.is())
            for (sal_Int32 i = 0, n = members->getCount(); i < n; ++i)
                AddShapeText(stories, members->getByIndex(i));
        return;
    }
    Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY);
    if (properties.is() && BoolProperty(properties, "TextBox")) {
        // Its attached frame is not among the document's frames (an Office XML text box).
        if (HasProperty(properties, "TextBoxContent"))
            AddText(stories.replaceable, properties->getPropertyValue("TextBoxContent"));
        return;
    }
    AddText(stories.shapes, shape);
}

void AddNotes(QList<Reference<XText>>& texts, const Reference<css::container::XIndexAccess>& notes)
{
    if (!notes.is())
        return;
    for (sal_Int32 i = 0, n = notes->getCount(); i < n; ++i)
        AddText(texts, notes->getByIndex(i));
}

}  // namespace

Stories StoriesOf(const Reference<css::lang::XComponent>& component)
{
    Stories stories;
    Reference<css::text::XTextDocument> document(component, UNO_QUERY_THROW);
    stories.replaceable.append(document->getText());
    AddHeadersAndFooters(component, stories.replaceable);

    // Every question costs a call into the office: an empty collection is asked no more.
    Reference<css::text::XTextFramesSupplier> framesSupplier(component, UNO_QUERY_THROW);
    const Reference<css::container::XNameAccess> frameNames = framesSupplier->getTextFrames();
    if (frameNames->hasElements()) {
        Reference<css::container::XIndexAccess> frames(frameNames, UNO_QUERY_THROW);
        for (sal_Int32 i = 0, n = frames->getCount(); i < n; ++i)
            AddText(stories.replaceable, frames->getByIndex(i));
    }

    const Reference<css::container::XIndexAccess> shapes = DrawPageShapesOf(component);
    for (sal_Int32 i = 0, n = shapes->getCount(); i < n; ++i)
        AddShapeText(stories, shapes->getByIndex(i));

    Reference<css::text::XFootnotesSupplier> footnotes(component, UNO_QUERY);
    if (footnotes.is())
        AddNotes(stories.notes, footnotes->getFootnotes());
    Reference<css::text::XEndnotesSupplier> endnotes(component, UNO_QUERY);
    if (endnotes.is())
        AddNotes(stories.notes, endnotes->getEndnotes());

    Reference<css::text::XTextTablesSupplier> tablesSupplier(component, UNO_QUERY_THROW);
    const Reference<css::container::XNameAccess> tableNames = tablesSupplier->getTextTables();
    if (tableNames->hasElements()) {
        Reference<css::container::XIndexAccess> tables(tableNames, UNO_QUERY_THROW);
        for (sal_Int32 i = 0, n = tables->getCount(); i < n; ++i)
            stories.tables.append(Reference<css::text::XTextTable>(tables->getByIndex(i), UNO_QUERY_THROW));
    }
    return stories;
}

QList<Reference<XText>> CellTexts(const Reference<css::text::XTextTable>& table)
{
    QList<Reference<XText>> cells;
    for (const rtl::OUString& name : table->getCellNames())
        cells.append(Reference<XText>(table->getCellByName(name), UNO_QUERY_THROW));
    return cells;
}

namespace {

using FontTargets = QList<Reference<css::uno::XInterface>>;

// A cursor made over the whole text selects all of it.
Reference<css::text::XTextCursor> WholeText(const Reference<XText>& text)
{
    return text->createTextCursorByRange(Reference<css::text::XTextRange>(text.get()));
}

void AddFontTargets(const Reference<XText>& text, FontTargets& targets);

// The text's paragraphs, its tables' cells each as AddFontTargets finds them.
void AddParagraphTargets(const Reference<XText>& text, FontTargets& targets)
{
    Reference<css::container::XEnumeration> e = Reference<css::container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
    while (e->hasMoreElements()) {
        const Any element = e->nextElement();
        if (Reference<css::text::XTextTable> table(element, UNO_QUERY); table.is()) {
            for (const Reference<XText>& cell : CellTexts(table))
                AddFontTargets(cell, targets);
        } else if (Reference<css::text::XTextRange> paragraph(element, UNO_QUERY); paragraph.is()) {
            targets.append(paragraph);
        }
    }
}

// Where a text's font goes, found without changing anything: the whole text at once, or where
// the whole cannot be taken at once (a note or a cell that starts or ends with a table), its
// paragraphs.
void AddFontTargets(const Reference<XText>& text, FontTargets& targets)
{
    Reference<css::text::XTextCursor> whole;
    if (!StoryFailure([&] { whole = WholeText(text); })) {
        targets.append(whole);
        return;
    }
    AddParagraphTargets(text, targets);
}

// A table's cells in one step through its whole range (the office refuses it for a table that
// is not one rectangle: merged or split cells).
void SetTableFont(const Reference<css::text::XTextTable>& table, const QString& fontName)
{
    const auto names = table->getCellNames();
    if (names.getLength() == 0)
        return;
    Reference<css::table::XCellRange> range(table, UNO_QUERY_THROW);
    SetFont(range->getCellRangeByName(names[0] + ":" + names[names.getLength() - 1]), fontName);
}

// The story's name in the run log.
QString StoryName(const char* kind, qsizetype index)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index + 1);
}

// Gives a story's targets the font, all of them found first (add), so that a story the office
// cannot give them for is left as it is. A target the office refuses keeps its own font.
// Returns what was not done, for the run log ("" when the whole story has the font): why, for
// a story left as it was; for a story only some parts of which have the font, how many do not.
QString SetStoryFont(const std::function<void(FontTargets&)>& add, const QString& fontName)
{
    FontTargets targets;
    if (const auto failure = StoryFailure([&] { add(targets); }))
        return *failure;
    qsizetype refused = 0;
    QString why;
    for (const Reference<css::uno::XInterface>& target : targets)
        if (const auto failure = StoryFailure([&] { SetFont(target, fontName); }); failure && refused++ == 0)
            why = *failure;
    if (refused == 0 || refused == targets.size())
        return why;
    return QStringLiteral("%1 of its %2 parts keep their own font, the others have it: %3").arg(refused).arg(targets.size()).arg(why);
}

}  // namespace

QStringList SetStoriesFont(const Reference<css::lang::XComponent>& document, const Stories& stories, const QString& fontName)
{
    HoldEdits(document);
    QStringList skipped;
    const auto setFont = [&](const QString& story, const std::function<void(FontTargets&)>& add) {
        const QString left = SetStoryFont(add, fontName);
        if (!left.isEmpty())
            skipped.append(story + QStringLiteral(": ") + left);
    };
    for (const auto& [list, kind] : {std::pair(&stories.replaceable, "text"), std::pair(&stories.shapes, "shape"),
                                     std::pair(&stories.notes, "note")})
        for (qsizetype i = 0; i < list->size(); ++i) {
            const Reference<XText>& text = list->at(i);
            // The whole story in one step where it can be taken at once; else part by part.
            if (!StoryFailure([&] { SetFont(WholeText(text), fontName); }))
                continue;
            setFont(StoryName(kind, i), [&](FontTargets& targets) { AddParagraphTargets(text, targets); });
        }
    for (qsizetype i = 0; i < stories.tables.size(); ++i) {
        const Reference<css::text::XTextTable>& table = stories.tables.at(i);
        if (!StoryFailure([&] { SetTableFont(table, fontName); }))
            continue;
        setFont(StoryName("table", i), [&](FontTargets& targets) {
            for (const Reference<XText>& cell : CellTexts(table))
                AddFontTargets(cell, targets);
        });
    }
    return skipped;
}

css::uno::Any SetStoriesFontOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    return css::uno::Any(ToSequence(SetStoriesFont(document, StoriesOf(document), ToQString(Argument<rtl::OUString>(arguments, "Font")))));
}

css::uno::Any ReleaseEditsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments&)
{
    ReleaseEdits(document);
    return css::uno::Any();
}

}  // namespace office
