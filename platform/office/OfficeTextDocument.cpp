// The stories of a loaded text document: the body with its tables, every page style's
// headers and footers, the text frames and the drawing shapes' texts; their texts read in
// one guarded call, term replacement in all of them, and their runs' fonts.
#include "platform/office/OfficeDocument.h"

#include "platform/office/OperationCallback.h"
#include "platform/office/TextStories.h"
#include "platform/office/UnoSession.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchDescriptor.hpp>

#include <QSet>

#include <algorithm>

#include <tuple>
#include <vector>

namespace office {

namespace {

using css::text::XText;

}  // namespace

const Stories& StoriesOf(OfficeDocument::Impl& document)
{
    if (!document.stories)
        document.stories = std::make_shared<const Stories>(StoriesOf(document.component));
    return *document.stories;
}

namespace {

// Every story's text, each table cell as one text of its own.
QStringList StoryTexts(const Stories& stories)
{
    QStringList texts;
    for (const auto* list : {&stories.replaceable, &stories.shapes})
        for (const Reference<XText>& text : *list)
            texts.append(ToQString(text->getString()));
    for (const Reference<css::text::XTextTable>& table : stories.tables)
        for (const Reference<XText>& cell : CellTexts(table))
            texts.append(ToQString(cell->getString()));
    return texts;
}

// The fonts of a text's runs that hold text, tables' cells included.
void CollectRunFonts(const Reference<XText>& text, QSet<QString>& fonts)
{
    Reference<css::container::XEnumerationAccess> access(text, UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> paragraphs = access->createEnumeration();
    while (paragraphs->hasMoreElements()) {
        const Any element = paragraphs->nextElement();
        Reference<css::text::XTextTable> table(element, UNO_QUERY);
        if (table.is()) {
            for (const Reference<XText>& cell : CellTexts(table))
                CollectRunFonts(cell, fonts);
            continue;
        }
        Reference<css::container::XEnumerationAccess> paragraph(element, UNO_QUERY);
        if (!paragraph.is())
            continue;
        Reference<css::container::XEnumeration> runs = paragraph->createEnumeration();
        while (runs->hasMoreElements()) {
            Reference<css::text::XTextRange> run(runs->nextElement(), UNO_QUERY);
            if (!run.is() || run->getString().isEmpty())
                continue;
            Reference<css::beans::XPropertySet> properties(run, UNO_QUERY_THROW);
            rtl::OUString western, asian;
            properties->getPropertyValue("CharFontName") >>= western;
            properties->getPropertyValue("CharFontNameAsian") >>= asian;
            fonts.insert(ToQString(western) + QLatin1Char('|') + ToQString(asian));
        }
    }
}

}  // namespace

QStringList OfficeDocument::StoryTexts() const
{
    TEZDESK_DOCUMENT_CALL("Story texts") { return office::StoryTexts(StoriesOf(*m_impl)); });
}

int OfficeDocument::ReplaceInStories(const QList<std::pair<QString, QString>>& replacements)
{
    TEZDESK_DOCUMENT_CALL("Replace in stories") {
        const Stories& stories = StoriesOf(*m_impl);
        // The texts as the replacements change them, so that a search text found nowhere
        // costs no call into the office.
        QStringList texts = office::StoryTexts(stories);
        QStringList shapeTexts;
        for (const Reference<XText>& shape : stories.shapes)
            shapeTexts.append(ToQString(shape->getString()));
        const QStringList originalShapeTexts = shapeTexts;
        Reference<css::util::XReplaceable> replaceable(m_impl->component, UNO_QUERY_THROW);
        Reference<css::util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
        Reference<css::beans::XPropertySet>(descriptor, UNO_QUERY_THROW)->setPropertyValue("SearchCaseSensitive", Any(true));
        int replaced = 0;
        for (const auto& [search, replacement] : replacements) {
            if (search.isEmpty())
                continue;
            bool found = false;
            for (QString& text : texts)
                if (text.contains(search)) {
                    text.replace(search, replacement);
                    found = true;
                }
            if (!found)
                continue;
            for (QString& text : shapeTexts) {
                replaced += int(text.count(search));
                text.replace(search, replacement);
            }
            descriptor->setSearchString(ToOUString(search));
            descriptor->setReplaceString(ToOUString(replacement));
            replaced += int(replaceable->replaceAll(Reference<css::util::XSearchDescriptor>(descriptor, UNO_QUERY_THROW)));
        }
        // A shape's own text is written back whole, once, when it changed.
        for (int i = 0; i < shapeTexts.size(); ++i)
            if (shapeTexts.at(i) != originalShapeTexts.at(i))
                stories.shapes.at(i)->setString(ToOUString(shapeTexts.at(i)));
        return replaced;
    });
}

