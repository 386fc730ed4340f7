/*
 * Drives a headless office process over a UNO pipe bridge. Start launches the office with its own
 * profile and a fresh pipe name, starts it again while it ends with the first-start code, and
 * polls Connect until the bridge answers or the start timeout passes; it then reads the product
 * name and loads the program's component. Load restarts the office when it is not running or has
 * loaded its quota of documents, and LoadInto opens the file hidden with macros off and checks
 * that the document's service and filter match the kind asked for. Stop asks the desktop to end,
 * kills the process if needed and removes the pipe's socket, while each document keeps the shared
 * Impl and the start count it was loaded under.
 */
#include "platform/office/OfficeSuite.h"

#include "platform/ProgramFolder.h"
#include "platform/office/LoadInteraction.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/PipeSockets.h"
#include "platform/office/UserOffice.h"
#include "platform/office/UnoSession.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XSingleComponentFactory.hpp>
#include <com/sun/star/loader/XImplementationLoader.hpp>
#include <com/sun/star/registry/XRegistryKey.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace office {

namespace {

using css::beans::PropertyValue;

// The first start on a fresh profile sets the profile up and ends with this code.
constexpr int kFirstStartExitCode = 81;

// A relative path is first made absolute against the working folder, then fully encoded, so a
// space in a file name becomes %20 in the URL.
rtl::OUString FileUrl(const QString& path)
{
    return ToOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The program's own end of the UNO bridge, set up once per process from the office's unorc.
// The office's own API types are added to the core types (otherwise the first remote proxy
// cannot be built).
Reference<css::uno::XComponentContext> LocalContext(const QString& programDir)
{
    // The context is built once per process: the first caller's programDir wins, and later calls
    // with another folder get the same context back.
    static std::mutex mutex;
    static Reference<css::uno::XComponentContext> context;
    std::lock_guard lock(mutex);
    if (!context.is()) {
        const QString moreTypes =
            QStringLiteral("<%1>*").arg(QUrl::fromLocalFile(QDir(programDir).filePath(QStringLiteral("types"))).toString());
        // The variable is overwritten process-wide before the bootstrap reads it; Start drops it
        // again from the office child's environment.
        setenv("URE_MORE_TYPES", moreTypes.toLocal8Bit().constData(), 1);
        try {
            // The office's own unorc, named by path: the UNO libraries may have been found
            // through links elsewhere, where the default lookup beside them finds none.
            context = cppu::defaultBootstrap_InitialComponentContext(FileUrl(QDir(programDir).filePath(QStringLiteral("unorc"))));
        } catch (const cppu::BootstrapException& e) {
            throw OfficeError(OfficeFailure::StartFailed,
                              QStringLiteral("Cannot set up the office bridge: ") + ToQString(e.getMessage()));
        } catch (const css::uno::Exception& e) {
            throw OfficeError(OfficeFailure::StartFailed,
                              QStringLiteral("Cannot set up the office bridge: ") + ToQString(e.Message));
        }
    }
    // A bootstrap that threw leaves context empty, so the next call tries again.
    return context;
}

QString NewPipeName()
{
    // The counter is shared by all suites in the process, so names stay distinct within it: the
    // third call gets the prefix followed by "2".
    static QAtomicInt counter;
    return ThisProcessPipePrefix() + QString::number(counter.fetchAndAddRelaxed(1));
}

const char* DocumentService(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Text:
        return "com.sun.star.text.TextDocument";
    case DocumentKind::Spreadsheet:
        return "com.sun.star.sheet.SpreadsheetDocument";
    case DocumentKind::Presentation:
        return "com.sun.star.presentation.PresentationDocument";
    }
    // Reached only for a value outside the enumeration; the empty name is then passed on to
    // supportsService.
    return "";
}

bool IsOfKind(const Reference<css::uno::XInterface>& component, DocumentKind kind)
{
    // A component without service information is never of any kind.
    Reference<css::lang::XServiceInfo> info(component, UNO_QUERY);
    return info.is() && info->supportsService(rtl::OUString::createFromAscii(DocumentService(kind)));
}

PropertyValue Property(const char* name, const Any& value)
{
    PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// Reads FilterName from the arguments the model was loaded with; an empty string means no model or
// no such argument.
QString LoadedFilterName(const Reference<css::lang::XComponent>& component)
{
    Reference<css::frame::XModel> model(component, UNO_QUERY);
    if (!model.is())
        return QString();
    const Sequence<PropertyValue> args = model->getArgs();
    for (const PropertyValue& p : args) {
        if (p.Name == "FilterName") {
            rtl::OUString name;
            p.Value >>= name;
            return ToQString(name);
        }
    }
    return QString();
}

void CloseComponent(const Reference<css::uno::XInterface>& component)
{
    // Closing is preferred over disposing; close(true) hands ownership to a listener that vetoes
    // the close.
    Reference<css::util::XCloseable> closeable(component, UNO_QUERY);
    if (closeable.is()) {
        closeable->close(true);
        return;
    }
    Reference<css::lang::XComponent> disposable(component, UNO_QUERY);
    if (disposable.is())
        disposable->dispose();
}

}  // namespace

OfficeSettings DefaultOfficeSettings()
{
    OfficeSettings settings;
    // Only the program folder is set here, from a build-time macro; every other setting keeps its
    // default.
    settings.programDir = QStringLiteral(TEZDESK_OFFICE_PROGRAM_DIR);
    return settings;
}

// A profile folder given in the settings wins; otherwise one temporary folder is made on first
// need and reused across every later start of this Impl.
QString OfficeSuite::Impl::ProfileDir()
{
    if (!settings.profileDir.isEmpty())
        return settings.profileDir;
    if (!ownProfile) {
        ownProfile = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tezdesk-office-XXXXXX")));
        if (!ownProfile->isValid())
            throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("Cannot create the office's profile folder"));
    }
    return ownProfile->path();
}

