// The word processor's Word 97 copy on the program's one office: it opens its document,
// stores it and closes it. The office stays for the next operation and ends when it has
// not been used for a while (unless a kind of document holds it).
#include "office/OfficeFailure.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/office/OfficeFormats.h"

namespace {

using office::DocumentKind;
using office::OfficeDocument;

// Runs one operation on the program's office; the office's failures reach the caller as
// run-time errors.
template <class F>
void WithWordProcessor(F&& operation)
{
    try {
        operation(office_session::ProgramOffice());
    } catch (const office::OfficeError& e) {
        office_session::StopWhenIdle();
        RaiseOfficeError(e);
    }
    office_session::StopWhenIdle();
}

}  // namespace

void WordSaveAsWord8(const QString& strInFile, const QString& strOutFile)
{
    WithWordProcessor([&](office::OfficeSuite& suite) {
        OfficeDocument document = suite.Load(strInFile, DocumentKind::Text);
        document.StoreAs(strOutFile, office::StoreFilterFor(strOutFile, office::kFilterWord97));
    });
}
