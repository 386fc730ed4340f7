// The pages of a presentation beyond its slides' top shapes: masters, their notes pages and
// the handout master; the members of groups at any depth; every cell of a table; each page's
// own header, footer and date texts. A page's texts are rewritten inside the office
// (PresentationTexts.h), a few hundred shapes a call.
#include "platform/office/OfficeDocument.h"

#include "platform/office/OperationCallback.h"
#include "platform/office/PresentationTexts.h"
#include "platform/office/TextSpans.h"
#include "platform/office/UnoSession.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace office {

namespace {

using PageId = OfficeDocument::PageId;
using PageKind = OfficeDocument::PageKind;
using PageText = OfficeDocument::PageText;

}  // namespace

// The pages of one presentation as they were found, each looked up in the office once.
struct PresentationPages {
    Reference<css::container::XIndexAccess> slides;
    Reference<css::container::XIndexAccess> masters;
    std::map<std::pair<int, int>, Reference<css::drawing::XDrawPage>> pages;
    // The number of masters and the slides' names, read at the first question for one of them.
    bool outlineRead = false;
    int masterCount = 0;
    QStringList slideNames;
    QList<int> slideNumbers;
    // The slides whose last text walk met no chart or other embedded object.
    std::set<int> slidesWithoutObjects;
};

namespace {

PresentationPages& PagesOf(OfficeDocument::Impl& document)
{
    if (!document.presentationPages)
        document.presentationPages = std::make_shared<PresentationPages>();
    return *document.presentationPages;
}

const Reference<css::container::XIndexAccess>& Masters(OfficeDocument::Impl& document)
{
    PresentationPages& pages = PagesOf(document);
    if (!pages.masters.is())
        pages.masters = MastersOf(document.component);
    return pages.masters;
}

// The number of masters and the slides' names, read in one call the first time.
PresentationPages& OutlineOf(OfficeDocument::Impl& document)
{
    PresentationPages& pages = PagesOf(document);
    if (!pages.outlineRead) {
        std::tie(pages.masterCount, pages.slideNames, pages.slideNumbers) =
            RunOperation(document, "PresentationOutline", QStringLiteral("Slides of ") + document.path, {}, [](const Any& answer) {
                const Sequence<Any> outline = AnswerValues(answer, 3);
                const Sequence<sal_Int32> numbers = AnswerAs<Sequence<sal_Int32>>(outline[2]);
                return std::tuple(int(AnswerAs<sal_Int32>(outline[0])),
                                  ToQStringList(AnswerAs<Sequence<rtl::OUString>>(outline[1])),
                                  QList<int>(numbers.begin(), numbers.end()));
            });
        pages.outlineRead = true;
    }
    return pages;
}

// The page, looked up in the office the first time only.
Reference<css::drawing::XDrawPage> PageOf(OfficeDocument::Impl& document, PageId page)
{
    const std::pair<int, int> key{int(page.kind), page.kind == PageKind::HandoutMaster ? 0 : page.index};
    PresentationPages& pages = PagesOf(document);
    const auto found = pages.pages.find(key);
    if (found != pages.pages.end())
        return found->second;
    if (!pages.slides.is() && (page.kind == PageKind::Slide || page.kind == PageKind::SlideNotes))
        pages.slides = SlidesOf(document.component);
    if (page.kind == PageKind::Master || page.kind == PageKind::MasterNotes)
        Masters(document);
    Reference<css::drawing::XDrawPage> result = FindPage(document.component, pages.slides, pages.masters, page);
    pages.pages.emplace(key, result);
    return result;
}

}  // namespace

int OfficeDocument::MasterCount() const
{
    RequireOpen(m_impl.get());
    return OutlineOf(*m_impl).masterCount;
}

int OfficeDocument::SlideCount() const
{
    RequireOpen(m_impl.get());
    return int(OutlineOf(*m_impl).slideNames.size());
}

QString OfficeDocument::SlideName(int slide) const
{
    RequireOpen(m_impl.get());
    const QStringList& names = OutlineOf(*m_impl).slideNames;
    if (slide < 0 || slide >= names.size())
        throw OfficeError(OfficeFailure::CallFailed, QStringLiteral("There is no slide %1 in %2").arg(slide + 1).arg(Path()));
    return names.at(slide);
}

int OfficeDocument::SlideNumber(int slide) const
{
    SlideName(slide);  // throws for a slide that does not exist
    return OutlineOf(*m_impl).slideNumbers.value(slide, slide + 1);
}

void OfficeDocument::SetSlideName(int slide, const QString& name)
{
    TEZDESK_DOCUMENT_CALL(QStringLiteral("Slide name")) {
        Reference<css::container::XNamed>(PageOf(*m_impl, {PageKind::Slide, slide}), UNO_QUERY_THROW)
            ->setName(ToOUString(name));
        PresentationPages& pages = PagesOf(*m_impl);
        if (pages.outlineRead && slide >= 0 && slide < pages.slideNames.size())
            pages.slideNames[slide] = name;
    });
}

