#include "platform/office/ChangedSpans.h"

#include <algorithm>

namespace office {

QList<ChangedSpan> ChangedSpans(QStringView before, QStringView after, const QList<qsizetype>& runStarts)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // A surrogate pair stays whole: the common beginning ends before a high surrogate ...
    if (prefix > 0 && before[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // ... and the common end does not start with a low surrogate.
    if (suffix > 0 && before[before.size() - suffix].isLowSurrogate())
        --suffix;
    const qsizetype beforeLength = before.size() - prefix - suffix;
    const qsizetype afterLength = after.size() - prefix - suffix;
    if (beforeLength == 0 && afterLength == 0)
        return {};
    if (beforeLength != afterLength)
        return {ChangedSpan{prefix, beforeLength, after.mid(prefix, afterLength).toString()}};

    QList<ChangedSpan> spans;
    const auto runStartsAt = [&](qsizetype at) { return runStarts.contains(at); };
    qsizetype i = prefix;
    const qsizetype end = prefix + beforeLength;
    // A surrogate pair of before at i (a lone surrogate is a character of its own).
    const auto pairAt = [&](qsizetype at) {
        return at + 1 < end && before[at].isHighSurrogate() && before[at + 1].isLowSurrogate();
    };
    const auto changedAt = [&](qsizetype at) {
        return before[at] != after[at] || (pairAt(at) && before[at + 1] != after[at + 1]);
    };
    while (i < end) {
        if (!changedAt(i)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        do {
            i += pairAt(i) ? 2 : 1;
        } while (i < end && !runStartsAt(i) && changedAt(i));
        spans.append({start, i - start, after.mid(start, i - start).toString()});
    }
    return spans;
}

QList<ChangedSpan> JoinedWithinRuns(QStringView before, const QList<ChangedSpan>& spans, const QList<qsizetype>& runStarts)
{
    QList<ChangedSpan> joined;
    for (const ChangedSpan& span : spans) {
        if (!joined.isEmpty()) {
            ChangedSpan& last = joined.last();
            const qsizetype end = last.start + last.length;
            const bool sameLengths = last.length == last.text.size() && span.length == span.text.size();
            const bool oneRun = std::none_of(runStarts.begin(), runStarts.end(),
                                             [&](qsizetype r) { return r > last.start && r <= span.start; });
            if (sameLengths && oneRun && end <= span.start) {
                last.text += before.mid(end, span.start - end);
                last.text += span.text;
                last.length = span.start + span.length - last.start;
                continue;
            }
        }
        joined.append(span);
    }
    return joined;
}

bool SpansBetweenSeparators(QStringView text, QStringView converted, const QList<qsizetype>& runStarts,
                            QStringView separators, QList<ChangedSpan>& spans)
{
    QList<qsizetype> bounds;  // separator offsets, in text and in converted alike
    QList<qsizetype> convertedBounds;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (separators.contains(text[i]))
            bounds.append(i);
    for (qsizetype i = 0; i < converted.size(); ++i)
        if (separators.contains(converted[i]))
            convertedBounds.append(i);
    if (bounds.size() != convertedBounds.size())
        return false;
    for (qsizetype k = 0; k < bounds.size(); ++k)
        if (text[bounds[k]] != converted[convertedBounds[k]])
            return false;
    QList<ChangedSpan> found;
    qsizetype from = 0, convertedFrom = 0;
    for (qsizetype k = 0; k <= bounds.size(); ++k) {
        const qsizetype to = k < bounds.size() ? bounds[k] : text.size();
        const qsizetype convertedTo = k < bounds.size() ? convertedBounds[k] : converted.size();
        QList<qsizetype> localStarts;
        for (qsizetype start : runStarts)
            if (start >= from && start <= to)
                localStarts.append(start - from);
        const QStringView before = text.mid(from, to - from);
        const QStringView after = converted.mid(convertedFrom, convertedTo - convertedFrom);
        // Spans of one run go as one: each span costs the office several calls.
        for (ChangedSpan span : JoinedWithinRuns(before, ChangedSpans(before, after, localStarts), localStarts)) {
            span.start += from;
            found.append(span);
        }
        from = to + 1;
        convertedFrom = convertedTo + 1;
    }
    spans.append(found);
    return true;
}

}  // namespace office
