// The office walkers' text runs: the stretches a conversion changes in a text, split at the
// starts of its formatting runs and kept apart at its objects and paragraph breaks. Any text,
// any conversion of it and any run starts: the stretches lie inside the text, in order, do not
// overlap, split no surrogate pair and touch no separator, and written into the text they give
// the conversion exactly.
#include "platform/office/ChangedSpans.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using office::ChangedSpan;

namespace {

const QString kSeparators = QStringLiteral("\uFFFC\n");

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_text_runs: %s\n", what);
        std::abort();
    }
}

bool SplitsPair(QStringView text, qsizetype offset)
{
    return offset > 0 && offset < text.size() && text[offset - 1].isHighSurrogate() && text[offset].isLowSurrogate();
}

// The spans checked against text and written into it.
QString Applied(QStringView text, const QList<ChangedSpan>& spans, bool apartAtSeparators)
{
    qsizetype end = 0;
    for (const ChangedSpan& span : spans) {
        Require(span.start >= end && span.length >= 0 && span.start + span.length <= text.size(),
                "a span out of order, overlapping or outside the text");
        Require(!SplitsPair(text, span.start) && !SplitsPair(text, span.start + span.length), "a span splits a pair");
        if (apartAtSeparators)
            for (QChar c : text.mid(span.start, span.length))
                Require(!kSeparators.contains(c), "a span covers a separator");
        end = span.start + span.length;
    }
    QString result = text.toString();
    for (auto it = spans.crbegin(); it != spans.crend(); ++it)
        result.replace(it->start, it->length, it->text);
    return result;
}

QString Separators(QStringView text)
{
    QString found;
    for (QChar c : text)
        if (kSeparators.contains(c))
            found += c;
    return found;
}

}  // namespace

// The input: a count of run starts and the starts (one UTF-16 unit each), then the text and
// its conversion, UTF-16 units apart at the first U+FFFF.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QList<char16_t> units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.append(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    if (units.isEmpty())
        return 0;
    const qsizetype starts = std::min<qsizetype>(units.first() % 8, units.size() - 1);
    const QString rest = QString::fromUtf16(units.constData() + 1 + starts, units.size() - 1 - starts);
    const qsizetype cut = rest.indexOf(QChar(0xFFFF));
    const QString before = cut < 0 ? rest : rest.left(cut);
    const QString after = cut < 0 ? rest : rest.mid(cut + 1);
    // Runs start where the text's portions start: never inside a character of two units.
    QList<qsizetype> runStarts;
    for (qsizetype i = 0; i < starts; ++i) {
        const qsizetype start = units.at(1 + i) % (before.size() + 1);
        if (!SplitsPair(before, start))
            runStarts.append(start);
    }
    std::sort(runStarts.begin(), runStarts.end());

    const QList<ChangedSpan> spans = office::ChangedSpans(before, after, runStarts);
    Require(Applied(before, spans, false) == after, "the spans do not give the conversion");
    const QList<ChangedSpan> joined = office::JoinedWithinRuns(before, spans, runStarts);
    Require(joined.size() <= spans.size(), "joining made more spans");
    Require(Applied(before, joined, false) == after, "the joined spans do not give the conversion");

    QList<ChangedSpan> apart;
    if (office::SpansBetweenSeparators(before, after, runStarts, kSeparators, apart))
        Require(Applied(before, apart, true) == after, "the spans between separators do not give the conversion");
    else
        Require(apart.isEmpty() && Separators(before) != Separators(after), "separators kept, yet refused");
    return 0;
}
