/*
 * Static rules over deadline records, shared by the store and the page. normalise cleans a field
 * map before it is written: it trims texts, filters and orders reminder offsets, dedupes linked
 * ids and sets anchorDay. nextDate steps a repeating date while keeping that anchor. status
 * classifies one record against today, and attentionList and yearOverview build date-then-title
 * lists from status and nextDate. The remaining functions turn units, offsets and categories into
 * display text. The only state is two function-local statics: the title collator and the category
 * table.
 */
#include "DeadlineRules.h"

#include "PlanningSchemas.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace quillor::deadlines {

namespace DF = planning::DeadlineField;
namespace HF = planning::DeadlineDoneField;
using records::Record;
using records::Value;

namespace {

// Any value not in PlanningSchemas::repeatUnits(), including an empty one, becomes "none", so an
// unknown unit is stored as a one-off deadline.
QString unitOf(const QVariant &value)
{
    const QString unit = value.toString();
    return planning::PlanningSchemas::repeatUnits().contains(unit) ? unit : QStringLiteral("none");
}

// Keeps the first occurrence of each non-empty text in input order; e.g. ["a", "", "b", "a"]
// becomes ["a", "b"].
QVariantList uniqueTexts(const QVariant &value)
{
    QVariantList result;
    QSet<QString> seen;
    for (const QVariant &item : value.toList()) {
        const QString text = item.toString();
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        result.append(text);
    }
    return result;
}

// Tie-breaker for both sorts in this file. The collator is built once, so it uses the default
// locale in force at the first call.
bool titleBefore(const Record &a, const Record &b)
{
    static const QCollator collator;
    return collator.compare(a.text(DF::Title), b.text(DF::Title)) < 0;
}

} // namespace

// Rewrites values in place. anchorDay is recomputed from the current date on every call, so any
// caller that normalises also resets the anchor.
void DeadlineRules::normalise(QVariantMap &values)
{
    values.insert(QStringLiteral("title"), values.value(QStringLiteral("title")).toString().trimmed());
    values.insert(QStringLiteral("notes"), values.value(QStringLiteral("notes")).toString().trimmed());
    QList<int> days;
    // Offsets may arrive as numbers or numeric strings. Non-numbers, fractions like 2.5, negatives
    // and values above MaxReminderDays are dropped, and repeats of the same whole number are kept
    // once.
    for (const QVariant &item : values.value(QStringLiteral("reminderDays")).toList()) {
        bool ok = false;
        const double number = item.toDouble(&ok);
        if (!ok || number != std::floor(number) || number < 0 || number > planning::PlanningSchemas::MaxReminderDays)
            continue;
        if (!days.contains(int(number)))
            days.append(int(number));
    }
    // Sorting largest first before taking the first MaxReminders means that when there are too
    // many offsets, the smallest ones are dropped.
    std::sort(days.begin(), days.end(), std::greater<int>());
    QVariantList reminders;
    for (int day : days.mid(0, planning::PlanningSchemas::MaxReminders))
        reminders.append(day);
    values.insert(QStringLiteral("reminderDays"), reminders);
    values.insert(QStringLiteral("noteIds"), uniqueTexts(values.value(QStringLiteral("noteIds"))));
    values.insert(QStringLiteral("taskIds"), uniqueTexts(values.value(QStringLiteral("taskIds"))));
    const QString unit = unitOf(values.value(QStringLiteral("repeatUnit")));
    // anchorDay is set only for monthly and yearly deadlines with a valid ISO date; e.g.
    // "2024-01-31" monthly gives 31. Weekly, one-off or undated deadlines store null.
    const QDate date = QDate::fromString(values.value(QStringLiteral("date")).toString(), Qt::ISODate);
    if ((unit == QLatin1String("month") || unit == QLatin1String("year")) && date.isValid())
        values.insert(QStringLiteral("anchorDay"), date.day());
    else
        values.insert(QStringLiteral("anchorDay"), QVariant::fromValue(nullptr));
}

