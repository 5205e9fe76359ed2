/*
 * Static tag helpers for QML. clean reduces one typed entry to a tag, add merges comma-separated
 * entries into a list and reports an overflow, and offered filters known tags into suggestions.
 * Both add and offered compare through holds, ignoring case, so "Work" and "work" are one tag.
 */
#include "TagRules.h"

namespace quillor::ui {

namespace {

bool holds(const QStringList &tags, const QString &tag)
{
    return tags.contains(tag, Qt::CaseInsensitive);
}

} // namespace

QString TagRules::clean(const QString &typed)
{
    QString tag = typed.trimmed();
    if (tag.startsWith(QLatin1Char('#')))
        tag.remove(0, 1);
    // Trims again after dropping the "#" and after the cut, so "# work " gives "work". Only one
    // "#" goes: "##a" gives "#a".
    return tag.trimmed().left(TagLength).trimmed();
}

QVariantMap TagRules::add(const QStringList &tags, const QString &typed, int limit)
{
    QStringList result = tags;
    bool full = false;
    for (const QString &part : typed.split(QLatin1Char(','))) {
        const QString tag = clean(part);
        // result grows as the loop runs, so repeats within one entry are caught too: "a, A" adds
        // one tag.
        if (tag.isEmpty() || holds(result, tag))
            continue;
        if (result.size() >= limit) {
            full = true;
            // Keeps scanning instead of stopping, so "full" is true only when a new, non-duplicate
            // tag had no room.
            continue;
        }
        result.append(tag);
    }
    return {{QStringLiteral("tags"), result}, {QStringLiteral("full"), full}};
}

QStringList TagRules::offered(const QStringList &known, const QStringList &current, const QString &typed, int max)
{
    const QString needle = clean(typed);
    QStringList result;
    for (const QString &tag : known) {
        // Keeps the order of `known` and returns its first `max` matches.
        if (result.size() >= max)
            break;
        if (holds(current, tag))
            continue;
        if (!needle.isEmpty() && !tag.contains(needle, Qt::CaseInsensitive))
            continue;
        result.append(tag);
    }
    return result;
}

} // namespace quillor::ui
