// One Word document converted through the program's office, loaded once and stored once:
// the text of every story (body and tables, headers, footers, text frames, shapes' texts,
// footnotes, endnotes, comments) converted in the document by the library's string
// conversion with the run's parameters, exactly as the same text converts as a string
// (vocabulary applied once, longest match first), with only the changed stretches replaced;
// then the output font on every story and the built-in text properties converted. The source
// is never written: the result is stored in the output's own format (Office XML formats
// keep theirs, others become Word 97) under the output path, through a temporary file beside
// it. Tracked changes stay as they were, their texts converted. A conversion that met any
// failure stores nothing and reports false, with one error-log record naming the document and
// what failed (in an attended run, with the question whether to go on).
#include "core/ConvertOptions.h"
#include "core/Err.h"
#include "core/FileIdentity.h"
#include "core/Log.h"
#include "core/StagedOutput.h"
#include "core/dlgProgress.h"
#include "office/ConversionSteps.h"
#include "office/DocumentRunLog.h"
#include "office/OfficeFailure.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/MousePointer.h"
#include "platform/office/OfficeFormats.h"

#include <QCoreApplication>

namespace {

using office::OfficeDocument;
using office::OfficeError;

// The story a line of the office's left stories names ("story 3", "table 1"), without why.
QString StoryOf(const QString& skipped) { return skipped.section(QStringLiteral(": "), 0, 0); }

void ConvertDocumentTexts(OfficeDocument& document, ConversionFailures& failures)
{
    const QString object = QStringLiteral("document text");
    QStringList skipped;
    const int left = document.ConvertStoryTexts(
        [&](const QStringList& texts) { return ConvertTextsOf(object, texts, failures); }, &skipped);
    // A story the office cannot give the text of is left as it is and named.
    for (const QString& story : skipped)
        failures.left.Note(QStringLiteral("stories whose text the office does not give"), StoryOf(story),
                           QStringLiteral(" ..Text not converted, ") + story);
    if (left > 0)
        failures.Add(object, QStringLiteral("%1 stretches beside fields not converted").arg(left));
}

}  // namespace

bool ConvertDOC(DlgProgress& progress, const QString& sSrc, const QString& sDst, ConvFlags flags)
{
    SetConvertOption(flags);
    MousePointerKeeper hourglass(vbHourglass);
    progress.ShowStep(sSrc, 0);
    ConversionFailures failures;
    if (IsOneFile(sSrc, sDst)) {
        failures.Add(QStringLiteral("output"), QStringLiteral("the output is the document itself: ") + ShownOutput(sDst));
    } else {
        try {
            OfficeDocument document = office_session::ProgramOffice().Load(sSrc, office::DocumentKind::Text);
            DocumentRunLog runLog(QStringLiteral("Document"), QStringLiteral("--- Process Time(in seconds):"));
            runLog.Opened(sSrc, sDst);
            progress.ShowStep(sSrc, 5);
            ConversionStep(failures, QStringLiteral("document text"), [&] { ConvertDocumentTexts(document, failures); });
            progress.ShowStep(sSrc, 50);
            if (!gsConvFontName.isEmpty())
                ConversionStep(failures, QStringLiteral("fonts"), [&] {
                    // A story the office cannot give the font to keeps its own (all of it, or
                    // the parts the office refused); it is named, with which.
                    for (const QString& story : document.SetStoriesFont(gsConvFontName))
                        failures.left.Note(QStringLiteral("stories the office does not give the font"), StoryOf(story),
                                           QStringLiteral(" ..Font not set, story ") + story);
                });
            progress.ShowStep(sSrc, 90);
            ConversionStep(failures, QStringLiteral("document properties"), [&] { ConvertTextProperties(document, failures); });
            progress.ShowStep(sSrc, 100);
            runLog.Store(failures, [&] { document.StoreAs(sDst, office::StoreFilterFor(sDst, office::kFilterWord97)); });
        } catch (const OfficeError& e) {
            failures.Add(QStringLiteral("document"), e.message());
        }
        QCoreApplication::processEvents();
        office_session::StopWhenIdle();
    }
    return Succeeded(failures, QStringLiteral("ConvertDOC"), sSrc + QStringLiteral(" (output ") + ShownOutput(sDst) + QStringLiteral(")"),
                     FailureRecord::AskWhenAttended, ShownOutput(sDst));
}