bool OfficeSuite::Impl::IsRunning()
{
    // Both are needed: a desktop reference can outlive the process, and a live process may not yet
    // be connected.
    return desktop.is() && process.IsAlive();
}

void OfficeSuite::Impl::Start()
{
    // A running office is kept; Stop then clears whatever a dead office left behind before a new
    // one is launched.
    if (IsRunning())
        return;
    Stop();
    const QString program = QDir(settings.programDir).filePath(QStringLiteral("soffice.bin"));
    if (!QFileInfo(program).isExecutable())
        throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("The office is not installed: ") + program);
    const QString profile = ProfileDir();
    if (!PrepareOfficeProfile(profile))
        throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("Cannot write the office's profile: ") + profile);
    // Built before the launch, so a bridge that cannot be set up throws StartFailed without
    // leaving an office process running.
    LocalContext(settings.programDir);
    // A write to the pipe of an office that has just ended must fail, not end the program.
    signal(SIGPIPE, SIG_IGN);

    // What the offices of program runs that have ended left behind.
    RemoveStalePipeSockets();
    // A new name on each start keeps a new office clear of a socket an old one may still hold.
    pipeName = NewPipeName();
    const QStringList arguments{
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
        QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)};
    // The office must not inherit the bridge variables this process set for itself; it runs with a
    // UTF-8 C locale and the svp plugin.
    const QStringList drop{QStringLiteral("URE_MORE_TYPES"), QStringLiteral("URE_BOOTSTRAP")};
    const QStringList set{QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("SAL_USE_VCLPLUGIN=svp")};

    QElapsedTimer timer;
    timer.start();
    int firstStarts = 0;
    // The office process and the connection's threads, started from here, inherit the processor.
    processor = ProcessorForOffice();
    ProcessorPin pin(processor);
    process.Start(program, arguments, drop, set);
    // Counted once per Start, even when the process is launched again below after a first start.
    ++generation;
    for (;;) {
        if (!process.IsAlive()) {
            // firstStarts++ < 2 passes at 0 and 1, so the office is launched at most three times;
            // a third exit with this code throws.
            if (process.ExitCode() == kFirstStartExitCode && firstStarts++ < 2) {
                process.Start(program, arguments, drop, set);
                continue;
            }
            throw OfficeError(OfficeFailure::StartFailed,
                              QStringLiteral("The office ended at its start (exit code %1)").arg(process.ExitCode()));
        }
        // A refused connection is only retried; any other UNO error is retried too until the
        // timeout, and then its message goes into the error.
        try {
            Connect();
            break;
        } catch (const css::connection::NoConnectException&) {
        } catch (const css::uno::Exception& e) {
            if (timer.elapsed() >= settings.startTimeout.count()) {
                process.Kill();
                throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("The office does not answer: ") + ToQString(e.Message));
            }
        }
        if (timer.elapsed() >= settings.startTimeout.count()) {
            process.Kill();
            throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("The office did not answer in time"));
        }
        // Polls every 50 ms until the office answers or the start timeout passes.
        QThread::msleep(50);
    }
    // The document quota applies per office process, so it restarts at zero.
    documentsLoaded = 0;
    ReadProductName();
    LoadOperations();
}

