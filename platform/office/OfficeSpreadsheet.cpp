// The spreadsheet, presentation and document-property side of a loaded document: sheets, their constant
// text cells read and written as whole arrays (inside the office, SheetCells.h), their drawing
// shapes, slides and notes pages with their shapes, and the document's text properties.
#include "platform/office/OfficeDocument.h"

#include "platform/office/OperationCallback.h"
#include "platform/office/PresentationTexts.h"
#include "platform/office/SheetCells.h"
#include "platform/office/ShapeTypes.h"
#include "platform/office/TextProperties.h"
#include "platform/office/TextSpans.h"
#include "platform/office/UnoSession.h"
#include "platform/office/WorkbookSheets.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/presentation/XPresentationPage.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>

namespace office {

namespace {

Reference<css::container::XIndexAccess> SlidePage(const Reference<css::lang::XComponent>& component, int slide, bool notes)
{
    Reference<css::uno::XInterface> page(SlidesOf(component)->getByIndex(slide), UNO_QUERY_THROW);
    if (notes)
        page = Reference<css::presentation::XPresentationPage>(page, UNO_QUERY_THROW)->getNotesPage();
    return Reference<css::container::XIndexAccess>(page, UNO_QUERY_THROW);
}

}  // namespace

int OfficeDocument::SheetCount() const
{
    TEZDESK_DOCUMENT_CALL("Sheets") { return CachedSheetCount(*m_impl); });
}

QString OfficeDocument::SheetName(int sheet) const
{
    TEZDESK_DOCUMENT_CALL("Sheet name") {
        return ToQString(Reference<css::container::XNamed>(CachedSheet(*m_impl, sheet), UNO_QUERY_THROW)->getName());
    });
}

void OfficeDocument::SetSheetName(int sheet, const QString& name)
{
    TEZDESK_DOCUMENT_CALL("Sheet name") {
        Reference<css::container::XNamed>(CachedSheet(*m_impl, sheet), UNO_QUERY_THROW)->setName(ToOUString(name));
    });
}

QList<TextCellBlock> OfficeDocument::SheetTextCells(int sheet) const
{
    RequireOpen(m_impl.get());
    return RunOperation(*m_impl, "SheetTextCells", QStringLiteral("Text cells of ") + Path(),
                        Arguments({{"Sheet", Any(sal_Int32(sheet))}}), &TextCellBlocksFromAny);
}

namespace {

// A change of cells inside the office, with the workbook's cell layout held as the open change
// of cells asks: held already, held until EndCellChanges, or held for this change alone.
void ChangeCells(OfficeDocument::Impl& document, const char* operation, const QString& what, OperationArguments arguments)
{
    const qsizetype at = arguments.getLength();
    arguments.realloc(at + 2);
    arguments.getArray()[at] = css::beans::NamedValue("LayoutHeld", Any(document.cellLayoutHeld));
    arguments.getArray()[at + 1] = css::beans::NamedValue("KeepLayoutHeld", Any(document.cellChangesOpen));
    // The answer: nothing, or the settings to give back when the held layout ends.
    const Sequence<Any> held = RunOperation(document, operation, what, arguments, [](const Any& answer) {
        return answer.hasValue() ? AnswerValues(answer, 2) : Sequence<Any>();
    });
    if (held.getLength() == 2) {
        document.cellLayoutHeld = true;
        document.heldUndo = held[0];
        document.heldAdjustHeight = held[1];
    }
}

}  // namespace

void OfficeDocument::SetSheetTextCells(int sheet, const QList<TextCellBlock>& blocks, const TextConversion& convert)
{
    for (const TextCellBlock& block : blocks)
        if (block.texts.size() != block.rows * block.columns || block.rows <= 0 || block.columns <= 0 ||
            (block.ownText && block.texts.size() != 1))
            throw OfficeError(OfficeFailure::CallFailed, QStringLiteral("A block of cells with a wrong number of texts"));
    RequireOpen(m_impl.get());
    const Any callback = convert ? Any(TextConversionCallback(convert)) : Any();
    // A cell of its own is a block of its own: a few hundred blocks a call, so that a call on a
    // sheet of very many such cells stays well within the office's time limit.
    constexpr qsizetype kBlocksPerCall = 500;
    for (qsizetype first = 0; first < blocks.size(); first += kBlocksPerCall)
        ChangeCells(*m_impl, "SetSheetTextCells", QStringLiteral("Text cells of ") + Path(),
                    Arguments({{"Sheet", Any(sal_Int32(sheet))},
                               {"Blocks", TextCellBlocksToAny(blocks.mid(first, kBlocksPerCall))},
                               {"Convert", callback}}));
}

void OfficeDocument::SetSheetFont(int sheet, const QString& fontName)
{
    RequireOpen(m_impl.get());
    ChangeCells(*m_impl, "SetSheetFont", QStringLiteral("Sheet font of ") + Path(),
                Arguments({{"Sheet", Any(sal_Int32(sheet))}, {"Font", Any(ToOUString(fontName))}}));
}

