/*
 * Sorts a calendar date against today into none, overdue, today, soon or later, and words that
 * status with labels the caller supplies.
 */
#include "DueStatus.h"

#include "CalendarDate.h"

namespace quillor::settings {

QString DueStatus::name() const
{
    switch (kind) {
    case Kind::None:
        return QStringLiteral("none");
    case Kind::Overdue:
        return QStringLiteral("overdue");
    case Kind::Today:
        return QStringLiteral("today");
    case Kind::Soon:
        return QStringLiteral("soon");
    case Kind::Later:
        return QStringLiteral("later");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("none");
}

DueStatus DueStatus::of(const QString &date, const QString &today, int windowDays)
{
    // Counted from today to the date, so a past date gives a negative count: with a 7-day window,
    // 3 days ahead is Soon, 10 is Later, and -2 is Overdue with days 2.
    const std::optional<qint64> ahead = CalendarDate::daysBetween(today, date);
    if (!ahead)
        return {};
    if (*ahead < 0)
        return { Kind::Overdue, -*ahead };
    if (*ahead == 0)
        return { Kind::Today, 0 };
    if (*ahead <= windowDays)
        return { Kind::Soon, *ahead };
    return { Kind::Later, *ahead };
}

QString DueStatus::text(const QString &date, const QString &futureLabel, const QString &pastLabel,
    const std::function<QString(const QString &)> &formatDate) const
{
    switch (kind) {
    case Kind::None:
        return QStringLiteral("No date");
    case Kind::Overdue:
        if (days == 1)
            return pastLabel + QStringLiteral(" yesterday");
        return pastLabel + u' ' + QString::number(days) + QStringLiteral(" days ago");
    case Kind::Today:
        return futureLabel + QStringLiteral(" today");
    case Kind::Soon:
        if (days == 1)
            return futureLabel + QStringLiteral(" tomorrow");
        return futureLabel + QStringLiteral(" in ") + QString::number(days)
            + QStringLiteral(" days");
    case Kind::Later:
        // Only the later case needs the date itself, written by the caller's function; the other
        // cases word the day count.
        return futureLabel + u' ' + formatDate(date);
    }
    return {};
}

} // namespace quillor::settings