// Returns none for an invalid date or for any unit other than week, month or year, which ends the
// series. An interval below 1 counts as 1.
std::optional<QDate> DeadlineRules::nextDate(const QDate &date, const QString &unit, int interval, int anchorDay)
{
    if (!date.isValid())
        return std::nullopt;
    const int n = qMax(1, interval);
    if (unit == QLatin1String("week"))
        return date.addDays(7LL * n);
    if (unit != QLatin1String("month") && unit != QLatin1String("year"))
        return std::nullopt;
    // An anchor outside 1..31 (the record overload passes 0 when none is stored) falls back to the
    // date's own day.
    const int anchor = anchorDay >= 1 && anchorDay <= 31 ? anchorDay : date.day();
    // Stepping from the first of the month keeps a short month from pulling the day down for good.
    // Example: 31 Jan monthly with anchor 31 goes to 1 Feb, then min(31, 28) gives 28 Feb. From 28
    // Feb the next step gives 31 Mar.
    QDate first(date.year(), date.month(), 1);
    first = unit == QLatin1String("month") ? first.addMonths(n) : first.addYears(n);
    // If the month or year step cannot be represented as a date, the series ends with none.
    if (!first.isValid())
        return std::nullopt;
    return QDate(first.year(), first.month(), qMin(anchor, first.daysInMonth()));
}

// Reads unit, interval and anchor from the record. An empty anchor becomes 0, so the date's own
// day is used.
std::optional<QDate> DeadlineRules::nextDate(const Record &deadline, const QDate &date)
{
    const Value &anchor = deadline.at(DF::AnchorDay);
    return nextDate(date, deadline.text(DF::RepeatUnit), int(deadline.integer(DF::RepeatInterval)),
                    anchor.isEmptyValue() ? 0 : int(anchor.toInt()));
}

// Returns offsets in stored order, which normalise leaves largest first.
QList<int> DeadlineRules::reminderDays(const Record &deadline)
{
    QList<int> days;
    for (const Value &day : deadline.list(DF::ReminderDays))
        days.append(int(day.toInt()));
    return days;
}

// Done wins over any date. d is the number of days from today to the due date: negative means
// overdue, 0 means today.
DeadlineRules::Status DeadlineRules::status(const Record &deadline, const QDate &today)
{
    if (deadline.boolean(DF::Done))
        return { StatusKind::Done, QStringLiteral("Done"), 0 };
    const int d = int(today.daysTo(deadline.at(DF::Date).toDate()));
    if (d < 0) {
        // For example, d = -3 gives "3 days overdue" and keeps days = -3.
        return { StatusKind::Overdue,
                 d == -1 ? QStringLiteral("1 day overdue") : QStringLiteral("%1 days overdue").arg(-d), d };
    }
    if (d == 0)
        return { StatusKind::Today, QStringLiteral("Today"), d };
    const QString label = d == 1 ? QStringLiteral("Tomorrow") : QStringLiteral("In %1 days").arg(d);
    const QList<int> days = reminderDays(deadline);
    // Only the largest offset matters, because it opens the reminder window. With offsets {14, 1},
    // a date 10 days away is Reminding with the label "In 10 days". With no offsets the window is
    // -1, so every future date is Later.
    const int largest = days.isEmpty() ? -1 : *std::max_element(days.begin(), days.end());
    return { d <= largest ? StatusKind::Reminding : StatusKind::Later, label, d };
}

QString DeadlineRules::kindName(StatusKind kind)
{
    // Later breaks out to the shared return, so "later" is also what any value not matched above
    // yields.
    switch (kind) {
    case StatusKind::Done:
        return QStringLiteral("done");
    case StatusKind::Overdue:
        return QStringLiteral("overdue");
    case StatusKind::Today:
        return QStringLiteral("today");
    case StatusKind::Reminding:
        return QStringLiteral("reminding");
    case StatusKind::Later:
        break;
    }
    return QStringLiteral("later");
}

bool DeadlineRules::needsAttention(const Record &deadline, const QDate &today)
{
    const StatusKind kind = status(deadline, today).kind;
    // Done and Later are the two kinds that need no attention.
    return kind == StatusKind::Overdue || kind == StatusKind::Today || kind == StatusKind::Reminding;
}

QList<Record> DeadlineRules::attentionList(const QList<Record> &deadlines, const QDate &today)
{
    QList<Record> result;
    for (const Record &deadline : deadlines) {
        if (needsAttention(deadline, today))
            result.append(deadline);
    }
    // Ordered by due day, then collated title. A stable sort keeps the input order for deadlines
    // whose day and title compare equal.
    std::stable_sort(result.begin(), result.end(), [](const Record &a, const Record &b) {
        if (a.at(DF::Date).dateDays() != b.at(DF::Date).dateDays())
            return a.at(DF::Date).dateDays() < b.at(DF::Date).dateDays();
        return titleBefore(a, b);
    });
    return result;
}

