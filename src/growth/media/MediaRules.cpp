/*
 * Static rules for the media library, each working only on the records and values passed in.
 * Per-kind texts come from a fixed table chosen by kind. Titles and tags are ordered by one shared
 * case-insensitive collator applied to accent-folded text. select() runs matches() on each item
 * and then sort(), taking each item's search text from an optional cache. Dates are "yyyy-MM-dd"
 * strings, so plain string comparison orders them and a "yyyy-" prefix picks a year.
 */
#include "MediaRules.h"

#include "GrowthSchemas.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quillor::media {

using records::Record;
namespace MF = growth::MediaField;
namespace HF = growth::HighlightField;

namespace {

// One row of display texts, colour and icon per kind, kept as UTF-8 C strings that the accessors
// turn into QString.
struct KindInfo {
    const char *label;
    const char *plural;
    const char *creator;
    const char *color;
    const char *icon;
    const char *location;
    const char *locationPlaceholder;
    const char *titlePlaceholder;
};

// Any kind other than film, series or podcast, including empty or "all", gets the book row; the
// rows are built once, on the first call.
const KindInfo &info(const QString &kind)
{
    static const KindInfo book { "Book", "Books", "Author", "#FF9F0A", "book-open", "Page", "Page (e.g. p. 42)",
                                 "e.g. Atomic Habits" };
    static const KindInfo film { "Film", "Films", "Director", "#FF375F", "clapperboard", "Time",
                                 "Time (e.g. 1:12:30)", "e.g. Dune: Part Two" };
    static const KindInfo series { "Series", "Series", "Creator", "#5E5CE6", "tv", "Episode", "Episode or time",
                                   "e.g. Shōgun" };
    static const KindInfo podcast { "Podcast", "Podcasts", "Host", "#BF5AF2", "podcast", "Episode",
                                    "Episode or time", "e.g. The Daily" };
    if (kind == QLatin1String("film"))
        return film;
    if (kind == QLatin1String("series"))
        return series;
    if (kind == QLatin1String("podcast"))
        return podcast;
    return book;
}

QCollator &titleCollator()
{
    // Built once on first use and shared by every title and tag comparison in this file.
    static QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// Letters without accents, lower case: "Shōgun" -> "shogun".
QString folded(const QString &text)
{
    // Decomposition splits an accented letter into its base letter plus a combining mark, and
    // dropping the non-spacing marks leaves only the base letters.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    }
    return out;
}

bool titleBefore(const Record &a, const Record &b)
{
    // Both titles are folded before comparing, so "Shōgun" and "shogun" sort as equals.
    return titleCollator().compare(folded(a.text(MF::Title)), folded(b.text(MF::Title))) < 0;
}

} // namespace

// Each accessor reads one field of the kind's row, so unknown kinds get the book texts.
QString MediaRules::kindLabel(const QString &kind) { return QString::fromUtf8(info(kind).label); }
QString MediaRules::kindPlural(const QString &kind) { return QString::fromUtf8(info(kind).plural); }
QString MediaRules::creatorLabel(const QString &kind) { return QString::fromUtf8(info(kind).creator); }
QString MediaRules::kindColor(const QString &kind) { return QString::fromUtf8(info(kind).color); }
QString MediaRules::kindIcon(const QString &kind) { return QString::fromUtf8(info(kind).icon); }
QString MediaRules::locationLabel(const QString &kind) { return QString::fromUtf8(info(kind).location); }
QString MediaRules::locationPlaceholder(const QString &kind) { return QString::fromUtf8(info(kind).locationPlaceholder); }
QString MediaRules::titlePlaceholder(const QString &kind) { return QString::fromUtf8(info(kind).titlePlaceholder); }

QString MediaRules::statusLabel(const QString &status, const QString &kind)
{
    if (status == QLatin1String("done"))
        return QStringLiteral("Done");
    if (status == QLatin1String("abandoned"))
        return QStringLiteral("Abandoned");
    // "all" and empty mean no kind is chosen, which gives the short general labels.
    const bool general = kind.isEmpty() || kind == QLatin1String("all");
    if (status == QLatin1String("want")) {
        if (general)
            return QStringLiteral("Want");
        if (kind == QLatin1String("book"))
            return QStringLiteral("Want to read");
        if (kind == QLatin1String("podcast"))
            return QStringLiteral("Want to listen");
        // Film, series and any unknown kind fall through to the watching wording.
        return QStringLiteral("Want to watch");
    }
    if (status == QLatin1String("inProgress")) {
        if (general)
            return QStringLiteral("In progress");
        if (kind == QLatin1String("book"))
            return QStringLiteral("Reading");
        if (kind == QLatin1String("podcast"))
            return QStringLiteral("Listening");
        return QStringLiteral("Watching");
    }
    // An unknown status is returned unchanged as its own label.
    return status;
}

QStringList MediaRules::normaliseTags(const QStringList &tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &tag : tags) {
        QString clean = tag.trimmed();
        // Only one leading "#" is removed, so "##focus" keeps one; the 30-character cut comes
        // after, so the hash does not count toward it.
        if (clean.startsWith(QLatin1Char('#')))
            clean.remove(0, 1);
        clean = clean.left(30);
        // A tag that was only spaces or "#" is empty at this point and is skipped.
        if (clean.isEmpty())
            continue;
        // Repeats are found by case-folded key, and the first spelling wins: ["Work", "work"]
        // gives ["Work"].
        const QString key = clean.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(clean);
    }
    return result;
}