void OfficeDocument::BeginCellChanges()
{
    m_impl->cellChangesOpen = true;
}

void OfficeDocument::EndCellChanges()
{
    m_impl->cellChangesOpen = false;
    if (!m_impl->cellLayoutHeld)
        return;
    m_impl->cellLayoutHeld = false;
    TEZDESK_DOCUMENT_CALL("Cell layout") {
        ReleaseCellLayout(m_impl->component, {m_impl->heldUndo, m_impl->heldAdjustHeight});
    });
}

namespace {

ShapeText ShapeTextOf(const Reference<css::uno::XInterface>& shape, int typeCode)
{
    ShapeText entry;
    entry.typeCode = typeCode;
    Reference<css::container::XNamed> named(shape, UNO_QUERY);
    if (named.is())
        entry.name = ToQString(named->getName());
    Reference<css::text::XText> text(shape, UNO_QUERY);
    entry.hasText = text.is();
    if (text.is())
        entry.text = ToQString(text->getString());
    return entry;
}

QList<ShapeText> ShapeTexts(const Reference<css::container::XIndexAccess>& shapes)
{
    QList<ShapeText> result;
    for (sal_Int32 i = 0, n = shapes->getCount(); i < n; ++i) {
        Reference<css::uno::XInterface> shape(shapes->getByIndex(i), UNO_QUERY);
        result.append(ShapeTextOf(shape, TypeCodeOf(shape)));
    }
    return result;
}

void SetShapeText(const Reference<css::text::XText>& shapeText, const QString& before, const QString& text,
                  const QString& fontName, const TextConversion& convert)
{
    WriteConvertedText(shapeText, before, text, convert);
    if (!fontName.isEmpty())
        SetFont(shapeText, fontName);
}

const SheetShape& SheetShapeAt(const std::vector<SheetShape>& shapes, int index)
{
    if (index < 0 || index >= int(shapes.size()))
        throw css::lang::IndexOutOfBoundsException("There is no shape " + rtl::OUString::number(index + 1));
    return shapes.at(index);
}

}  // namespace

QList<ShapeText> OfficeDocument::SheetShapes(int sheet) const
{
    TEZDESK_DOCUMENT_CALL("Shapes") {
        QList<ShapeText> result;
        for (const SheetShape& shape : CachedSheetShapes(*m_impl, sheet))
            result.append(ShapeTextOf(shape.shape, TypeCodeOfShapeType(ToQString(shape.type), shape.shape)));
        return result;
    });
}

void OfficeDocument::SetSheetShapeText(int sheet, int index, const QString& before, const QString& text,
                                      const QString& fontName, const TextConversion& convert)
{
    TEZDESK_DOCUMENT_CALL("Shape text") {
        const SheetShape& shape = SheetShapeAt(CachedSheetShapes(*m_impl, sheet), index);
        SetShapeText(Reference<css::text::XText>(shape.shape, UNO_QUERY_THROW), before, text, fontName, convert);
    });
}

QStringList OfficeDocument::SheetRunStyles(int sheet) const
{
    TEZDESK_DOCUMENT_CALL("Run styles") {
        QStringList runs;
        Reference<css::table::XCellRange> cells(CachedSheet(*m_impl, sheet), UNO_QUERY_THROW);
        for (const TextCellBlock& block : TextCellsOf(Reference<css::sheet::XSpreadsheet>(cells, UNO_QUERY_THROW)))
            for (int r = 0; r < block.rows; ++r)
                for (int c = 0; c < block.columns; ++c)
                    runs += RunStylesOf(Reference<css::text::XText>(
                        cells->getCellByPosition(block.firstColumn + c, block.firstRow + r), UNO_QUERY_THROW));
        for (const SheetShape& shape : CachedSheetShapes(*m_impl, sheet)) {
            Reference<css::text::XText> text(shape.shape, UNO_QUERY);
            if (text.is())
                runs += RunStylesOf(text);
        }
        return runs;
    });
}

QList<ShapeText> OfficeDocument::SlideShapes(int slide, bool notes) const
{
    TEZDESK_DOCUMENT_CALL("Shapes") { return ShapeTexts(SlidePage(m_impl->component, slide, notes)); });
}

QStringList OfficeDocument::TextProperties() const
{
    RequireOpen(m_impl.get());
    return RunOperation(*m_impl, "TextProperties", QStringLiteral("Document properties of ") + Path(), {},
                        [](const Any& answer) { return ToQStringList(AnswerAs<Sequence<rtl::OUString>>(answer)); });
}

QStringList OfficeDocument::TextPropertyNames() { return office::TextPropertyNames(); }

void OfficeDocument::SetTextProperties(const QStringList& values)
{
    if (values.size() != TextPropertyNames().size())
        throw OfficeError(OfficeFailure::CallFailed, QStringLiteral("One value per text property expected"));
    RequireOpen(m_impl.get());
    RunOperation(*m_impl, "SetTextProperties", QStringLiteral("Document properties of ") + Path(),
                 Arguments({{"Values", Any(ToSequence(values))}}));
}

}  // namespace office
