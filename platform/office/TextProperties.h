#pragma once
// Inside the office layer only, on both sides of the office connection: a document's
// built-in text properties (OfficeDocument::TextPropertyNames), each as one text.
#include "platform/office/OfficeOperations.h"

namespace office {

// The names, as the document properties' getters and the user-defined properties call them:
// the title, subject, description, author, last author, template and keywords, then those the
// office keeps among the user-defined properties (category, manager, company ...).
QStringList TextPropertyNames();

// The operation "TextProperties": the texts, in the order of the names, as a sequence of
// strings ("" for one the document does not hold).
css::uno::Any TextPropertiesOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments);
// The operation "SetTextProperties": the texts "Values" written, only those that differ from
// the document's, and none the document does not hold.
css::uno::Any SetTextPropertiesOperation(const Reference<css::lang::XComponent>& document,
                                         const OperationArguments& arguments);

}  // namespace office