namespace {

// Returns the first candidate path that is an existing file, or an empty string when none is.
QString InstalledComponentLibrary()
{
    for (const QString& path : ProgramLibraryCandidates(QString::fromLatin1(kOperationsLibrary)))
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

}  // namespace

void OfficeSuite::Impl::LoadOperations()
{
    // A library named in the settings overrides the search among the installed candidates.
    const QString library = settings.componentLibrary.isEmpty() ? InstalledComponentLibrary() : settings.componentLibrary;
    const QString what = QStringLiteral("The office cannot load the program's component %1").arg(library);
    try {
        if (library.isEmpty())
            throw OfficeError(OfficeFailure::StartFailed, QStringLiteral("The program's office component is not installed: ") +
                                                              QString::fromLatin1(kOperationsLibrary));
        operations = Call(OfficeFailure::StartFailed, what, [&] {
            Reference<css::loader::XImplementationLoader> loader(
                remoteContext->getServiceManager()->createInstanceWithContext("com.sun.star.loader.SharedLibrary", remoteContext),
                UNO_QUERY_THROW);
            Reference<css::lang::XSingleComponentFactory> factory(
                loader->activate(rtl::OUString::createFromAscii(kOperationsImplementation), rtl::OUString(), FileUrl(library),
                                 Reference<css::registry::XRegistryKey>()),
                UNO_QUERY_THROW);
            return Reference<css::task::XJob>(factory->createInstanceWithContext(remoteContext), UNO_QUERY_THROW);
        }, settings.startTimeout);
    } catch (const OfficeError&) {
        // Stopping clears the desktop, so IsRunning turns false and the next Load starts a fresh
        // office.
        Stop();
        throw;
    }
}

// The remote context and desktop are stored only after both calls succeed, so a failed attempt
// leaves the members as they were.
void OfficeSuite::Impl::Connect()
{
    const Reference<css::uno::XComponentContext> local = LocalContext(settings.programDir);
    WatchedCall watched(watchdog, settings.startTimeout);
    Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
    Reference<css::uno::XInterface> remote =
        resolver->resolve(ToOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)));
    Reference<css::uno::XComponentContext> context(remote, UNO_QUERY_THROW);
    Reference<css::frame::XDesktop2> newDesktop = css::frame::Desktop::create(context);
    remoteContext = context;
    desktop = newDesktop;
}

