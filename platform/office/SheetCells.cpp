#include "platform/office/SheetCells.h"

#include "platform/office/ShapeTypes.h"
#include "platform/office/TextSpans.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/CellProtection.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include <QSet>

#include <optional>

namespace office {

namespace {

using Cell = std::pair<sal_Int32, sal_Int32>;  // row, column

// The text cells that the sheet's protection keeps from being written: none on a sheet that is
// not protected.
QSet<Cell> LockedCells(const Reference<css::sheet::XSpreadsheet>& sheet, const Reference<css::sheet::XSheetCellRanges>& texts)
{
    QSet<Cell> cells;
    if (!Reference<css::util::XProtectable>(sheet, UNO_QUERY_THROW)->isProtected())
        return cells;
    const Reference<css::table::XCellRange> range(sheet, UNO_QUERY_THROW);
    for (const css::table::CellRangeAddress& address : texts->getRangeAddresses())
        for (sal_Int32 row = address.StartRow; row <= address.EndRow; ++row)
            for (sal_Int32 column = address.StartColumn; column <= address.EndColumn; ++column) {
                css::util::CellProtection protection;
                Reference<css::beans::XPropertySet>(range->getCellByPosition(column, row), UNO_QUERY_THROW)
                        ->getPropertyValue("CellProtection") >>= protection;
                if (protection.IsLocked)
                    cells.insert({row, column});
            }
    return cells;
}

// The cells written through their own text: those whose text has more than one formatting
// run, and those with a note.
QSet<Cell> OwnTextCells(const Reference<css::sheet::XCellRangesQuery>& query)
{
    QSet<Cell> cells;
    Reference<css::sheet::XSheetCellRanges> ranges =
        query->queryContentCells(css::sheet::CellFlags::FORMATTED | css::sheet::CellFlags::ANNOTATION);
    for (const css::table::CellRangeAddress& address : ranges->getRangeAddresses())
        for (sal_Int32 row = address.StartRow; row <= address.EndRow; ++row)
            for (sal_Int32 column = address.StartColumn; column <= address.EndColumn; ++column)
                cells.insert({row, column});
    return cells;
}

// The rows [firstRow, lastRow] and columns [firstColumn, lastColumn] of a text range read whole.
TextCellBlock SubBlock(const TextCellBlock& range, sal_Int32 firstRow, sal_Int32 lastRow, sal_Int32 firstColumn,
                       sal_Int32 lastColumn)
{
    TextCellBlock block;
    block.firstRow = firstRow;
    block.firstColumn = firstColumn;
    block.rows = lastRow - firstRow + 1;
    block.columns = lastColumn - firstColumn + 1;
    for (sal_Int32 row = firstRow; row <= lastRow; ++row)
        for (sal_Int32 column = firstColumn; column <= lastColumn; ++column)
            block.texts.append(range.texts.at((row - range.firstRow) * range.columns + column - range.firstColumn));
    return block;
}

// A text range cut so that each cell of its own and each locked cell is a block of its own:
// rows without one stay together, a row with one is cut around it.
void AppendCut(const TextCellBlock& range, const QSet<Cell>& own, const QSet<Cell>& locked, QList<TextCellBlock>& blocks)
{
    const sal_Int32 lastRow = range.firstRow + range.rows - 1;
    const sal_Int32 lastColumn = range.firstColumn + range.columns - 1;
    const auto alone = [&](sal_Int32 row, sal_Int32 column) { return own.contains({row, column}) || locked.contains({row, column}); };
    const auto rowHasOne = [&](sal_Int32 row) {
        for (sal_Int32 column = range.firstColumn; column <= lastColumn; ++column)
            if (alone(row, column))
                return true;
        return false;
    };
    sal_Int32 bandStart = range.firstRow;
    for (sal_Int32 row = range.firstRow; row <= lastRow + 1; ++row) {
        if (row <= lastRow && !rowHasOne(row))
            continue;
        if (bandStart < row)
            blocks.append(SubBlock(range, bandStart, row - 1, range.firstColumn, lastColumn));
        bandStart = row + 1;
        if (row > lastRow)
            break;
        sal_Int32 segmentStart = range.firstColumn;
        for (sal_Int32 column = range.firstColumn; column <= lastColumn + 1; ++column) {
            if (column <= lastColumn && !alone(row, column))
                continue;
            if (segmentStart < column)
                blocks.append(SubBlock(range, row, row, segmentStart, column - 1));
            if (column <= lastColumn) {
                blocks.append(SubBlock(range, row, row, column, column));
                blocks.last().ownText = own.contains({row, column});
                blocks.last().locked = locked.contains({row, column});
            }
            segmentStart = column + 1;
        }
    }
}

Reference<css::sheet::XSpreadsheet> SheetOf(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    const sal_Int32 sheet = Argument<sal_Int32>(arguments, "Sheet");
    Reference<css::container::XIndexAccess> sheets(
        Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(), UNO_QUERY_THROW);
    if (sheet < 0 || sheet >= sheets->getCount())
        throw css::lang::IndexOutOfBoundsException("There is no sheet " + rtl::OUString::number(sheet + 1));
    return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(sheet), UNO_QUERY_THROW);
}

// Runs a change of cells with the cell layout held as the arguments ask (see SheetCells.h).
template <class F>
Any WithCellLayoutHeld(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments, F&& change)
{
    std::optional<HeldCellLayout> held;
    if (!Argument<bool>(arguments, "LayoutHeld"))
        held = HoldCellLayout(document);
    const bool keep = Argument<bool>(arguments, "KeepLayoutHeld");
    try {
        change();
    } catch (...) {
        if (held)
            ReleaseCellLayout(document, *held);
        throw;
    }
    if (!held)
        return Any();
    if (!keep) {
        ReleaseCellLayout(document, *held);
        return Any();
    }
    const Any settings[] = {held->undo, held->adjustHeight};
    return Any(Sequence<Any>(settings, 2));
}

}  // namespace

