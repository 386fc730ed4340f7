#include "platform/office/EditHold.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <mutex>
#include <set>

namespace office {

namespace {

Reference<css::document::XUndoManager> UndoOf(const Reference<css::lang::XComponent>& document)
{
    Reference<css::document::XUndoManagerSupplier> supplier(document, css::uno::UNO_QUERY);
    return supplier.is() ? supplier->getUndoManager() : Reference<css::document::XUndoManager>();
}

// The documents whose recording of changes a hold switched off, to be switched on again when
// the hold ends. The same document always comes as the same object on this side.
std::mutex gRecordingLock;
std::set<css::uno::XInterface*> gRecordingOff;

css::uno::XInterface* Identity(const Reference<css::lang::XComponent>& document)
{
    return Reference<css::uno::XInterface>(document, css::uno::UNO_QUERY).get();
}

Reference<css::beans::XPropertySet> RecordingSwitch(const Reference<css::lang::XComponent>& document)
{
    Reference<css::beans::XPropertySet> properties(document, css::uno::UNO_QUERY);
    if (properties.is() && properties->getPropertySetInfo()->hasPropertyByName("RecordChanges"))
        return properties;
    return {};
}

// A text document recording changes would record every conversion edit as a change of its
// own: recording is off while the edits are held.
void StopRecording(const Reference<css::lang::XComponent>& document)
{
    const Reference<css::beans::XPropertySet> properties = RecordingSwitch(document);
    bool recording = false;
    if (!properties.is() || !(properties->getPropertyValue("RecordChanges") >>= recording) || !recording)
        return;
    properties->setPropertyValue("RecordChanges", css::uno::Any(false));
    std::lock_guard lock(gRecordingLock);
    gRecordingOff.insert(Identity(document));
}

void RestoreRecording(const Reference<css::lang::XComponent>& document)
{
    {
        std::lock_guard lock(gRecordingLock);
        if (gRecordingOff.erase(Identity(document)) == 0)
            return;
    }
    if (const Reference<css::beans::XPropertySet> properties = RecordingSwitch(document); properties.is())
        properties->setPropertyValue("RecordChanges", css::uno::Any(true));
}

}  // namespace

void HoldEdits(const Reference<css::lang::XComponent>& document)
{
    StopRecording(document);
    Reference<css::frame::XModel> model(document, css::uno::UNO_QUERY);
    if (model.is() && !model->hasControllersLocked())
        model->lockControllers();
    const Reference<css::document::XUndoManager> undo = UndoOf(document);
    if (undo.is() && !undo->isLocked())
        undo->lock();
}

void ReleaseEdits(const Reference<css::lang::XComponent>& document)
{
    const Reference<css::document::XUndoManager> undo = UndoOf(document);
    if (undo.is() && undo->isLocked())
        undo->unlock();
    Reference<css::frame::XModel> model(document, css::uno::UNO_QUERY);
    if (model.is() && model->hasControllersLocked())
        model->unlockControllers();
    RestoreRecording(document);
}

}  // namespace office