QStringList OfficeDocument::SetStoriesFont(const QString& fontName)
{
    RequireOpen(m_impl.get());
    m_impl->editsHeld = true;
    return RunOperation(*m_impl, "SetStoriesFont", QStringLiteral("Fonts of ") + Path(),
                        Arguments({{"Font", css::uno::Any(ToOUString(fontName))}}), [](const css::uno::Any& answer) {
                            return ToQStringList(AnswerAs<css::uno::Sequence<rtl::OUString>>(answer));
                        });
}

int OfficeDocument::ConvertStoryTexts(const std::function<QStringList(const QStringList&)>& convert, QStringList* skipped)
{
    RequireOpen(m_impl.get());
    m_impl->editsHeld = true;
    return RunOperation(*m_impl, "ConvertStoryTexts", QStringLiteral("Convert texts of ") + Path(),
                        Arguments({{"Convert", css::uno::Any(ConversionCallback(convert))}}), [&](const css::uno::Any& answer) {
                            const auto values = AnswerValues(answer, 2);
                            if (skipped)
                                *skipped = ToQStringList(AnswerAs<Sequence<rtl::OUString>>(values[1]));
                            return int(AnswerAs<sal_Int32>(values[0]));
                        });
}

QStringList OfficeDocument::StoryRunFonts() const
{
    TEZDESK_DOCUMENT_CALL("Run fonts") {
        const Stories& stories = StoriesOf(*m_impl);
        QSet<QString> fonts;
        for (const auto* list : {&stories.replaceable, &stories.shapes, &stories.notes})
            for (const Reference<XText>& text : *list)
                CollectRunFonts(text, fonts);
        QStringList sorted(fonts.begin(), fonts.end());
        sorted.sort();
        return sorted;
    });
}

OfficeDocument::TextDocumentParts OfficeDocument::Parts() const
{
    TEZDESK_DOCUMENT_CALL("Parts") {
        const Reference<css::lang::XComponent>& component = m_impl->component;
        const Stories& stories = StoriesOf(*m_impl);
        TextDocumentParts parts;
        parts.tables = int(stories.tables.size());
        parts.shapes = int(stories.shapes.size());
        Reference<css::text::XTextFramesSupplier> frames(component, UNO_QUERY_THROW);
        parts.frames = int(Reference<css::container::XIndexAccess>(frames->getTextFrames(), UNO_QUERY_THROW)->getCount());
        parts.footnotes = int(Reference<css::text::XFootnotesSupplier>(component, UNO_QUERY_THROW)->getFootnotes()->getCount());
        parts.endnotes = int(Reference<css::text::XEndnotesSupplier>(component, UNO_QUERY_THROW)->getEndnotes()->getCount());
        Reference<css::container::XEnumeration> e =
            Reference<css::text::XTextFieldsSupplier>(component, UNO_QUERY_THROW)->getTextFields()->createEnumeration();
        while (e->hasMoreElements()) {
            Reference<css::lang::XServiceInfo> field(e->nextElement(), UNO_QUERY);
            if (field.is() && field->supportsService("com.sun.star.text.textfield.Annotation"))
                ++parts.comments;
            else
                ++parts.fields;
        }
        return parts;
    });
}

QStringList OfficeDocument::BodyRunStyles() const
{
    TEZDESK_DOCUMENT_CALL("Run styles") { return BodyRunStylesOf(m_impl->component); });
}

}  // namespace office