// The name is the product name and setup version joined by a space; a failure leaves it empty
// instead of failing the start.
void OfficeSuite::Impl::ReadProductName()
{
    try {
        productName = Call(OfficeFailure::CallFailed, QStringLiteral("ProductName"), [&] {
            Reference<css::lang::XMultiServiceFactory> provider = css::configuration::theDefaultProvider::get(remoteContext);
            const Any node(Property("nodepath", Any(rtl::OUString("/org.openoffice.Setup/Product"))));
            Reference<css::container::XNameAccess> product(
                provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess",
                                                      Sequence<Any>(&node, 1)),
                UNO_QUERY_THROW);
            rtl::OUString name, version;
            product->getByName("ooName") >>= name;
            product->getByName("ooSetupVersion") >>= version;
            return ToQString(name) + QLatin1Char(' ') + ToQString(version);
        }, settings.startTimeout);
    } catch (const OfficeError&) {
        productName.clear();
    }
}

// The desktop is asked to end within ten seconds; the references are cleared whether or not it
// agreed.
void OfficeSuite::Impl::Stop()
{
    bool asked = false;
    if (desktop.is() && process.IsAlive()) {
        try {
            WatchedCall watched(watchdog, std::chrono::seconds(10));
            asked = desktop->terminate();
        } catch (const css::uno::Exception&) {
        }
    }
    operations.clear();
    desktop.clear();
    remoteContext.clear();
    // An office that was not asked, or refused, to end is ended.
    if (!asked || !process.WaitForExit(10000))
        process.Kill();
    // A killed office leaves its pipe's socket behind.
    RemovePipeSocket(pipeName);
}

// Impl is held by shared pointer because every loaded document keeps it too, so it may outlive the
// suite.
OfficeSuite::OfficeSuite(OfficeSettings settings) : m_impl(std::make_shared<Impl>(std::move(settings))) {}

OfficeSuite::~OfficeSuite()
{
    // The office is killed without being asked to end, and the references are cleared because
    // documents may still hold the Impl.
    m_impl->process.Kill();
    RemovePipeSocket(m_impl->pipeName);
    m_impl->operations.clear();
    m_impl->desktop.clear();
    m_impl->remoteContext.clear();
}

void OfficeSuite::Start() { m_impl->Start(); }

void OfficeSuite::Stop() { m_impl->Stop(); }

bool OfficeSuite::IsRunning() const { return m_impl->IsRunning(); }

// Reports 0 when no office process is alive.
long OfficeSuite::ProcessId() const { return m_impl->process.IsAlive() ? long(m_impl->process.Pid()) : 0; }

QString OfficeSuite::ProductName() const { return m_impl->productName; }

// Unlike ProfileDir, this never creates the temporary folder, so it is empty before the first
// start.
QString OfficeSuite::ProfileFolder() const
{
    if (!m_impl->settings.profileDir.isEmpty())
        return m_impl->settings.profileDir;
    return m_impl->ownProfile ? m_impl->ownProfile->path() : QString();
}

int OfficeSuite::DocumentsLoaded() const { return m_impl->documentsLoaded; }

int OfficeSuite::Starts() const { return m_impl->generation; }

CallStatistics OfficeSuite::Statistics() const { return m_impl->statistics; }

void OfficeSuite::SetCallTimeout(std::chrono::milliseconds limit) { m_impl->settings.callTimeout = limit; }

// With documentsPerProcess at 50, the 51st load stops the office and starts a new one before
// opening the file.
OfficeDocument OfficeSuite::Load(const QString& path, DocumentKind kind)
{
    Impl& s = *m_impl;
    const QFileInfo info(path);
    if (!info.isFile())
        throw OfficeError(OfficeFailure::FileMissing, QStringLiteral("File not found: ") + path);
    bool freshOffice = false;
    // A stale office is stopped first, so Start does not return early on a desktop that is still
    // connected.
    if (!s.IsRunning() || s.documentsLoaded >= s.settings.documentsPerProcess) {
        s.Stop();
        s.Start();
        freshOffice = true;
    }
    try {
        return LoadInto(path, kind);
    } catch (const OfficeError& e) {
        // A fresh office may still end once to finish setting up its profile; the document
        // gets a second office then.
        if (!freshOffice || e.failure() == OfficeFailure::TimedOut || s.IsRunning())
            throw;
        s.Stop();
        s.Start();
        return LoadInto(path, kind);
    }
}

