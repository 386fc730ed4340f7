#include "platform/office/UnmodifiedStore.h"

#include "platform/office/ShapeTypes.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/embed/XEmbedPersist.hpp>
#include <com/sun/star/embed/XEmbeddedObject.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XModifiable.hpp>

namespace office {

namespace {

using css::container::XIndexAccess;

void SettleShapes(const Reference<XIndexAccess>& shapes);

// An embedded object's changes written into the document, the object then unchanged.
void SettleShape(const Reference<css::uno::XInterface>& shape)
{
    const rtl::OUString type = ShapeTypeOf(shape);
    if (type.endsWith("GroupShape")) {
        SettleShapes(Reference<XIndexAccess>(shape, UNO_QUERY));
        return;
    }
    if (!type.endsWith("OLE2Shape") && !type.endsWith("ChartShape"))
        return;
    Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY);
    if (!properties.is() || !properties->getPropertySetInfo()->hasPropertyByName("EmbeddedObject"))
        return;
    Reference<css::embed::XEmbeddedObject> object(properties->getPropertyValue("EmbeddedObject"), UNO_QUERY);
    if (!object.is())
        return;
    Reference<css::util::XModifiable> model(object->getComponent(), UNO_QUERY);
    if (!model.is() || !model->isModified())
        return;
    if (Reference<css::embed::XEmbedPersist> persist(object, UNO_QUERY); persist.is())
        persist->storeOwn();
    model->setModified(false);
}

void SettleShapes(const Reference<XIndexAccess>& shapes)
{
    if (!shapes.is())
        return;
    for (sal_Int32 i = 0, n = shapes->getCount(); i < n; ++i)
        SettleShape(Reference<css::uno::XInterface>(shapes->getByIndex(i), UNO_QUERY));
}

void SettlePages(const Reference<XIndexAccess>& pages)
{
    if (!pages.is())
        return;
    for (sal_Int32 i = 0, n = pages->getCount(); i < n; ++i)
        SettleShapes(Reference<XIndexAccess>(pages->getByIndex(i), UNO_QUERY));
}

}  // namespace

void MarkUnmodified(const Reference<css::lang::XComponent>& document)
{
    Reference<css::util::XModifiable> modifiable(document, UNO_QUERY);
    if (!modifiable.is())
        return;
    modifiable->setModified(false);
    if (!modifiable->isModified())
        return;
    // Still changed: an embedded object is. A text document has one drawing page, sheets and
    // presentations have theirs (and a presentation its masters).
    if (Reference<css::text::XTextDocument>(document, UNO_QUERY).is())
        SettleShapes(DrawPageShapesOf(document));
    if (Reference<css::drawing::XDrawPagesSupplier> pages(document, UNO_QUERY); pages.is())
        SettlePages(Reference<XIndexAccess>(pages->getDrawPages(), UNO_QUERY));
    if (Reference<css::drawing::XMasterPagesSupplier> masters(document, UNO_QUERY); masters.is())
        SettlePages(Reference<XIndexAccess>(masters->getMasterPages(), UNO_QUERY));
    modifiable->setModified(false);
}

}  // namespace office
