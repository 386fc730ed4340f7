#pragma once
// Inside the office layer only: the UNO side of the suite and of its documents.
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeOperations.h"
#include "platform/office/OfficeProcess.h"
#include "platform/office/OfficeSuite.h"
#include "platform/office/ProcessorPin.h"
#include "platform/office/UnoStrings.h"
#include "platform/office/Watchdog.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace office {

struct OfficeSuite::Impl {
    explicit Impl(OfficeSettings s) : settings(std::move(s)) {}

    // Runs one call into the office under the watchdog. UNO failures become OfficeError with
    // the given failure (TimedOut when the watchdog ended the office meanwhile).
    template <class F>
    auto Call(OfficeFailure failure, const QString& what, F&& f, std::chrono::milliseconds limit = {})
        -> decltype(f());

    void Start();
    void Connect();
    void LoadOperations();
    void Stop();
    bool IsRunning();
    QString ProfileDir();
    void ReadProductName();

    OfficeSettings settings;
    OfficeProcess process;
    Watchdog watchdog{[this] { process.KillAsync(); }};
    std::unique_ptr<QTemporaryDir> ownProfile;
    QString pipeName;
    Reference<css::uno::XComponentContext> remoteContext;
    Reference<css::frame::XDesktop2> desktop;
    // The office layer's component inside the office, which runs the operations.
    Reference<css::task::XJob> operations;
    // Counts the office processes started, so that a document knows whether its office is
    // still the one it was loaded in.
    int generation = 0;
    // The one processor the office process and the program's side of the connection run on
    // (chosen at each start); the calling thread joins it for every call. -1: any processor.
    int processor = -1;
    int documentsLoaded = 0;
    QString productName;
    CallStatistics statistics;
};

struct Stories;
struct PresentationPages;
struct WorkbookSheets;

struct OfficeDocument::Impl {
    std::shared_ptr<OfficeSuite::Impl> suite;
    // A text document's stories, found once: editing their texts adds or removes none.
    std::shared_ptr<const Stories> stories;
    // A presentation's pages, found once: converting its texts adds or removes none.
    std::shared_ptr<PresentationPages> presentationPages;
    // A workbook's sheets and their drawing pages' shapes, found once.
    std::shared_ptr<WorkbookSheets> sheets;
    int generation = 0;
    Reference<css::lang::XComponent> component;
    QString path;
    QString filterName;
    DocumentKind kind = DocumentKind::Text;
    // A text document's edits may be held (EditHold.h) by an operation since it was loaded or
    // last stored; they are given back before it is stored, laid out or closed.
    bool editsHeld = false;
    // A workbook's open change of cells: whether one is open, whether its cells' layout is
    // held (undo and row heights off) and the settings to give back when it ends.
    bool cellChangesOpen = false;
    bool cellLayoutHeld = false;
    css::uno::Any heldUndo;
    css::uno::Any heldAdjustHeight;
};

template <class F>
auto OfficeSuite::Impl::Call(OfficeFailure failure, const QString& what, F&& f, std::chrono::milliseconds limit)
    -> decltype(f())
{
    if (!desktop.is() || !process.IsAlive())
        throw OfficeError(OfficeFailure::NotRunning, what + QStringLiteral(": the office is not running"));
    struct Timed {
        CallStatistics& statistics;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Timed()
        {
            ++statistics.calls;
            statistics.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    };
    try {
        WatchedCall watched(watchdog, limit.count() > 0 ? limit : settings.callTimeout);
        Timed timed{statistics};
        ProcessorPin pin(processor);
        return f();
    } catch (const css::lang::DisposedException& e) {
        // Either the object was disposed (a closed document) or the bridge is gone because
        // the office is ending: give it a moment to end, so that the caller knows which.
        if (!watchdog.Expired() && process.WaitForExit(500))
            throw OfficeError(failure, what + QStringLiteral(": the office ended with code %1 (%2)")
                                                  .arg(process.ExitCode())
                                                  .arg(ToQString(e.Message)));
        if (!watchdog.Expired())
            throw OfficeError(failure, what + QStringLiteral(": ") + ToQString(e.Message));
        process.Kill();
        throw OfficeError(OfficeFailure::TimedOut, what + QStringLiteral(": the office did not answer in time"));
    } catch (const css::uno::Exception& e) {
        if (watchdog.Expired()) {
            process.Kill();
            throw OfficeError(OfficeFailure::TimedOut, what + QStringLiteral(": the office did not answer in time"));
        }
        if (!process.IsAlive())
            throw OfficeError(failure, what + QStringLiteral(": the office ended with code %1 (%2)")
                                               .arg(process.ExitCode())
                                               .arg(ToQString(e.Message)));
        throw OfficeError(failure, what + QStringLiteral(": ") + ToQString(e.Message));
    }
}

// Whether the document is open in the office that runs now (not in one that has ended).
bool IsOpenIn(const OfficeDocument::Impl& document);
// Throws NotRunning, naming the document, where it is no longer open (or there is none).
void RequireOpen(const OfficeDocument::Impl* document);

// The body of an OfficeDocument member that is one guarded call on the open document, named
// what and the document's path: TEZDESK_DOCUMENT_CALL("Sheets") { ... });
#define TEZDESK_DOCUMENT_CALL(what) \
    RequireOpen(m_impl.get());      \
    return m_impl->suite->Call(OfficeFailure::CallFailed, QString(what) + QStringLiteral(" of ") + Path(), [&]

// Gives back the document's edits where an operation holds them (EditHold.h).
void ReleaseHeldEdits(OfficeDocument::Impl& document);

// The arguments of an operation on the document, with its name.
OperationArguments OperationOn(OfficeDocument::Impl& document, const char* operation, const OperationArguments& arguments);

// Runs the operation inside the office on the document (OfficeOperations.h), as one guarded
// call; read turns the office's answer into the result inside the call, so that an answer
// that cannot be read fails as the call does.
template <class Read>
auto RunOperation(OfficeDocument::Impl& document, const char* operation, const QString& what,
                  const OperationArguments& arguments, Read&& read) -> decltype(read(css::uno::Any()))
{
    RequireOpen(&document);
    OfficeSuite::Impl& suite = *document.suite;
    const OperationArguments named = OperationOn(document, operation, arguments);
    return suite.Call(OfficeFailure::CallFailed, what, [&] {
        if (!suite.operations.is())
            throw css::uno::RuntimeException("the office runs no operations of the program");
        return read(suite.operations->execute(named));
    });
}
inline void RunOperation(OfficeDocument::Impl& document, const char* operation, const QString& what,
                         const OperationArguments& arguments)
{
    RunOperation(document, operation, what, arguments, [](const css::uno::Any&) {});
}

}  // namespace office
