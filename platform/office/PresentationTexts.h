#pragma once
// Inside the office layer only, on both sides of the office connection: the texts of a
// presentation's pages (a slide, a notes page, a master, a master's notes page, the handout
// master): those of its shapes, of the members of its groups at any depth and of every cell
// of its tables, found by walking the page, and written back stretch by stretch with the font.
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeOperations.h"
#include "platform/office/UnoStrings.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/text/XText.hpp>

#include <vector>

namespace office {

Reference<css::container::XIndexAccess> SlidesOf(const Reference<css::lang::XComponent>& document);
Reference<css::container::XIndexAccess> MastersOf(const Reference<css::lang::XComponent>& document);
// The page, its slide or master taken from the given lists of the document.
Reference<css::drawing::XDrawPage> FindPage(const Reference<css::lang::XComponent>& document,
                                            const Reference<css::container::XIndexAccess>& slides,
                                            const Reference<css::container::XIndexAccess>& masters,
                                            OfficeDocument::PageId page);

// A text found on a page, with the office's object that holds it: a shape's text, or for the
// page's own text (where.property) the page's properties.
struct FoundText {
    OfficeDocument::PageText where;
    Reference<css::text::XText> text;
    Reference<css::beans::XPropertySet> page;
};

// What a walk over a page finds: its texts.
struct PageFinds {
    std::vector<FoundText> texts;
    bool objects = false;  // a chart or another embedded object met
};

// The page's own non-empty header, footer and fixed date texts, kept as its properties.
void CollectPageOwnTexts(const Reference<css::drawing::XDrawPage>& page, PageFinds& finds);
// The non-empty texts of the shapes from first up to (not including) last, at any depth.
void CollectTexts(const Reference<css::container::XIndexAccess>& shapes, sal_Int32 first, sal_Int32 last,
                  const QList<int>& path, PageFinds& finds);
// The text at the place a PageText names.
Reference<css::text::XText> TextAt(const Reference<css::drawing::XDrawPage>& page, const OfficeDocument::PageText& where);

// Shapes read and written in one call of the operation: enough that the call's own cost
// does not count, few enough that no call comes near the office's time limit.
constexpr sal_Int32 kShapesPerCall = 200;

// The operation "RewritePageTexts": the page ("Kind", "Index") from its shape "First" on, up
// to kShapesPerCall shapes, and the page's own texts in the first call: their texts are read,
// given to the callback "Rewrite" (which changes them in place and keeps their number; a
// changed text that holds fields is given to it once more alone, with each field as U+FFFC)
// and written back stretch by stretch (a text to be left, or whose text is null, is not
// written), each shape's text not left with the font "Font". Returns the page's shape count
// and whether a chart or other embedded object was met among these shapes, as a sequence of
// two.
css::uno::Any RewritePageTextsOperation(const Reference<css::lang::XComponent>& document,
                                        const OperationArguments& arguments);

// The operation "PresentationOutline": the number of masters, every slide's name and every
// slide's number, as a sequence of the count, a sequence of the names and one of the numbers.
css::uno::Any PresentationOutlineOperation(const Reference<css::lang::XComponent>& document,
                                           const OperationArguments& arguments);

// Page texts as they cross the connection to the callback and back.
css::uno::Any PageTextsToAny(const QList<OfficeDocument::PageText>& texts);
QList<OfficeDocument::PageText> PageTextsFromAny(const css::uno::Any& any);

}  // namespace office