// The sheet's constant text cells, in blocks, each cell of its own a block of its own.
QList<TextCellBlock> TextCellsOf(const Reference<css::sheet::XSpreadsheet>& sheet)
{
    QList<TextCellBlock> blocks;
    Reference<css::sheet::XCellRangesQuery> query(sheet, UNO_QUERY_THROW);
    Reference<css::sheet::XSheetCellRanges> ranges = query->queryContentCells(css::sheet::CellFlags::STRING);
    Reference<css::container::XIndexAccess> rangeList(ranges, UNO_QUERY_THROW);
    const sal_Int32 count = rangeList->getCount();
    QSet<Cell> own = count > 0 ? OwnTextCells(query) : QSet<Cell>();
    const QSet<Cell> locked = count > 0 ? LockedCells(sheet, ranges) : QSet<Cell>();
    const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < count; ++i) {
        Reference<css::sheet::XCellRangeData> data(rangeList->getByIndex(i), UNO_QUERY_THROW);
        const auto address = Reference<css::sheet::XCellRangeAddressable>(data, UNO_QUERY_THROW)->getRangeAddress();
        TextCellBlock block;
        block.firstRow = address.StartRow;
        block.firstColumn = address.StartColumn;
        block.rows = address.EndRow - address.StartRow + 1;
        block.columns = address.EndColumn - address.StartColumn + 1;
        const Sequence<Sequence<Any>> rows = data->getDataArray();
        for (const Sequence<Any>& row : rows)
            for (const Any& cell : row) {
                rtl::OUString text;
                cell >>= text;
                block.texts.append(ToQString(text));
            }
        // The array gives a tab or field inside a cell of several paragraphs as the office's
        // inner mark U+0001; the cell's own text gives it as it is, and such a cell is
        // written through its own text.
        for (qsizetype k = 0; k < block.texts.size(); ++k) {
            if (!block.texts.at(k).contains(QChar(0x0001)))
                continue;
            const sal_Int32 row = block.firstRow + sal_Int32(k / block.columns);
            const sal_Int32 column = block.firstColumn + sal_Int32(k % block.columns);
            block.texts[k] =
                ToQString(Reference<css::text::XText>(cells->getCellByPosition(column, row), UNO_QUERY_THROW)->getString());
            own.insert({row, column});
        }
        if (own.isEmpty() && locked.isEmpty())
            blocks.append(block);
        else
            AppendCut(block, own, locked, blocks);
    }
    return blocks;
}

Any TextCellBlocksToAny(const QList<TextCellBlock>& blocks)
{
    Sequence<Any> items(sal_Int32(blocks.size()));
    Any* out = items.getArray();
    for (const TextCellBlock& block : blocks) {
        const Any fields[] = {Any(sal_Int32(block.firstRow)), Any(sal_Int32(block.firstColumn)), Any(sal_Int32(block.rows)),
                              Any(sal_Int32(block.columns)), Any(ToSequence(block.texts)), Any(block.ownText), Any(block.locked)};
        *out++ <<= Sequence<Any>(fields, std::size(fields));
    }
    return Any(items);
}

