#include "platform/office/OfficeDocument.h"

#include "platform/ReplaceFile.h"
#include "platform/office/ShapeTypes.h"
#include "platform/office/UnmodifiedStore.h"
#include "platform/office/UnoSession.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>

namespace office {

namespace {

using css::beans::PropertyValue;

bool StartsWithAny(const QString& name, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

bool IsAny(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

QString TextOf(const Reference<css::uno::XInterface>& object)
{
    Reference<css::text::XText> text(object, UNO_QUERY);
    return text.is() ? ToQString(text->getString()) : QString();
}

}  // namespace

bool FilterIsOfKind(const QString& filterName, DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Text:
        return StartsWithAny(filterName, {"MS Word ", "MS WinWord ", "Office Open XML Text"}) ||
               IsAny(filterName, {"Rich Text Format", "writer8", "writer8_template", "StarOffice XML (Writer)"});
    case DocumentKind::Spreadsheet:
        return StartsWithAny(filterName, {"MS Excel ", "Calc MS Excel ", "Calc Office Open XML"}) ||
               IsAny(filterName, {"calc8", "calc8_template", "StarOffice XML (Calc)", "OpenDocument Spreadsheet Flat XML"});
    case DocumentKind::Presentation:
        return StartsWithAny(filterName, {"MS PowerPoint ", "Impress MS PowerPoint ", "Impress Office Open XML"}) ||
               IsAny(filterName, {"impress8", "impress8_template", "StarOffice XML (Impress)", "OpenDocument Presentation Flat XML"});
    }
    return false;
}

OfficeDocument::OfficeDocument(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
OfficeDocument::OfficeDocument(OfficeDocument&&) noexcept = default;
OfficeDocument& OfficeDocument::operator=(OfficeDocument&& other) noexcept
{
    if (this != &other) {
        Close();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

OfficeDocument::~OfficeDocument() { Close(); }

QString OfficeDocument::Path() const { return m_impl ? m_impl->path : QString(); }

QString OfficeDocument::FilterName() const { return m_impl ? m_impl->filterName : QString(); }

bool IsOpenIn(const OfficeDocument::Impl& document)
{
    return document.component.is() && document.suite->generation == document.generation && document.suite->IsRunning();
}

void RequireOpen(const OfficeDocument::Impl* document)
{
    if (!document || !IsOpenIn(*document))
        throw OfficeError(OfficeFailure::NotRunning,
                          QStringLiteral("The document is no longer open: ") + (document ? document->path : QString()));
}

bool OfficeDocument::IsOpen() const
{
    return m_impl && IsOpenIn(*m_impl);
}

void ReleaseHeldEdits(OfficeDocument::Impl& document)
{
    if (!document.editsHeld)
        return;
    RunOperation(document, "ReleaseEdits", QStringLiteral("Layout of ") + document.path, {});
    document.editsHeld = false;
}

void OfficeDocument::Close()
{
    if (!m_impl || !m_impl->component.is())
        return;
    if (IsOpen()) {
        try {
            ReleaseHeldEdits(*m_impl);
        } catch (const OfficeError&) {
        }
        try {
            m_impl->suite->Call(OfficeFailure::CallFailed, QStringLiteral("Close"), [&] {
                Reference<css::util::XCloseable> closeable(m_impl->component, UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
                else
                    m_impl->component->dispose();
            }, std::chrono::seconds(30));
        } catch (const OfficeError&) {
        }
    }
    // What was found in the document goes with it.
    m_impl->stories.reset();
    m_impl->presentationPages.reset();
    m_impl->sheets.reset();
    m_impl->component.clear();
}

OperationArguments OperationOn(OfficeDocument::Impl& document, const char* operation, const OperationArguments& arguments)
{
    OperationArguments named(arguments.getLength() + 2);
    css::beans::NamedValue* out = named.getArray();
    *out++ = css::beans::NamedValue("Operation", Any(rtl::OUString::createFromAscii(operation)));
    *out++ = css::beans::NamedValue("Document", Any(document.component));
    std::copy(arguments.begin(), arguments.end(), out);
    return named;
}

void OfficeDocument::StoreAs(const QString& path, const QString& filterName)
{
    RequireOpen(m_impl.get());
    const QFileInfo target(path);
    QTemporaryFile temporary(QDir(target.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw OfficeError(OfficeFailure::StoreFailed, QStringLiteral("Cannot write into the folder of ") + path);
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    try {
        ReleaseHeldEdits(*m_impl);
        m_impl->suite->Call(OfficeFailure::StoreFailed, QStringLiteral("Store ") + path, [&] {
            MarkUnmodified(m_impl->component);
            Reference<css::frame::XStorable> storable(m_impl->component, UNO_QUERY_THROW);
            PropertyValue values[2];
            values[0].Name = "FilterName";
            values[0].Value <<= ToOUString(filterName);
            values[1].Name = "Overwrite";
            values[1].Value <<= true;
            storable->storeToURL(
                ToOUString(QUrl::fromLocalFile(temporaryPath).toString(QUrl::FullyEncoded)),
                Sequence<PropertyValue>(values, 2));
        });
    } catch (...) {
        QFile::remove(temporaryPath);
        throw;
    }
    // The stored document takes the mode and owner of the file it replaces, or the mode of a
    // new file of cp (0666 less the umask), not its temporary's private one.
    if (QFileInfo(temporaryPath).size() == 0 ||
        ReplaceFile(QFile::encodeName(temporaryPath), QFile::encodeName(target.absoluteFilePath()),
                    NewFileModeLessUmask()) != 0) {
        QFile::remove(temporaryPath);
        throw OfficeError(OfficeFailure::StoreFailed, QStringLiteral("Cannot write ") + path);
    }
}

void OfficeDocument::Store() { StoreAs(Path(), FilterName()); }

QStringList OfficeDocument::Texts() const
{
    TEZDESK_DOCUMENT_CALL("Texts") {
        QStringList texts;
        const Reference<css::lang::XComponent>& component = m_impl->component;
        Reference<css::text::XTextDocument> document(component, UNO_QUERY_THROW);
        texts.append(ToQString(document->getText()->getString()));

        Reference<css::style::XStyleFamiliesSupplier> families(component, UNO_QUERY_THROW);
        Reference<css::container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
        for (const rtl::OUString& name : pageStyles->getElementNames()) {
            Reference<css::beans::XPropertySet> style(pageStyles->getByName(name), UNO_QUERY_THROW);
            for (const auto& [on, text] : {std::pair("HeaderIsOn", "HeaderText"), std::pair("FooterIsOn", "FooterText")}) {
                bool isOn = false;
                style->getPropertyValue(rtl::OUString::createFromAscii(on)) >>= isOn;
                if (isOn)
                    texts.append(TextOf(Reference<css::uno::XInterface>(
                        style->getPropertyValue(rtl::OUString::createFromAscii(text)), UNO_QUERY)));
            }
        }

        Reference<css::text::XTextFramesSupplier> framesSupplier(component, UNO_QUERY_THROW);
        Reference<css::container::XNameAccess> frames = framesSupplier->getTextFrames();
        for (const rtl::OUString& name : frames->getElementNames())
            texts.append(TextOf(Reference<css::uno::XInterface>(frames->getByName(name), UNO_QUERY)));

        const Reference<css::container::XIndexAccess> shapes = DrawPageShapesOf(component);
        for (sal_Int32 i = 0, n = shapes->getCount(); i < n; ++i) {
            Reference<css::lang::XServiceInfo> shape(shapes->getByIndex(i), UNO_QUERY);
            if (shape.is() && !shape->supportsService("com.sun.star.text.TextFrame"))
                texts.append(TextOf(shape));
        }
        return texts;
    });
}

}  // namespace office
