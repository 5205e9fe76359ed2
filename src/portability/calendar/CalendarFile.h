#pragma once

// The calendar file (iCalendar, RFC 5545) of the Backup & export page: the
// user's dated items as events for any calendar program. A one-time copy:
// repeating items carry repetition rules, deadline reminders become alarms.
//
// Everything here is plain data in, bytes out, so the file is built on a
// worker thread from a snapshot taken on the GUI thread.

#include "ImportData.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace quillor {
struct RecurrenceRule;
}
namespace quillor::settings {
class MoneyFormatter;
}

namespace quillor::portability {

// The switches of the calendar section, all on by default.
struct CalendarChoices {
    bool tasks = true;
    bool bills = true;
    bool deadlines = true;
    bool vehicles = true;
    bool home = true;
    bool travel = true;
};

// The common form of vehicle, home and travel dates: one all-day event with
// an alert a week before.
struct DateReminder {
    QString uid;
    QString title;
    QDate date;
    QString notes;
    int repeatMonths = 0;
};

struct CalendarFile {
    QByteArray bytes;
    int events = 0;
};

namespace calendar {

// Text escaping for SUMMARY, DESCRIPTION and categories: backslash,
// semicolon and comma get a backslash; every line break (CR LF, LF, a lone
// CR, NEL, LINE and PARAGRAPH SEPARATOR) becomes "\n"; other control
// characters, which iCalendar text does not allow, are dropped.
QString escapeText(const QString &text);

// Folds a content line at 75 octets of UTF-8 (74 for every later piece),
// never inside a character; pieces joined by CR LF and a space.
QByteArray foldLine(const QString &line);

// "FREQ=…" rules of the three kinds that repeat, for a series whose current
// date is `start`. Monthly rules anchored on the 29th to 31st, and yearly
// ones on the 29th of February, fall back to the month's last day in shorter
// months, as the app steps them (an anchor of 0 means the start's day).
QString taskRule(const RecurrenceRule &rule, int occurrence, const QDate &start, const QString &untilOverride = {});
QString billRule(const QString &frequency, int customInterval, const QString &customUnit, int anchorDay,
                 const QDate &start);
QString deadlineRule(const QString &repeatUnit, int repeatInterval, int anchorDay, const QDate &start);

// A deadline alarm's trigger for a reminder given in days before.
QString alarmTrigger(int daysBefore);

// The date reminders of each group, from a snapshot of every kind (keyed by
// store name), in store order.
QList<DateReminder> vehicleReminders(const RecordsByKind &data);
QList<DateReminder> homeReminders(const RecordsByKind &data);
QList<DateReminder> travelReminders(const RecordsByKind &data);

// The VTIMEZONE lines of a zone for events from `fromYear` on. Regular
// yearly switches are written as yearly rules; a zone without a regular
// pattern lists its transitions up to `toYear`.
QStringList timeZoneLines(const QTimeZone &zone, int fromYear, int toYear);

} // namespace calendar

// The number of events the choices give, without building the file.
int countCalendarEvents(const RecordsByKind &data, const CalendarChoices &choices);

// The whole file. `zone` is the settings' zone: timed tasks are read in it;
// repeating timed tasks keep it (TZID with its VTIMEZONE) so the calendar
// repeats them at the same wall-clock time across clock changes.
CalendarFile buildCalendarFile(const RecordsByKind &data, const CalendarChoices &choices, const QTimeZone &zone,
                               const settings::MoneyFormatter &money, const QDateTime &now);

} // namespace quillor::portability