QList<TextCellBlock> TextCellBlocksFromAny(const Any& any)
{
    Sequence<Any> items;
    any >>= items;
    QList<TextCellBlock> blocks;
    for (const Any& item : items) {
        Sequence<Any> fields;
        sal_Int32 numbers[4] = {};
        Sequence<rtl::OUString> texts;
        TextCellBlock block;
        if (!(item >>= fields) || fields.getLength() != 7 || !(fields[0] >>= numbers[0]) || !(fields[1] >>= numbers[1]) ||
            !(fields[2] >>= numbers[2]) || !(fields[3] >>= numbers[3]) || !(fields[4] >>= texts) ||
            !(fields[5] >>= block.ownText) || !(fields[6] >>= block.locked))
            throw css::uno::RuntimeException("a block of cells that cannot be read");
        block.firstRow = int(numbers[0]);
        block.firstColumn = int(numbers[1]);
        block.rows = int(numbers[2]);
        block.columns = int(numbers[3]);
        block.texts = ToQStringList(texts);
        blocks.append(block);
    }
    return blocks;
}

HeldCellLayout HoldCellLayout(const Reference<css::lang::XComponent>& workbook)
{
    Reference<css::beans::XPropertySet> settings(workbook, UNO_QUERY_THROW);
    HeldCellLayout held{settings->getPropertyValue("IsUndoEnabled"), settings->getPropertyValue("IsAdjustHeightEnabled")};
    settings->setPropertyValue("IsUndoEnabled", Any(false));
    settings->setPropertyValue("IsAdjustHeightEnabled", Any(false));
    return held;
}

void ReleaseCellLayout(const Reference<css::lang::XComponent>& workbook, const HeldCellLayout& held)
{
    Reference<css::beans::XPropertySet> settings(workbook, UNO_QUERY_THROW);
    settings->setPropertyValue("IsAdjustHeightEnabled", held.adjustHeight);
    settings->setPropertyValue("IsUndoEnabled", held.undo);
}

Any SheetTextCellsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    return TextCellBlocksToAny(TextCellsOf(SheetOf(document, arguments)));
}

namespace {

// Writes one block's texts (see OfficeDocument::SetSheetTextCells).
void WriteBlock(const Reference<css::table::XCellRange>& cells, const TextCellBlock& block, const TextConversion& convert)
{
    if (block.ownText) {
        // The cell's text cursor moves by UTF-16 units, as a drawing shape's does.
        const Reference<css::text::XText> text(cells->getCellByPosition(block.firstColumn, block.firstRow), UNO_QUERY_THROW);
        WriteConvertedText(text, ToQString(text->getString()), block.texts.first(), convert);
        return;
    }
    Reference<css::sheet::XCellRangeData> data(
        cells->getCellRangeByPosition(block.firstColumn, block.firstRow, block.firstColumn + block.columns - 1,
                                      block.firstRow + block.rows - 1),
        UNO_QUERY_THROW);
    Sequence<Sequence<Any>> rows(block.rows);
    auto* rowData = rows.getArray();
    for (int r = 0; r < block.rows; ++r) {
        Sequence<Any> row(block.columns);
        auto* cellData = row.getArray();
        for (int c = 0; c < block.columns; ++c)
            cellData[c] <<= ToOUString(block.texts.at(r * block.columns + c));
        rowData[r] = row;
    }
    data->setDataArray(rows);
}

}  // namespace

Any SetSheetTextCellsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    const QList<TextCellBlock> blocks = TextCellBlocksFromAny(ArgumentOf(arguments, "Blocks"));
    const Reference<css::table::XCellRange> cells(SheetOf(document, arguments), UNO_QUERY_THROW);
    const TextConversion convert = ConversionThroughCallback(arguments, "Convert");
    return WithCellLayoutHeld(document, arguments, [&] {
        for (const TextCellBlock& block : blocks)
            if (!block.locked)
                WriteBlock(cells, block, convert);
    });
}

Any SetSheetFontOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments)
{
    Reference<css::sheet::XUsedAreaCursor> cursor(SheetOf(document, arguments)->createCursor(), UNO_QUERY_THROW);
    cursor->gotoStartOfUsedArea(false);
    cursor->gotoEndOfUsedArea(true);
    const QString fontName = ToQString(Argument<rtl::OUString>(arguments, "Font"));
    return WithCellLayoutHeld(document, arguments, [&] { SetFont(cursor, fontName); });
}

}  // namespace office