QList<OfficeDocument::PageText> OfficeDocument::PageTexts(PageId page) const
{
    TEZDESK_DOCUMENT_CALL(QStringLiteral("Texts of ") + PageName(page)) {
        const Reference<css::drawing::XDrawPage> drawPage = PageOf(*m_impl, page);
        const Reference<css::container::XIndexAccess> shapes(drawPage, UNO_QUERY_THROW);
        PageFinds finds;
        CollectPageOwnTexts(drawPage, finds);
        CollectTexts(shapes, 0, shapes->getCount(), {}, finds);
        QList<PageText> texts;
        for (const FoundText& found : finds.texts)
            texts.append(found.where);
        return texts;
    });
}

void OfficeDocument::RewritePageTexts(PageId page, const std::function<void(QList<PageText>&)>& rewrite,
                                      const QString& fontName)
{
    RequireOpen(m_impl.get());
    const QString what = QStringLiteral("Texts of %1 of %2").arg(PageName(page), Path());
    const Reference<css::task::XJob> callback = OperationCallback([&](const OperationArguments& arguments) {
        QList<PageText> texts = PageTextsFromAny(ArgumentOf(arguments, "Texts"));
        const qsizetype count = texts.size();
        rewrite(texts);
        if (texts.size() != count)
            throw css::uno::RuntimeException("the rewritten texts do not match the texts read");
        return PageTextsToAny(texts);
    });
    if (page.kind == PageKind::Slide)
        PagesOf(*m_impl).slidesWithoutObjects.erase(page.index);
    bool objects = false;
    sal_Int32 count = 0;
    for (sal_Int32 first = 0; first == 0 || first < count; first += kShapesPerCall) {
        // The page's shape count, and whether a chart or other embedded object was met.
        const auto [shapes, met] = RunOperation(
            *m_impl, "RewritePageTexts", what,
            Arguments({{"Kind", Any(sal_Int32(page.kind))},
                       {"Index", Any(sal_Int32(page.index))},
                       {"First", Any(first)},
                       {"Font", Any(ToOUString(fontName))},
                       {"Rewrite", Any(callback)}}),
            [](const Any& answer) {
                const Sequence<Any> result = AnswerValues(answer, 2);
                return std::pair(AnswerAs<sal_Int32>(result[0]), AnswerAs<bool>(result[1]));
            });
        count = shapes;
        objects = objects || met;
    }
    if (page.kind == PageKind::Slide && !objects)
        PagesOf(*m_impl).slidesWithoutObjects.insert(page.index);
}

QStringList OfficeDocument::PageTextFonts(PageId page, const QList<PageText>& texts) const
{
    TEZDESK_DOCUMENT_CALL(QStringLiteral("Fonts of ") + PageName(page)) {
        const Reference<css::drawing::XDrawPage> drawPage = PageOf(*m_impl, page);
        QStringList fonts;
        for (const PageText& where : texts) {
            if (!where.property.isEmpty()) {
                fonts.append(QString());
                continue;
            }
            const Reference<css::text::XText> text = TextAt(drawPage, where);
            const Reference<css::text::XTextCursor> cursor = text->createTextCursor();
            cursor->gotoStart(false);
            cursor->goRight(1, true);
            rtl::OUString font;
            Reference<css::beans::XPropertySet>(cursor, UNO_QUERY_THROW)->getPropertyValue("CharFontName") >>= font;
            fonts.append(ToQString(font));
        }
        return fonts;
    });
}

bool OfficeDocument::SlideMayHoldCharts(int slide) const
{
    return !IsOpen() || !m_impl->presentationPages || m_impl->presentationPages->slidesWithoutObjects.count(slide) == 0;
}

QStringList OfficeDocument::PageRunStyles(PageId page) const
{
    TEZDESK_DOCUMENT_CALL(QStringLiteral("Run styles of ") + PageName(page)) {
        const Reference<css::container::XIndexAccess> shapes(PageOf(*m_impl, page), UNO_QUERY_THROW);
        PageFinds finds;
        CollectTexts(shapes, 0, shapes->getCount(), {}, finds);
        QStringList runs;
        for (const FoundText& found : finds.texts)
            runs += RunStylesOf(found.text);
        return runs;
    });
}

QString OfficeDocument::PageName(PageId page)
{
    switch (page.kind) {
    case PageKind::Slide: return QStringLiteral("slide %1").arg(page.index + 1);
    case PageKind::SlideNotes: return QStringLiteral("notes of slide %1").arg(page.index + 1);
    case PageKind::Master: return QStringLiteral("master %1").arg(page.index + 1);
    case PageKind::MasterNotes: return QStringLiteral("notes master %1").arg(page.index + 1);
    case PageKind::HandoutMaster: return QStringLiteral("handout master");
    }
    return QString();
}

}  // namespace office
