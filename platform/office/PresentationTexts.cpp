#include "platform/office/PresentationTexts.h"

#include "platform/office/ShapeTypes.h"
#include "platform/office/TextSpans.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/presentation/XHandoutMasterSupplier.hpp>
#include <com/sun/star/presentation/XPresentationPage.hpp>
#include <com/sun/star/table/XTable.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <algorithm>

namespace office {

namespace {

using PageId = OfficeDocument::PageId;
using PageKind = OfficeDocument::PageKind;
using PageText = OfficeDocument::PageText;

Reference<css::drawing::XDrawPage> NotesOf(const Reference<css::drawing::XDrawPage>& page)
{
    return Reference<css::presentation::XPresentationPage>(page, UNO_QUERY_THROW)->getNotesPage();
}

Reference<css::drawing::XShape> ShapeAt(const Reference<css::container::XIndexAccess>& shapes, sal_Int32 index)
{
    Reference<css::drawing::XShape> shape;
    shapes->getByIndex(index) >>= shape;
    return shape;
}

Reference<css::table::XTable> TableOf(const Reference<css::drawing::XShape>& shape)
{
    return Reference<css::table::XTable>(
        Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)->getPropertyValue("Model"), UNO_QUERY_THROW);
}

// The shape's type code; embedded objects (charts among them) and groups by their own codes,
// a shape of the presentation's layout as a placeholder.
int PresentationTypeCode(const QString& type, const Reference<css::drawing::XShape>& shape)
{
    if (type.endsWith(QLatin1String("TableShape")))
        return OfficeDocument::kShapeTable;
    const int code = TypeCodeOfShapeType(type, shape);
    if (code == kShapeChart || code == kShapeEmbeddedOLEObject || code == kShapeGroup)
        return code;
    if (type.startsWith(QLatin1String("com.sun.star.presentation.")))
        return OfficeDocument::kShapePlaceholder;
    return code;
}

// Whether the shape is a placeholder still empty, showing the office's prompt in place of text.
bool ShowsPrompt(const Reference<css::uno::XInterface>& object)
{
    const Reference<css::beans::XPropertySet> properties(object, UNO_QUERY);
    if (!properties.is() || !properties->getPropertySetInfo()->hasPropertyByName("IsEmptyPresentationObject"))
        return false;
    bool empty = false;
    properties->getPropertyValue("IsEmptyPresentationObject") >>= empty;
    return empty;
}

void AppendText(const Reference<css::uno::XInterface>& object, const PageText& where, PageFinds& finds)
{
    Reference<css::text::XText> text(object, UNO_QUERY);
    if (!text.is())
        return;
    FoundText found{where, text, {}};
    found.where.prompt = ShowsPrompt(object);
    found.where.text = ToQString(text->getString());
    if (!found.where.text.isEmpty())
        finds.texts.push_back(std::move(found));
}

// Whether the change writes anything: a text changed, or a shape's text given the font (a
// page's own text has none).
bool Writes(const PageText& read, const PageText& change, const QString& fontName)
{
    if (change.leave)
        return false;
    const bool changed = !change.text.isNull() && change.text != read.text;
    return changed || (read.property.isEmpty() && !fontName.isEmpty());
}

void WritePageText(const FoundText& found, TextModel model, const PageText& change, const QString& fontName,
                   const TextConversion& convert)
{
    if (change.leave)
        return;
    if (!found.where.property.isEmpty()) {
        if (Writes(found.where, change, fontName))
            found.page->setPropertyValue(ToOUString(found.where.property), Any(ToOUString(change.text)));
        return;
    }
    if (!change.text.isNull())
        WriteConvertedText(found.text, std::move(model), found.where.text, change.text, convert);
    if (!fontName.isEmpty())
        SetFont(found.text, fontName);
}

// A text laid out on the first master and taken away again (see RewritePageTextsOperation).
void LayOutOnMaster(const Reference<css::lang::XComponent>& document)
{
    const Reference<css::container::XIndexAccess> masters = MastersOf(document);
    Reference<css::drawing::XShapes> master;
    if (masters->getCount() == 0 || !(masters->getByIndex(0) >>= master) || !master.is())
        return;
    const Reference<css::drawing::XShape> text(
        Reference<css::lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)->createInstance("com.sun.star.drawing.TextShape"),
        UNO_QUERY_THROW);
    master->add(text);
    Reference<css::beans::XPropertySet>(text, UNO_QUERY_THROW)->setPropertyValue("TextAutoGrowHeight", Any(true));
    Reference<css::text::XText>(text, UNO_QUERY_THROW)->setString(" ");
    master->remove(text);
}

