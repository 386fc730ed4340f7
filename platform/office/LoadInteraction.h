#pragma once
// Inside the office layer only: what the office asks while it loads a document. Nobody is
// there to answer, so every question is declined as a quiet office declines it (warnings
// approved, errors and everything else aborted); a question for the document's password is
// noted, so that the failed load can say why it failed.
#include "platform/office/UnoStrings.h"

#include <com/sun/star/task/XInteractionHandler.hpp>

#include <memory>

namespace office {

struct LoadQuestions {
    bool password = false;  // the office asked for a password to open the document
};

Reference<css::task::XInteractionHandler> LoadInteraction(std::shared_ptr<LoadQuestions> questions);

}  // namespace office
