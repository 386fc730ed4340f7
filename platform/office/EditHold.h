#pragma once
// Inside the office layer only, on both sides of the office connection: a text document's
// edits held. While held, its views and layout wait and no edit goes onto its undo stack nor
// is recorded as a tracked change (recording is switched on again, where the document had it
// on, when the hold ends); releasing the hold lays the document out once. Edits are held from
// the first change of a conversion to its store, so that the office lays the document out once
// instead of after each step. Both do nothing where already done (the office keeps the state,
// so a hold outlives the call that took it).
#include "platform/office/UnoStrings.h"

#include <com/sun/star/lang/XComponent.hpp>

namespace office {

void HoldEdits(const Reference<css::lang::XComponent>& document);
void ReleaseEdits(const Reference<css::lang::XComponent>& document);

}  // namespace office
