#include "platform/office/WorkbookSheets.h"

#include "platform/office/ShapeTypes.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/sheet/XSheetAnnotationShapeSupplier.hpp>
#include <com/sun/star/sheet/XSheetAnnotationsSupplier.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>

namespace office {

namespace {

WorkbookSheets& SheetsOf(OfficeDocument::Impl& document)
{
    if (!document.sheets) {
        auto sheets = std::make_shared<WorkbookSheets>();
        Reference<css::sheet::XSpreadsheetDocument> workbook(document.component, UNO_QUERY_THROW);
        sheets->sheets.set(workbook->getSheets(), UNO_QUERY_THROW);
        const sal_Int32 count = sheets->sheets->getCount();
        sheets->sheet.resize(count);
        sheets->shapes.resize(count);
        document.sheets = std::move(sheets);
    }
    return *document.sheets;
}

// Whether a shape of a sheet's drawing page is the caption of a cell's note: the office keeps
// those on its internal layer (a shown note) or its hidden layer (a hidden one read from
// Office XML); a note is reached through the sheet's notes instead, shown or not.
bool IsNoteCaption(const Reference<css::uno::XInterface>& shape, const rtl::OUString& type)
{
    constexpr sal_Int16 kInternalLayer = 2, kHiddenLayer = 4;
    if (type != "com.sun.star.drawing.CaptionShape")
        return false;
    Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY);
    sal_Int16 layer = -1;
    return properties.is() && (properties->getPropertyValue("LayerID") >>= layer) &&
           (layer == kInternalLayer || layer == kHiddenLayer);
}

void CheckIndex(const WorkbookSheets& sheets, int sheet)
{
    if (sheet < 0 || sheet >= int(sheets.sheet.size()))
        throw css::lang::IndexOutOfBoundsException("There is no sheet " + rtl::OUString::number(sheet + 1));
}

}  // namespace

int CachedSheetCount(OfficeDocument::Impl& document)
{
    return int(SheetsOf(document).sheet.size());
}

Reference<css::sheet::XSpreadsheet> CachedSheet(OfficeDocument::Impl& document, int sheet)
{
    WorkbookSheets& sheets = SheetsOf(document);
    CheckIndex(sheets, sheet);
    Reference<css::sheet::XSpreadsheet>& found = sheets.sheet[sheet];
    if (!found.is())
        found.set(sheets.sheets->getByIndex(sheet), UNO_QUERY_THROW);
    return found;
}

const std::vector<SheetShape>& CachedSheetShapes(OfficeDocument::Impl& document, int sheet)
{
    const Reference<css::sheet::XSpreadsheet> spreadsheet = CachedSheet(document, sheet);
    std::optional<std::vector<SheetShape>>& found = document.sheets->shapes[sheet];
    if (found)
        return *found;
    const Reference<css::container::XIndexAccess> page = DrawPageShapesOf(spreadsheet);
    std::vector<SheetShape> shapes;
    for (sal_Int32 i = 0, n = page->getCount(); i < n; ++i) {
        Reference<css::uno::XInterface> shape(page->getByIndex(i), UNO_QUERY);
        const rtl::OUString type = ShapeTypeOf(shape);
        if (!IsNoteCaption(shape, type))
            shapes.push_back({shape, type});
    }
    Reference<css::container::XIndexAccess> notes(
        Reference<css::sheet::XSheetAnnotationsSupplier>(spreadsheet, UNO_QUERY_THROW)->getAnnotations(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0, n = notes->getCount(); i < n; ++i) {
        Reference<css::sheet::XSheetAnnotationShapeSupplier> note(notes->getByIndex(i), UNO_QUERY_THROW);
        shapes.push_back({Reference<css::uno::XInterface>(note->getAnnotationShape(), UNO_QUERY_THROW), kCellNoteType});
    }
    found = std::move(shapes);
    return *found;
}

}  // namespace office