// Rewrites the texts found, through the callback, and writes those that changed; true when
// any text was written or given the font.
bool RewriteFound(const std::vector<FoundText>& found, const OperationArguments& arguments, const QString& fontName)
{
    QList<PageText> texts;
    texts.reserve(qsizetype(found.size()));
    for (const FoundText& f : found)
        texts.append(f.where);
    const auto rewrite = [&](const QList<PageText>& before) {
        const QList<PageText> after = PageTextsFromAny(CallBack(arguments, "Rewrite", Arguments({{"Texts", PageTextsToAny(before)}})));
        if (after.size() != before.size())
            throw css::uno::RuntimeException("the rewritten texts do not match the texts read");
        return after;
    };
    texts = rewrite(texts);
    // Every changed shape text's model is read before any text is written.
    std::vector<TextModel> models(found.size());
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const PageText& read = found.at(size_t(k)).where;
        if (read.property.isEmpty() && !texts.at(k).leave && !texts.at(k).text.isNull() && texts.at(k).text != read.text)
            models[size_t(k)] = ModelOfText(found.at(size_t(k)).text);
    }
    bool wrote = false;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        const PageText& read = found.at(size_t(k)).where;
        const auto convert = [&](const QString& text) {
            PageText again = read;
            again.text = text;
            const PageText done = rewrite({again}).value(0);
            return done.leave ? QString() : done.text;
        };
        const PageText& change = texts.at(k);
        wrote = wrote || Writes(read, change, fontName);
        WritePageText(found.at(size_t(k)), std::move(models[size_t(k)]), change, fontName, convert);
    }
    return wrote;
}

}  // namespace

Reference<css::container::XIndexAccess> SlidesOf(const Reference<css::lang::XComponent>& document)
{
    return Reference<css::container::XIndexAccess>(
        Reference<css::drawing::XDrawPagesSupplier>(document, UNO_QUERY_THROW)->getDrawPages(), UNO_QUERY_THROW);
}

Reference<css::container::XIndexAccess> MastersOf(const Reference<css::lang::XComponent>& document)
{
    return Reference<css::container::XIndexAccess>(
        Reference<css::drawing::XMasterPagesSupplier>(document, UNO_QUERY_THROW)->getMasterPages(), UNO_QUERY_THROW);
}

Reference<css::drawing::XDrawPage> FindPage(const Reference<css::lang::XComponent>& document,
                                            const Reference<css::container::XIndexAccess>& slides,
                                            const Reference<css::container::XIndexAccess>& masters, PageId page)
{
    Reference<css::drawing::XDrawPage> result;
    switch (page.kind) {
    case PageKind::Slide:
    case PageKind::SlideNotes:
        slides->getByIndex(page.index) >>= result;
        break;
    case PageKind::Master:
    case PageKind::MasterNotes:
        masters->getByIndex(page.index) >>= result;
        break;
    case PageKind::HandoutMaster:
        result = Reference<css::presentation::XHandoutMasterSupplier>(document, UNO_QUERY_THROW)->getHandoutMasterPage();
        break;
    }
    if (result.is() && (page.kind == PageKind::SlideNotes || page.kind == PageKind::MasterNotes))
        result = NotesOf(result);
    if (!result.is())
        throw css::uno::RuntimeException("no such page");
    return result;
}