// For each deadline, history entries that fall in the year become done occurrences first. If the
// deadline is still open, its series is then walked from the current date to 31 December.
QList<DeadlineRules::Occurrence> DeadlineRules::yearOverview(const QList<Record> &deadlines, int year)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    QList<Occurrence> result;
    for (const Record &deadline : deadlines) {
        QSet<qint64> doneDays;
        for (const Value &entryValue : deadline.list(DF::History)) {
            const QDate due = entryValue.toRecord().at(HF::DueDate).toDate();
            // History entries outside the year are skipped, and several entries on the same day
            // collapse to one. The Julian-day set is also used below to hide open dates already
            // logged as done.
            if (due < first || due > last || doneDays.contains(due.toJulianDay()))
                continue;
            doneDays.insert(due.toJulianDay());
            result.append({ due, deadline, true });
        }
        // A done deadline shows only its history.
        if (deadline.boolean(DF::Done))
            continue;
        std::optional<QDate> date = deadline.at(DF::Date).toDate();
        // The series starts at the stored date even when it lies before the year, and those early
        // steps count toward YearOverviewSteps. A weekly deadline started 2000 weeks (about 38
        // years) before the year shows no open dates at all. The walk also stops past the year end
        // or when nextDate yields none, so a one-off deadline yields at most one date.
        for (int step = 0; step < YearOverviewSteps && date && date->isValid() && *date <= last; ++step) {
            if (*date >= first && !doneDays.contains(date->toJulianDay()))
                result.append({ *date, deadline, false });
            date = nextDate(deadline, *date);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const Occurrence &a, const Occurrence &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return titleBefore(a.deadline, b.deadline);
    });
    return result;
}

// Any unit other than none, empty, week or month is worded as year. Interval 1 or less gives an
// adverb, and larger intervals give a count; e.g. ("month", 3) becomes "Every 3 months".
QString DeadlineRules::repeatText(const QString &unit, int interval)
{
    if (unit == QLatin1String("none") || unit.isEmpty())
        return QStringLiteral("Once");
    const QString word = unit == QLatin1String("week") ? QStringLiteral("week")
        : unit == QLatin1String("month")               ? QStringLiteral("month")
                                                       : QStringLiteral("year");
    if (interval <= 1) {
        return word == QLatin1String("week") ? QStringLiteral("Weekly")
            : word == QLatin1String("month") ? QStringLiteral("Monthly")
                                             : QStringLiteral("Yearly");
    }
    return QStringLiteral("Every %1 %2s").arg(interval).arg(word);
}

// Multiples of 7 below 60 are shown in weeks: 14 gives "2 weeks before", 56 gives "8 weeks
// before", but 63 gives "63 days before".
QString DeadlineRules::reminderText(int days)
{
    if (days == 0)
        return QStringLiteral("On the day");
    if (days == 1)
        return QStringLiteral("1 day before");
    if (days % 7 == 0 && days < 60)
        return days == 7 ? QStringLiteral("1 week before") : QStringLiteral("%1 weeks before").arg(days / 7);
    return QStringLiteral("%1 days before").arg(days);
}

// Sorts a copy largest first, so [1, 14] reads "2 weeks before, 1 day before".
QString DeadlineRules::reminderText(const QList<int> &days)
{
    if (days.isEmpty())
        return QStringLiteral("No reminder");
    QList<int> sorted = days;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    QStringList texts;
    for (int day : sorted)
        texts.append(reminderText(day));
    return texts.join(QStringLiteral(", "));
}

// The table is built once and returned by reference. Its order is the order offered to the user,
// and category() relies on "other" being the last entry.
const QList<DeadlineRules::Category> &DeadlineRules::categories()
{
    static const QList<Category> table {
        { "tax", "Taxes", "#FF453A" },
        { "insurance", "Insurance", "#0A84FF" },
        { "vehicle", "Vehicle", "#FF9F0A" },
        { "health", "Health", "#30D158" },
        { "home", "Home", "#AC8E68" },
        { "contracts", "Contracts & subscriptions", "#BF5AF2" },
        { "documents", "ID & documents", "#40C8E0" },
        { "other", "Other", "#8E8E93" },
    };
    return table;
}

// A linear search by stored value. An unknown or empty value falls back to the last entry,
// "other". The returned reference points into the static table, so it stays valid.
const DeadlineRules::Category &DeadlineRules::category(const QString &value)
{
    const QList<Category> &table = categories();
    for (const Category &category : table) {
        if (value == QLatin1String(category.value))
            return category;
    }
    return table.last();
}

} // namespace quillor::deadlines