MediaRules::Dates MediaRules::datesFor(const QString &from, const QString &to, Dates dates, const QDate &today)
{
    const QString todayText = today.toString(Qt::ISODate);
    // Moving into progress keeps an existing start date and always clears the finish date.
    if (to == QLatin1String("inProgress")) {
        if (dates.startedOn.isEmpty())
            dates.startedOn = todayText;
        dates.finishedOn.clear();
    } else if (to == QLatin1String("done") || to == QLatin1String("abandoned")) {
        if (dates.finishedOn.isEmpty())
            dates.finishedOn = todayText;
        // If the start is later than the kept or newly set finish, it is pulled back to the finish
        // date; ISO strings compare in date order.
        if (!dates.startedOn.isEmpty() && dates.startedOn > dates.finishedOn)
            dates.startedOn = dates.finishedOn;
    } else if (to == QLatin1String("want") && from != QLatin1String("want")) {
        // Only a move into "want" from another status clears both dates; want to want leaves them
        // as they are.
        dates = {};
    }
    return dates;
}

int MediaRules::booksFinished(const QList<Record> &items, int year)
{
    const QString prefix = QString::number(year) + QLatin1Char('-');
    int count = 0;
    for (const Record &item : items) {
        if (item.text(MF::Kind) == QLatin1String("book") && item.text(MF::Status) == QLatin1String("done")
            && item.text(MF::FinishedOn).startsWith(prefix))
            ++count;
    }
    return count;
}

Pace MediaRules::pace(int year, int target, const QList<Record> &items, const QDate &today)
{
    Pace result;
    result.target = target;
    result.done = booksFinished(items, year);
    // Percent is rounded and capped at 100, and a zero target gives 0 instead of dividing: done 7
    // of target 12 is 58.33, which gives 58.
    result.percent = target > 0 ? std::min(100, int(std::lround(double(result.done) / target * 100))) : 0;
    result.remaining = std::max(0, target - result.done);
    // Expected and pace stay unset unless today lies in the goal's year and the target is
    // positive.
    if (today.year() != year || target <= 0)
        return result;
    // Day is 1-based. With target 24 on day 183 of a 365-day year, expected = floor(24 * 183 /
    // 365) = floor(12.03) = 12.
    const int day = int(QDate(year, 1, 1).daysTo(today)) + 1;
    const int daysInYear = QDate::isLeapYear(year) ? 366 : 365;
    const int expected = int(std::floor(double(target) * day / daysInYear));
    result.expected = expected;
    // With expected 12, done of 14 or more is ahead, 11 to 13 is on track and 10 or less is
    // behind; reaching the target is always ahead.
    if (result.done >= target || result.done > expected + 1)
        result.pace = QStringLiteral("ahead");
    else if (result.done >= expected - 1)
        result.pace = QStringLiteral("onTrack");
    else
        result.pace = QStringLiteral("behind");
    return result;
}

QList<int> MediaRules::finishedIn(const QList<Record> &items, int year)
{
    const QStringList &kinds = growth::GrowthSchemas::mediaKinds();
    // One slot per kind in mediaKinds() order; items whose kind is not in that list are skipped.
    QList<int> counts(kinds.size(), 0);
    const QString prefix = QString::number(year) + QLatin1Char('-');
    for (const Record &item : items) {
        if (item.text(MF::Status) != QLatin1String("done") || !item.text(MF::FinishedOn).startsWith(prefix))
            continue;
        const qsizetype index = kinds.indexOf(item.text(MF::Kind));
        if (index >= 0)
            ++counts[index];
    }
    return counts;
}

