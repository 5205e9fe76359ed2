#pragma once

// The arithmetic of deadlines: normalising a record's values, the next date
// of a repeating deadline, its status on a day, the list that needs
// attention, the year overview and the repeat and reminder texts.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quillor::deadlines {

class DeadlineRules {
public:
    // At most this many repeat steps are taken for one deadline in a year.
    static constexpr int YearOverviewSteps = 2000;

    // Field values as stored: title and notes trimmed; reminder offsets
    // whole numbers 0..365, unique, largest first, at most 8; linked ids
    // unique; anchorDay the date's day of the month for monthly and yearly
    // deadlines, else null.
    static void normalise(QVariantMap &values);

    // The date after `date`: a week step adds 7n days; month and year steps
    // go to the first of the month, add n months or years, then take the
    // anchor day (or the last day of a shorter month). None for "none".
    static std::optional<QDate> nextDate(const QDate &date, const QString &unit, int interval, int anchorDay);
    static std::optional<QDate> nextDate(const records::Record &deadline, const QDate &date);

    enum class StatusKind { Done, Overdue, Today, Reminding, Later };
    struct Status {
        StatusKind kind;
        QString label;
        int days = 0;
    };
    static Status status(const records::Record &deadline, const QDate &today);
    static QString kindName(StatusKind kind);
    static bool needsAttention(const records::Record &deadline, const QDate &today);
    // Overdue, due today or inside a reminder window; by date, then title.
    static QList<records::Record> attentionList(const QList<records::Record> &deadlines, const QDate &today);

    struct Occurrence {
        QDate date;
        records::Record deadline;
        bool done = false;
    };
    // The done dates of the year from each history, then the open dates from
    // `date` onwards (at most 2000 steps), by date, then title.
    static QList<Occurrence> yearOverview(const QList<records::Record> &deadlines, int year);

    // The categories with their labels and colours, in the order offered.
    struct Category {
        const char *value;
        const char *label;
        const char *color;
    };
    static const QList<Category> &categories();
    // The category of a stored value; "Other" for one not known.
    static const Category &category(const QString &value);

    static QString repeatText(const QString &unit, int interval);
    static QString reminderText(int days);
    static QString reminderText(const QList<int> &days);
    static QList<int> reminderDays(const records::Record &deadline);
};

} // namespace quillor::deadlines