void CollectPageOwnTexts(const Reference<css::drawing::XDrawPage>& page, PageFinds& finds)
{
    const Reference<css::beans::XPropertySet> properties(page, UNO_QUERY);
    if (!properties.is())
        return;
    const Reference<css::beans::XPropertySetInfo> info = properties->getPropertySetInfo();
    for (const char* name : {"HeaderText", "FooterText", "DateTimeText"}) {
        const rtl::OUString property = rtl::OUString::createFromAscii(name);
        if (!info->hasPropertyByName(property))
            continue;
        // A date that is a field shows the day it is shown; its text is not used.
        bool fixed = false;
        if (property == "DateTimeText" &&
            (!info->hasPropertyByName("IsDateTimeFixed") || !(properties->getPropertyValue("IsDateTimeFixed") >>= fixed) || !fixed))
            continue;
        rtl::OUString text;
        properties->getPropertyValue(property) >>= text;
        if (text.isEmpty())
            continue;
        FoundText found;
        found.where.property = QString::fromLatin1(name);
        found.where.text = ToQString(text);
        found.page = properties;
        finds.texts.push_back(std::move(found));
    }
}

void CollectTexts(const Reference<css::container::XIndexAccess>& shapes, sal_Int32 first, sal_Int32 last,
                  const QList<int>& path, PageFinds& finds)
{
    for (sal_Int32 i = first; i < last; ++i) {
        const Reference<css::drawing::XShape> shape = ShapeAt(shapes, i);
        if (!shape.is())
            continue;
        PageText where;
        where.path = path;
        where.path.append(int(i));
        const QString type = ToQString(ShapeTypeOf(shape));
        where.typeCode = PresentationTypeCode(type, shape);
        switch (where.typeCode) {
        case kShapeChart:
        case kShapeEmbeddedOLEObject:
            finds.objects = true;
            break;
        case kShapeFormControl:
            break;
        case kShapeGroup: {
            const Reference<css::container::XIndexAccess> members(shape, UNO_QUERY_THROW);
            CollectTexts(members, 0, members->getCount(), where.path, finds);
            break;
        }
        case OfficeDocument::kShapeTable: {
            const Reference<css::table::XTable> table = TableOf(shape);
            for (sal_Int32 row = 0, rows = table->getRowCount(); row < rows; ++row)
                for (sal_Int32 column = 0, columns = table->getColumnCount(); column < columns; ++column) {
                    where.row = int(row);
                    where.column = int(column);
                    AppendText(table->getCellByPosition(column, row), where, finds);
                }
            break;
        }
        default:
            AppendText(shape, where, finds);
        }
    }
}

Reference<css::text::XText> TextAt(const Reference<css::drawing::XDrawPage>& page, const PageText& where)
{
    Reference<css::container::XIndexAccess> shapes(page, UNO_QUERY_THROW);
    Reference<css::drawing::XShape> shape;
    for (int k = 0; k < where.path.size(); ++k) {
        shape = ShapeAt(shapes, where.path.at(k));
        if (k + 1 < where.path.size())
            shapes = Reference<css::container::XIndexAccess>(shape, UNO_QUERY_THROW);
    }
    if (where.row >= 0)
        return Reference<css::text::XText>(TableOf(shape)->getCellByPosition(where.column, where.row), UNO_QUERY_THROW);
    return Reference<css::text::XText>(shape, UNO_QUERY_THROW);
}