QStringList MediaRules::searchTerms(const QString &search)
{
    // Lower-cased and split on runs of whitespace with empty parts dropped: "  Dune  two " gives
    // ["dune", "two"].
    return search.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString MediaRules::searchText(const Record &item)
{
    // Title, creator, notes, each tag and each highlight's text, joined by spaces and lower-cased.
    QStringList parts { item.text(MF::Title), item.text(MF::Creator), item.text(MF::Notes) };
    for (const records::Value &tag : item.list(MF::Tags))
        parts.append(tag.toString());
    for (const records::Value &highlight : item.list(MF::Highlights))
        parts.append(highlight.toRecord().text(HF::Text));
    return parts.join(QLatin1Char(' ')).toLower();
}

bool MediaRules::matches(const Record &item, const Filters &filters, const QStringList &terms,
                         const SearchTextOf &textOf)
{
    // Kind, status and tag are checked first, so the search text is only built or looked up for
    // items that pass them.
    if (filters.kind != QLatin1String("all") && item.text(MF::Kind) != filters.kind)
        return false;
    if (filters.status != QLatin1String("all") && item.text(MF::Status) != filters.status)
        return false;
    if (!filters.tag.isEmpty()) {
        bool tagged = false;
        for (const records::Value &tag : item.list(MF::Tags)) {
            // A tag filter needs a whole-tag match ignoring case, not a substring match.
            if (tag.toString().compare(filters.tag, Qt::CaseInsensitive) == 0) {
                tagged = true;
                break;
            }
        }
        if (!tagged)
            return false;
    }
    if (terms.isEmpty())
        return true;
    // Every term must occur as a substring, so all terms must match; a cached text from textOf is
    // used when given.
    const QString text = textOf ? textOf(item) : searchText(item);
    for (const QString &term : terms) {
        if (!text.contains(term))
            return false;
    }
    return true;
}

QList<Record> MediaRules::select(const QList<Record> &items, const Filters &filters, const SearchTextOf &textOf)
{
    const QStringList terms = searchTerms(filters.search);
    QList<Record> result;
    for (const Record &item : items) {
        if (matches(item, filters, terms, textOf))
            result.append(item);
    }
    // Sorting runs after filtering, so only the selected items are ordered.
    sort(result, filters.sort);
    return result;
}

void MediaRules::sort(QList<Record> &items, const QString &sort)
{
    if (sort == QLatin1String("title")) {
        // Stable sorts keep the incoming order among items that compare equal.
        std::stable_sort(items.begin(), items.end(), titleBefore);
    } else if (sort == QLatin1String("rating")) {
        std::stable_sort(items.begin(), items.end(), [](const Record &a, const Record &b) {
            // A missing rating counts as 0, so unrated items follow rated ones, and equal ratings
            // are ordered by title.
            const qint64 ra = a.at(MF::Rating).isEmptyValue() ? 0 : a.integer(MF::Rating);
            const qint64 rb = b.at(MF::Rating).isEmptyValue() ? 0 : b.integer(MF::Rating);
            if (ra != rb)
                return ra > rb;
            return titleBefore(a, b);
        });
    } else if (sort == QLatin1String("finished")) {
        std::stable_sort(items.begin(), items.end(), [](const Record &a, const Record &b) {
            const QString fa = a.text(MF::FinishedOn);
            const QString fb = b.text(MF::FinishedOn);
            if (fa != fb) {
                // An empty finish date goes last: a comes first only when b is the empty one;
                // otherwise the later date comes first.
                if (fa.isEmpty() || fb.isEmpty())
                    return fb.isEmpty();
                return fa > fb;
            }
            return titleBefore(a, b);
        });
    } else {
        // "recent" and any unknown sort value order by newest updatedAt first, with no title
        // tie-break.
        std::stable_sort(items.begin(), items.end(), [](const Record &a, const Record &b) {
            return a.at(MF::UpdatedAt).timestampMs() > b.at(MF::UpdatedAt).timestampMs();
        });
    }
}

StatusCounts MediaRules::counts(const QList<Record> &items, const QString &kind)
{
    StatusCounts counts;
    // Empty or "all" counts every item; total also counts items whose status is none of the four,
    // so it can exceed their sum.
    const bool all = kind.isEmpty() || kind == QLatin1String("all");
    for (const Record &item : items) {
        if (!all && item.text(MF::Kind) != kind)
            continue;
        ++counts.total;
        const QString status = item.text(MF::Status);
        if (status == QLatin1String("want"))
            ++counts.want;
        else if (status == QLatin1String("inProgress"))
            ++counts.inProgress;
        else if (status == QLatin1String("done"))
            ++counts.done;
        else if (status == QLatin1String("abandoned"))
            ++counts.abandoned;
    }
    return counts;
}

QStringList MediaRules::allTags(const QList<Record> &items)
{
    QStringList tags;
    QSet<QString> seen;
    for (const Record &item : items) {
        for (const records::Value &value : item.list(MF::Tags)) {
            const QString tag = value.toString();
            // Tags are deduplicated across all items by case-folded key, keeping the first
            // spelling seen, then sorted by folded text with the shared collator.
            if (seen.contains(tag.toCaseFolded()))
                continue;
            seen.insert(tag.toCaseFolded());
            tags.append(tag);
        }
    }
    std::sort(tags.begin(), tags.end(),
              [](const QString &a, const QString &b) { return titleCollator().compare(folded(a), folded(b)) < 0; });
    return tags;
}

} // namespace quillor::media
