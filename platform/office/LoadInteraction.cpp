#include "platform/office/LoadInteraction.h"

#include <com/sun/star/document/FilterOptionsRequest.hpp>
#include <com/sun/star/document/XInteractionFilterOptions.hpp>
#include <com/sun/star/task/ErrorCodeRequest.hpp>
#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionApprove.hpp>
#include <cppuhelper/implbase1.hxx>

namespace office {

namespace {

// The office's error codes carry this bit when they are warnings only.
constexpr sal_uInt32 kWarningBit = 0x80000000u;

template <class Continuation>
Reference<Continuation> ContinuationOf(const Reference<css::task::XInteractionRequest>& request)
{
    for (const Reference<css::task::XInteractionContinuation>& continuation : request->getContinuations()) {
        Reference<Continuation> found(continuation, UNO_QUERY);
        if (found.is())
            return found;
    }
    return {};
}

class QuietHandler : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
public:
    explicit QuietHandler(std::shared_ptr<LoadQuestions> questions) : m_questions(std::move(questions)) {}

    void SAL_CALL handle(const Reference<css::task::XInteractionRequest>& request) override
    {
        const Any asked = request->getRequest();
        const auto abort = ContinuationOf<css::task::XInteractionAbort>(request);
        if (asked.isExtractableTo(cppu::UnoType<css::task::PasswordRequest>::get()))
            m_questions->password = true;
        css::task::ErrorCodeRequest error;
        css::document::FilterOptionsRequest options;
        if ((asked >>= error) && (sal_uInt32(error.ErrCode) & kWarningBit)) {
            if (const auto approve = ContinuationOf<css::task::XInteractionApprove>(request); approve.is()) {
                approve->select();
                return;
            }
        } else if (!abort.is() && (asked >>= options)) {
            // The filter's own defaults.
            if (const auto filterOptions = ContinuationOf<css::document::XInteractionFilterOptions>(request);
                filterOptions.is()) {
                filterOptions->setFilterOptions(options.rProperties);
                filterOptions->select();
                return;
            }
        }
        if (abort.is())
            abort->select();
    }

private:
    std::shared_ptr<LoadQuestions> m_questions;
};

}  // namespace

Reference<css::task::XInteractionHandler> LoadInteraction(std::shared_ptr<LoadQuestions> questions)
{
    return new QuietHandler(std::move(questions));
}

}  // namespace office
