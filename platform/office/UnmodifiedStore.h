#pragma once
// Inside the office layer only: a document marked unchanged just before it is stored, so that
// the office keeps the document's own last author, modification date and revision (it gives a
// changed document its user, the time and one more revision as it stores it). The embedded
// objects changed (charts) are first written into the document and then marked unchanged too,
// since the office takes the document as changed while any of them is.
#include "platform/office/UnoStrings.h"

#include <com/sun/star/lang/XComponent.hpp>

namespace office {

void MarkUnmodified(const Reference<css::lang::XComponent>& document);

}  // namespace office
