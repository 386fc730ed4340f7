#include "platform/office/ShapeTypes.h"

#include "platform/office/ChartShape.h"
#include "platform/office/OfficeDocument.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShapeDescriptor.hpp>

namespace office {

Reference<css::container::XIndexAccess> DrawPageShapesOf(const Reference<css::uno::XInterface>& owner)
{
    // (The interface is marked deprecated for drawings, which have many pages; a text
    // document and a sheet have one.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Reference<css::drawing::XDrawPageSupplier> supplier(owner, UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
}

rtl::OUString ShapeTypeOf(const Reference<css::uno::XInterface>& shape)
{
    // Read through the descriptor interface (marked deprecated, still the one that names a
    // shape's type).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Reference<css::drawing::XShapeDescriptor> descriptor(shape, UNO_QUERY);
    return descriptor.is() ? descriptor->getShapeType() : rtl::OUString();
#pragma GCC diagnostic pop
}

int TypeCodeOf(const Reference<css::uno::XInterface>& shape)
{
    return TypeCodeOfShapeType(ToQString(ShapeTypeOf(shape)), shape);
}

int TypeCodeOfShapeType(const QString& type, const Reference<css::uno::XInterface>& shape)
{
    if (type.endsWith(QLatin1String("TextShape")))
        return kShapeTextBox;
    if (type == QLatin1String(kCellNoteType))
        return kShapeComment;
    if (type.endsWith(QLatin1String("GroupShape")))
        return kShapeGroup;
    if (type.endsWith(QLatin1String("LineShape")) || type.endsWith(QLatin1String("ConnectorShape")))
        return kShapeLine;
    if (type.endsWith(QLatin1String("GraphicObjectShape")))
        return kShapePicture;
    if (type.endsWith(QLatin1String("ControlShape")))
        return kShapeFormControl;
    if (type.contains(QLatin1String("PolyPolygon")) || type.contains(QLatin1String("Bezier")))
        return kShapeFreeform;
    if (type.endsWith(QLatin1String("ChartShape")))
        return kShapeChart;
    if (type.endsWith(QLatin1String("OLE2Shape")))
        return IsChartShape(shape) ? kShapeChart : kShapeEmbeddedOLEObject;
    return kShapeUnknown;
}

void SetFont(const Reference<css::uno::XInterface>& object, const QString& fontName)
{
    const Any font(ToOUString(fontName));
    Reference<css::beans::XMultiPropertySet> properties(object, UNO_QUERY);
    if (properties.is()) {
        const rtl::OUString names[] = {"CharFontName", "CharFontNameAsian"};
        const Any values[] = {font, font};
        properties->setPropertyValues(css::uno::Sequence<rtl::OUString>(names, 2), css::uno::Sequence<Any>(values, 2));
        return;
    }
    Reference<css::beans::XPropertySet> property(object, UNO_QUERY_THROW);
    property->setPropertyValue("CharFontName", font);
    property->setPropertyValue("CharFontNameAsian", font);
}

}  // namespace office