OfficeDocument OfficeSuite::LoadInto(const QString& path, DocumentKind kind)
{
    Impl& s = *m_impl;
    // Counted before loading, so failed loads use up the quota too.
    ++s.documentsLoaded;
    const auto questions = std::make_shared<LoadQuestions>();
    // Hidden and writable; macros never run, links are not updated, an empty password is offered
    // and the office's questions go to the handler, which records them.
    const PropertyValue values[] = {
        Property("Hidden", Any(true)),
        Property("ReadOnly", Any(false)),
        Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
        Property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE)),
        Property("Password", Any(rtl::OUString())),
        Property("InteractionHandler", Any(LoadInteraction(questions))),
    };
    const Sequence<PropertyValue> props(values, std::size(values));
    Reference<css::lang::XComponent> component;
    try {
        component = s.Call(OfficeFailure::LoadFailed, QStringLiteral("Load ") + path, [&] {
            Reference<css::frame::XComponentLoader> loader(s.desktop, UNO_QUERY_THROW);
            return loader->loadComponentFromURL(FileUrl(path), "_blank", 0, props);
        });
    } catch (const OfficeError& e) {
        // A document the office could not open for want of its password says so below.
        if (!questions->password || e.failure() != OfficeFailure::LoadFailed)
            throw;
    }
    if (!component.is())
        throw OfficeError(OfficeFailure::LoadFailed, questions->password
                                                         ? path + QStringLiteral(" is protected by a password")
                                                         : QStringLiteral("The office cannot open ") + path);

    auto impl = std::make_unique<OfficeDocument::Impl>();
    impl->suite = m_impl;
    // Records which start of the office this document belongs to.
    impl->generation = s.generation;
    impl->component = component;
    impl->path = QFileInfo(path).absoluteFilePath();
    impl->kind = kind;
    OfficeDocument document(std::move(impl));
    const auto [filter, ofKind] = s.Call(OfficeFailure::LoadFailed, QStringLiteral("Load ") + path, [&] {
        return std::make_pair(LoadedFilterName(component), IsOfKind(component, kind));
    });
    // Both the component's service and the filter it was read with must match the kind; either one
    // failing throws WrongFormat.
    if (!ofKind || !FilterIsOfKind(filter, kind))
        throw OfficeError(OfficeFailure::WrongFormat,
                          QStringLiteral("%1 is not a document of the expected kind (read as \"%2\")").arg(path, filter));
    document.m_impl->filterName = filter;
    return document;
}

// Returns how many components of the kind were closed, or 0 when no office is running.
int OfficeSuite::CloseAll(DocumentKind kind)
{
    Impl& s = *m_impl;
    if (!s.IsRunning())
        return 0;
    return s.Call(OfficeFailure::CallFailed, QStringLiteral("CloseAll"), [&] {
        Reference<css::container::XEnumerationAccess> components(s.desktop->getComponents(), UNO_QUERY_THROW);
        Reference<css::container::XEnumeration> e = components->createEnumeration();
        // Components are gathered first and closed afterwards, so closing does not change the
        // enumeration while it is still being walked.
        std::vector<Reference<css::uno::XInterface>> ofKind;
        while (e->hasMoreElements()) {
            Reference<css::uno::XInterface> component(e->nextElement(), UNO_QUERY);
            if (IsOfKind(component, kind))
                ofKind.push_back(component);
        }
        for (const auto& component : ofKind)
            CloseComponent(component);
        return int(ofKind.size());
    });
}

}  // namespace office
