#pragma once
// Inside the office layer only, on both sides of the office connection: the stories of a
// loaded text document, shared by the operations on them: the body (with its tables), every
// page style's headers and footers (left and first-page ones where kept apart), the text
// frames, the drawing shapes' own texts (those inside groups too), the footnotes and the
// endnotes.
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeOperations.h"
#include "platform/office/UnoStrings.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QList>

#include <optional>

namespace office {

// The document's own text stories (body, tables, headers, footers, frames: "replaceable", as a
// search over the document reaches them) and the drawing shapes' own texts; the notes; every
// table of the document.
struct Stories {
    QList<Reference<css::text::XText>> replaceable;
    QList<Reference<css::text::XText>> shapes;
    QList<Reference<css::text::XText>> notes;
    QList<Reference<css::text::XTextTable>> tables;
};

Stories StoriesOf(const Reference<css::lang::XComponent>& component);
// The document's stories, found on first use and kept with the document (in the program).
const Stories& StoriesOf(OfficeDocument::Impl& document);

// Runs one step on one story: the office's failure, but for a document gone, as its message
// (nothing when the step succeeded), so that the caller leaves that story and goes on.
template <class Step>
std::optional<QString> StoryFailure(Step&& step)
{
    try {
        step();
    } catch (const css::lang::DisposedException&) {
        throw;
    } catch (const css::uno::Exception& e) {
        return ToQString(e.Message);
    }
    return std::nullopt;
}

// Every cell of the table, as a text.
QList<Reference<css::text::XText>> CellTexts(const Reference<css::text::XTextTable>& table);

// Gives every story's text, tables' cells included, the font (Western and Asian), with the
// document's edits held (EditHold.h): a story whole, or where the office refuses that, part by
// part (its paragraphs, its tables' cells), every part found before any is changed. The
// result names, with why, each story left as it was (its parts could not be found, or none
// took the font) and each story some parts of which kept their own font, with how many.
QStringList SetStoriesFont(const Reference<css::lang::XComponent>& document, const Stories& stories, const QString& fontName);

// The operation "SetStoriesFont": SetStoriesFont with the font "Font"; answers the stories left.
css::uno::Any SetStoriesFontOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments);
// The operation "ConvertStoryTexts": OfficeDocument::ConvertStoryTexts inside the office, the
// texts converted through the callback "Convert", the document's edits held from the first
// change on (EditHold.h). Answers the number left unconverted and the names of the stories
// left because the office could not give their paragraphs.
css::uno::Any ConvertStoryTextsOperation(const Reference<css::lang::XComponent>& document,
                                         const OperationArguments& arguments);
// The operation "ReleaseEdits": gives back the document's edits held by the two above.
css::uno::Any ReleaseEditsOperation(const Reference<css::lang::XComponent>& document, const OperationArguments& arguments);
// The body's runs of text, paragraph after paragraph (OfficeDocument::BodyRunStyles).
QStringList BodyRunStylesOf(const Reference<css::lang::XComponent>& document);

}  // namespace office