Any RewritePageTextsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    const PageId page{PageKind(Argument<sal_Int32>(arguments, "Kind")), int(Argument<sal_Int32>(arguments, "Index"))};
    const sal_Int32 first = Argument<sal_Int32>(arguments, "First");
    const Reference<css::drawing::XDrawPage> drawPage = FindPage(document, SlidesOf(document), MastersOf(document), page);
    const sal_Int32 count = drawPage->getCount();
    const sal_Int32 last = std::min(count, first + kShapesPerCall);
    PageFinds finds;
    if (first == 0)
        CollectPageOwnTexts(drawPage, finds);
    CollectTexts(Reference<css::container::XIndexAccess>(drawPage, UNO_QUERY_THROW), first, last, {}, finds);
    // (Locking the presentation's controllers meanwhile would save a little, but the office
    // then loses the font given to a table cell.)
    const bool wrote = !finds.texts.empty() && RewriteFound(finds.texts, arguments, ToQString(Argument<rtl::OUString>(arguments, "Font")));
    // Laying out a text on a slide or a notes page leaves the office working out page fields
    // (date, footer, slide number) for that page, and a master's fields would then be stored
    // as that page shows them; laying out one on a master gives them back their own form.
    if (wrote && (page.kind == PageKind::Slide || page.kind == PageKind::SlideNotes))
        LayOutOnMaster(document);
    const Any result[] = {Any(count), Any(finds.objects)};
    return Any(Sequence<Any>(result, 2));
}

Any PresentationOutlineOperation(const Reference<css::lang::XComponent>& document, const OperationArguments&)
{
    const Reference<css::container::XIndexAccess> slides = SlidesOf(document);
    Sequence<rtl::OUString> names(slides->getCount());
    Sequence<sal_Int32> numbers(slides->getCount());
    for (sal_Int32 i = 0; i < names.getLength(); ++i) {
        const Reference<css::container::XNamed> slide(slides->getByIndex(i), UNO_QUERY_THROW);
        names.getArray()[i] = slide->getName();
        sal_Int32 number = i + 1;
        Reference<css::beans::XPropertySet>(slide, UNO_QUERY_THROW)->getPropertyValue("Number") >>= number;
        numbers.getArray()[i] = number;
    }
    const Any outline[] = {Any(MastersOf(document)->getCount()), Any(names), Any(numbers)};
    return Any(Sequence<Any>(outline, std::size(outline)));
}

Any PageTextsToAny(const QList<PageText>& texts)
{
    Sequence<Any> items(sal_Int32(texts.size()));
    Any* out = items.getArray();
    for (const PageText& text : texts) {
        const Sequence<sal_Int32> path(text.path.constData(), sal_Int32(text.path.size()));
        const Any fields[] = {Any(path), Any(sal_Int32(text.row)), Any(sal_Int32(text.column)), Any(sal_Int32(text.typeCode)),
                              text.text.isNull() ? Any() : Any(ToOUString(text.text)), Any(text.leave), Any(text.prompt),
                              Any(ToOUString(text.property))};
        *out++ <<= Sequence<Any>(fields, std::size(fields));
    }
    return Any(items);
}

QList<PageText> PageTextsFromAny(const Any& any)
{
    Sequence<Any> items;
    any >>= items;
    QList<PageText> texts;
    texts.reserve(items.getLength());
    for (const Any& item : items) {
        Sequence<Any> fields;
        if (!(item >>= fields) || fields.getLength() != 8)
            throw css::uno::RuntimeException("a page text that cannot be read");
        PageText text;
        Sequence<sal_Int32> path;
        fields[0] >>= path;
        for (sal_Int32 index : path)
            text.path.append(int(index));
        sal_Int32 number = -1;
        fields[1] >>= number;
        text.row = int(number);
        fields[2] >>= number;
        text.column = int(number);
        fields[3] >>= number;
        text.typeCode = int(number);
        rtl::OUString string;
        if (fields[4] >>= string)
            text.text = ToQString(string);
        fields[5] >>= text.leave;
        fields[6] >>= text.prompt;
        if (fields[7] >>= string)
            text.property = ToQString(string);
        texts.append(text);
    }
    return texts;
}

}  // namespace office
