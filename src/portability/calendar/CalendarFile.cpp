/*
 * Builds an iCalendar file from records. select picks open tasks with due dates, active bills with
 * a next due date (leaving out paid one-time bills), open deadlines, and the vehicle, home and
 * travel reminders that the choices switch on. buildCalendarFile writes the VCALENDAR header, a
 * VTIMEZONE when repeating timed tasks need one, and then one VEVENT per selected item through a
 * Writer that folds every line and counts events. The calendar namespace holds the pieces the
 * writers share: text escaping, line folding, recurrence rules with month-end and leap-day
 * handling, alarm triggers and the zone description. countCalendarEvents runs the same selection
 * without writing anything.
 */
#include "CalendarFile.h"

#include "BillSchemas.h"
#include "HouseholdSchemas.h"
#include "MoneyFormatter.h"
#include "PlanningSchemas.h"
#include "RecurrenceRule.h"
#include "TaskSchemas.h"
#include "VaultSchemas.h"
#include "VehicleRules.h"

#include <QHash>
#include <QSet>

namespace quillor::portability {

using records::Record;

namespace {

// A kind absent from data gives an empty list, so the loops that use it do nothing.
QList<Record> recordsOf(const RecordsByKind &data, const QString &kind)
{
    return data.value(kind);
}

// Takes the first ten characters, so both 2025-03-04 and 2025-03-04T10:00 parse as that date;
// empty or malformed text gives an invalid QDate, which callers use to skip the record.
QDate dateOf(const Record &record, int position)
{
    return QDate::fromString(record.text(position).left(10), Qt::ISODate);
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString compactDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// The UTC form with a trailing Z, e.g. 20250304T083000Z for 09:30 at +01:00.
QString utcStamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The floating form without a Z, used after a TZID or inside VTIMEZONE, where the zone supplies
// the meaning.
QString localStamp(const QDateTime &wallClock)
{
    return wallClock.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QString frequencyWord(RecurrenceRule::Frequency freq)
{
    switch (freq) {
    case RecurrenceRule::Frequency::Daily:
        return QStringLiteral("DAILY");
    case RecurrenceRule::Frequency::Weekly:
        return QStringLiteral("WEEKLY");
    case RecurrenceRule::Frequency::Monthly:
        return QStringLiteral("MONTHLY");
    case RecurrenceRule::Frequency::Yearly:
        return QStringLiteral("YEARLY");
    }
    return QStringLiteral("DAILY");
}

// ISO weekday 1 (Monday) to 7 (Sunday) becomes its two-letter code; out-of-range values are
// clamped instead of indexing past the list.
const QString &weekdayCode(int isoDay)
{
    static const QStringList codes { QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                     QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                     QStringLiteral("SU") };
    return codes.at(qBound(1, isoDay, 7) - 1);
}

// The part of a monthly rule that keeps an anchor day late in the month:
// the calendar then shows the month's last day when the month is shorter,
// as the app's own stepping does, instead of skipping the month.
QString lateMonthDays(int anchorDay)
{
    // For an anchor of 30 in February, BYMONTHDAY=28,29,30 matches only the 28th (the 29th in a
    // leap year) and BYSETPOS=-1 takes the last match, while April still gets its 30th. Anchor 31
    // simply uses each month's last day, and anchors up to 28 need nothing.
    if (anchorDay >= 31)
        return QStringLiteral(";BYMONTHDAY=-1");
    if (anchorDay == 30)
        return QStringLiteral(";BYMONTHDAY=28,29,30;BYSETPOS=-1");
    if (anchorDay == 29)
        return QStringLiteral(";BYMONTHDAY=28,29;BYSETPOS=-1");
    return {};
}

// A yearly rule starting on the 29th of February would skip three years in
// four; the app moves it to the 28th in those years.
QString leapDay(int anchorDay, const QDate &start)
{
    // Only February starts with an anchor of 29 or more get this; BYSETPOS=-1 over 28,29 picks the
    // 29th in leap years and the 28th in other years.
    if (start.month() == 2 && anchorDay >= 29)
        return QStringLiteral(";BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1");
    return {};
}

// "+0100", "-0330", with seconds only when the offset has them.
QString utcOffset(int seconds)
{
    // Hours and minutes come from the absolute value, so the sign is written once: -12600 gives
    // -0330, 3600 gives +0100, and 3725 adds its 5 seconds as +010205.
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int magnitude = std::abs(seconds);
    QString text = sign + QStringLiteral("%1%2").arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                              .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'));
    if (magnitude % 60 != 0)
        text += QStringLiteral("%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// The records a choice of switches puts in the file.
struct Selection {
    QList<Record> tasks;
    QList<Record> bills;
    QList<Record> deadlines;
    // Reminders from the three reminder sources share one list, each already carrying its own uid
    // prefix.
    QList<DateReminder> reminders;
};

// Each switch adds its records on its own: tasks must be incomplete with a parseable due date, and
// deadlines must be not done with a date.
Selection select(const RecordsByKind &data, const CalendarChoices &choices)
{
    Selection selection;
    if (choices.tasks) {
        for (const Record &task : recordsOf(data, QStringLiteral("tasks"))) {
            if (!task.boolean(tasks::Completed) && dateOf(task, tasks::DueDate).isValid())
                selection.tasks.append(task);
        }
    }
    if (choices.bills) {
        for (const Record &bill : recordsOf(data, QStringLiteral("bills"))) {
            if (!bill.boolean(bills::Active) || !dateOf(bill, bills::NextDueDate).isValid())
                continue;
            // A paid one-time bill has nothing left to show, while a paid repeating bill is kept.
            if (bill.text(bills::Frequency) == u"once" && bill.boolean(bills::Paid))
                continue;
            selection.bills.append(bill);
        }
    }
    if (choices.deadlines) {
        for (const Record &deadline : recordsOf(data, QStringLiteral("deadlines"))) {
            if (!deadline.boolean(planning::DeadlineField::Done)
                && dateOf(deadline, planning::DeadlineField::Date).isValid())
                selection.deadlines.append(deadline);
        }
    }
    if (choices.vehicles)
        selection.reminders += calendar::vehicleReminders(data);
    if (choices.home)
        selection.reminders += calendar::homeReminders(data);
    if (choices.travel)
        selection.reminders += calendar::travelReminders(data);
    return selection;
}

class Writer {
public:
    // DTSTAMP is fixed at the build time and reused in every event, so all events of one file
    // carry the same stamp.
    explicit Writer(const QDateTime &now)
        : m_stamp(QStringLiteral("DTSTAMP:") + utcStamp(now))
    {
    }

    // Each line is folded and ended with CRLF here, so the writers pass whole unfolded text.
    void line(const QString &text)
    {
        m_out += calendar::foldLine(text);
        m_out += "\r\n";
    }
    void beginEvent(const QString &uid)
    {
        line(QStringLiteral("BEGIN:VEVENT"));
        // Callers give a kind prefix plus the record id, so exporting the same record again gives
        // the same UID.
        line(QStringLiteral("UID:") + uid + QStringLiteral("@quillor"));
        line(m_stamp);
        ++m_events;
    }
    void allDay(const QDate &date)
    {
        line(QStringLiteral("DTSTART;VALUE=DATE:") + compactDate(date));
        // An all-day event ends on the following date because DTEND is exclusive.
        line(QStringLiteral("DTEND;VALUE=DATE:") + compactDate(date.addDays(1)));
    }
    // Only the value is escaped; the property name and any parameters go in as given.
    void text(const QString &name, const QString &value) { line(name + QLatin1Char(':') + calendar::escapeText(value)); }
    void alarm(const QString &title, const QString &trigger)
    {
        line(QStringLiteral("BEGIN:VALARM"));
        line(QStringLiteral("ACTION:DISPLAY"));
        text(QStringLiteral("DESCRIPTION"), title);
        line(QStringLiteral("TRIGGER:") + trigger);
        line(QStringLiteral("END:VALARM"));
    }

    // Returns a reference so the finished buffer can be moved out instead of copied.
    QByteArray &bytes() { return m_out; }
    int events() const { return m_events; }

private:
    QString m_stamp;
    QByteArray m_out;
    int m_events = 0;
};

// There are three timing cases. A timed repeating task with a zone id is written in that zone's
// wall-clock time with TZID, any other timed task in UTC, and an untimed task as an all-day event;
// timed events last 30 minutes.
void writeTask(Writer &out, const Record &task, const QTimeZone &zone, const QString &zoneId)
{
    out.beginEvent(QStringLiteral("task-") + task.id());
    const QDate due = dateOf(task, tasks::DueDate);
    // Only HH:mm counts, so seconds are dropped; an empty or malformed time gives an invalid
    // QTime, and the task becomes all-day.
    const QTime time = QTime::fromString(task.text(tasks::DueTime).left(5), QStringLiteral("HH:mm"));
    const std::optional<RecurrenceRule> rule = tasks::TaskSchemas::ruleOf(task);
    QString until;
    if (time.isValid() && rule && !zoneId.isEmpty()) {
        // A repeating timed task keeps its wall-clock time in the user's
        // zone; the rule's end becomes the last moment of its day there.
        const QDateTime start(due, time, zone);
        out.line(QStringLiteral("DTSTART;TZID=") + zoneId + QLatin1Char(':') + localStamp(start));
        out.line(QStringLiteral("DTEND;TZID=") + zoneId + QLatin1Char(':') + localStamp(start.addSecs(30 * 60)));
        // With a TZID on DTSTART, UNTIL is written in UTC, so the end date's 23:59:59 in the zone
        // is converted; e.g. 30 June in a +02:00 summer offset gives 20250630T215959Z.
        if (rule->end.type == RecurrenceEnd::Type::OnDate)
            until = utcStamp(QDateTime(rule->end.date, QTime(23, 59, 59), zone));
    } else if (time.isValid()) {
        // Without a valid zone, the due time is read as UTC.
        const QDateTime start(due, time, zone.isValid() ? zone : QTimeZone::utc());
        out.line(QStringLiteral("DTSTART:") + utcStamp(start));
        out.line(QStringLiteral("DTEND:") + utcStamp(start.addSecs(30 * 60)));
        // Here the end day's last second is taken in UTC, not in the zone.
        if (rule && rule->end.type == RecurrenceEnd::Type::OnDate)
            until = utcStamp(QDateTime(rule->end.date, QTime(23, 59, 59), QTimeZone::utc()));
    } else {
        // An untimed task leaves until empty, so taskRule writes UNTIL as a plain date.
        out.allDay(due);
    }
    out.text(QStringLiteral("SUMMARY"), task.text(tasks::Title));
    const QString notes = task.text(tasks::Notes);
    if (!isBlank(notes))
        out.text(QStringLiteral("DESCRIPTION"), notes);
    if (rule)
        out.line(QStringLiteral("RRULE:") + calendar::taskRule(*rule, int(task.integer(tasks::Occurrence)), due, until));
    QStringList tags;
    // Each tag is escaped on its own, so a comma inside a tag cannot split it, while the joining
    // commas stay as separators.
    for (const records::Value &tag : task.list(tasks::Tags))
        tags.append(calendar::escapeText(tag.toString()));
    if (!tags.isEmpty())
        out.line(QStringLiteral("CATEGORIES:") + tags.join(QLatin1Char(',')));
    out.line(QStringLiteral("END:VEVENT"));
}

// Bills are all-day on their next due date, with the amount in the title formatted by the money
// settings, and are marked transparent so they do not show as busy time.
void writeBill(Writer &out, const Record &bill, const settings::MoneyFormatter &money)
{
    out.beginEvent(QStringLiteral("bill-") + bill.id());
    out.allDay(dateOf(bill, bills::NextDueDate));
    out.text(QStringLiteral("SUMMARY"),
             bill.text(bills::Name) + QStringLiteral(" · ") + money.formatCents(bill.integer(bills::AmountCents)));
    out.line(QStringLiteral("TRANSP:TRANSPARENT"));
    const QString method = bill.text(bills::PaymentMethod);
    const QString notes = bill.text(bills::Notes);
    if (!isBlank(notes) || !method.isEmpty()) {
        QStringList parts;
        // The method and notes go on separate lines of one description, with the method first.
        if (!method.isEmpty())
            parts.append(method);
        if (!notes.isEmpty())
            parts.append(notes);
        out.text(QStringLiteral("DESCRIPTION"), parts.join(QLatin1Char('\n')));
    }
    // A frequency missing from billRule's table, once among them, gives empty text, and the event
    // then has no RRULE.
    const QString rule = calendar::billRule(bill.text(bills::Frequency), int(bill.integer(bills::CustomInterval)),
                                            bill.text(bills::CustomUnit), int(bill.integer(bills::AnchorDay)),
                                            dateOf(bill, bills::NextDueDate));
    if (!rule.isEmpty())
        out.line(QStringLiteral("RRULE:") + rule);
    out.line(QStringLiteral("END:VEVENT"));
}

// A deadline gets one alarm per entry of its reminder days, each titled with the deadline's title.
void writeDeadline(Writer &out, const Record &deadline)
{
    using namespace planning;
    out.beginEvent(QStringLiteral("deadline-") + deadline.id());
    out.allDay(dateOf(deadline, DeadlineField::Date));
    const QString title = deadline.text(DeadlineField::Title);
    out.text(QStringLiteral("SUMMARY"), title);
    out.line(QStringLiteral("TRANSP:TRANSPARENT"));
    const QString notes = deadline.text(DeadlineField::Notes);
    if (!isBlank(notes))
        out.text(QStringLiteral("DESCRIPTION"), notes);
    const QString rule = calendar::deadlineRule(deadline.text(DeadlineField::RepeatUnit),
                                                int(deadline.integer(DeadlineField::RepeatInterval)),
                                                int(deadline.integer(DeadlineField::AnchorDay)),
                                                dateOf(deadline, DeadlineField::Date));
    if (!rule.isEmpty())
        out.line(QStringLiteral("RRULE:") + rule);
    for (const records::Value &days : deadline.list(DeadlineField::ReminderDays))
        out.alarm(title, calendar::alarmTrigger(int(days.toInt())));
    out.line(QStringLiteral("END:VEVENT"));
}

// A reminder repeats by whole months when repeatMonths is positive and gets one alarm seven days
// before the start of its day.
void writeReminder(Writer &out, const DateReminder &reminder)
{
    out.beginEvent(reminder.uid);
    out.allDay(reminder.date);
    out.text(QStringLiteral("SUMMARY"), reminder.title);
    out.line(QStringLiteral("TRANSP:TRANSPARENT"));
    if (!isBlank(reminder.notes))
        out.text(QStringLiteral("DESCRIPTION"), reminder.notes);
    if (reminder.repeatMonths > 0)
        out.line(QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=") + QString::number(reminder.repeatMonths));
    out.alarm(reminder.title, QStringLiteral("-P7D"));
    out.line(QStringLiteral("END:VEVENT"));
}

} // namespace

namespace calendar {

// Escapes an iCalendar TEXT value. Backslash, semicolon and comma get a backslash, each line-break
// form becomes the two characters \n (CRLF counting as one break), and control characters other
// than tab are dropped.
QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u';':
            out += QStringLiteral("\\;");
            break;
        case u',':
            out += QStringLiteral("\\,");
            break;
        case u'\r':
            // A CR followed by LF is one break, so the LF is skipped; a lone CR still becomes \n.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
            break;
        case u'\n':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            out += QStringLiteral("\\n");
            break;
        default:
            // Tabs are allowed in iCalendar text; other C0 and C1 controls
            // and DEL are not.
            if ((u < 0x20 && u != u'\t') || (u >= 0x7f && u < 0xa0))
                break;
            out += c;
        }
    }
    return out;
}

// Folds by UTF-8 octets: the first piece takes up to 75 and each later piece up to 74, because its
// leading space brings it to 75. A piece never ends inside a character, so 160 ASCII octets become
// pieces of 75, 74 and 11.
QByteArray foldLine(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    if (utf8.size() <= 75)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 74 * 3);
    qsizetype start = 0;
    qsizetype limit = 75;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + limit, utf8.size());
        // Step back off UTF-8 continuation bytes so a character stays whole.
        if (end < utf8.size()) {
            // A byte with the pattern 10xxxxxx is a continuation byte, so end moves back to the
            // character's first byte and the whole character goes to the next piece.
            while (end > start && (uchar(utf8.at(end)) & 0xC0) == 0x80)
                --end;
        }
        if (start > 0)
            out += "\r\n ";
        out += utf8.mid(start, end - start);
        start = end;
        limit = 74;
    }
    return out;
}

QString taskRule(const RecurrenceRule &rule, int occurrence, const QDate &start, const QString &untilOverride)
{
    // The anchor falls back to the start date's day when the rule stores none, and it decides the
    // month-end and leap-day parts.
    const int anchor = rule.anchorDay.value_or(start.day());
    QStringList parts;
    parts << QStringLiteral("FREQ=") + frequencyWord(rule.freq);
    parts << QStringLiteral("INTERVAL=") + QString::number(rule.interval);
    if (rule.freq == RecurrenceRule::Frequency::Weekly && !rule.weekdays.isEmpty()) {
        QStringList days;
        for (int day : rule.weekdays)
            days << weekdayCode(day);
        parts << QStringLiteral("BYDAY=") + days.join(QLatin1Char(','));
    }
    // These parts are appended to the last part so far (INTERVAL or BYDAY), which keeps them ahead
    // of UNTIL or COUNT.
    if (rule.freq == RecurrenceRule::Frequency::Monthly)
        parts.last() += lateMonthDays(anchor);
    if (rule.freq == RecurrenceRule::Frequency::Yearly)
        parts.last() += leapDay(anchor, start);
    switch (rule.end.type) {
    case RecurrenceEnd::Type::Never:
        break;
    case RecurrenceEnd::Type::OnDate:
        // untilOverride carries writeTask's UTC end for timed tasks; without it, UNTIL is the bare
        // end date.
        parts << QStringLiteral("UNTIL=") + (untilOverride.isEmpty() ? compactDate(rule.end.date) : untilOverride);
        break;
    case RecurrenceEnd::Type::AfterCount:
        // COUNT is what is left of the series from the current occurrence on, never below 1; e.g.
        // a rule ending after 10 with occurrence 4 gives COUNT=7, the current one included.
        parts << QStringLiteral("COUNT=") + QString::number(std::max(1, rule.end.count - occurrence + 1));
        break;
    }
    return parts.join(QLatin1Char(';'));
}

QString billRule(const QString &frequency, int customInterval, const QString &customUnit, int anchorDay,
                 const QDate &start)
{
    static const QHash<QString, QString> fixed {
        { QStringLiteral("weekly"), QStringLiteral("FREQ=WEEKLY") },
        { QStringLiteral("biweekly"), QStringLiteral("FREQ=WEEKLY;INTERVAL=2") },
        { QStringLiteral("monthly"), QStringLiteral("FREQ=MONTHLY") },
        { QStringLiteral("bimonthly"), QStringLiteral("FREQ=MONTHLY;INTERVAL=2") },
        { QStringLiteral("quarterly"), QStringLiteral("FREQ=MONTHLY;INTERVAL=3") },
        { QStringLiteral("halfyearly"), QStringLiteral("FREQ=MONTHLY;INTERVAL=6") },
        { QStringLiteral("yearly"), QStringLiteral("FREQ=YEARLY") },
    };
    static const QHash<QString, QString> units {
        { QStringLiteral("day"), QStringLiteral("DAILY") },
        { QStringLiteral("week"), QStringLiteral("WEEKLY") },
        { QStringLiteral("month"), QStringLiteral("MONTHLY") },
        { QStringLiteral("year"), QStringLiteral("YEARLY") },
    };
    QString rule;
    // A custom frequency uses its own unit with an interval of at least 1, and an unknown unit
    // gives no rule.
    if (frequency == u"custom") {
        if (!units.contains(customUnit))
            return {};
        rule = QStringLiteral("FREQ=") + units.value(customUnit) + QStringLiteral(";INTERVAL=")
            + QString::number(std::max(1, customInterval));
    } else {
        // A frequency missing from the table gives empty text, which passes through the anchor
        // step unchanged.
        rule = fixed.value(frequency);
    }
    // A missing or zero anchor day falls back to the start date's day.
    if (anchorDay <= 0)
        anchorDay = start.day();
    // MONTHLY and YEARLY are found by substring, because the fixed rules may also carry an
    // INTERVAL.
    if (rule.contains(QStringLiteral("MONTHLY")))
        rule += lateMonthDays(anchorDay);
    else if (rule.contains(QStringLiteral("YEARLY")))
        rule += leapDay(anchorDay, start);
    return rule;
}

QString deadlineRule(const QString &repeatUnit, int repeatInterval, int anchorDay, const QDate &start)
{
    static const QHash<QString, QString> units {
        { QStringLiteral("week"), QStringLiteral("WEEKLY") },
        { QStringLiteral("month"), QStringLiteral("MONTHLY") },
        { QStringLiteral("year"), QStringLiteral("YEARLY") },
    };
    // Only the week, month and year units repeat; any other unit, including an empty one, leaves
    // the deadline single.
    if (!units.contains(repeatUnit))
        return {};
    QString rule = QStringLiteral("FREQ=") + units.value(repeatUnit) + QStringLiteral(";INTERVAL=")
        + QString::number(std::max(1, repeatInterval));
    if (anchorDay <= 0)
        anchorDay = start.day();
    if (repeatUnit == u"month")
        rule += lateMonthDays(anchorDay);
    else if (repeatUnit == u"year")
        rule += leapDay(anchorDay, start);
    return rule;
}

QString alarmTrigger(int daysBefore)
{
    // Relative to the start of the all-day event, so the alert comes at 09:00.
    if (daysBefore <= 0)
        return QStringLiteral("PT9H");
    // For example, 1 day gives -PT15H, which is 09:00 the day before, and 3 days gives -P2DT15H,
    // 09:00 three days before; 0 or less gives 09:00 on the day.
    if (daysBefore == 1)
        return QStringLiteral("-PT15H");
    return QStringLiteral("-P") + QString::number(daysBefore - 1) + QStringLiteral("DT15H");
}

// Keeps reminders that are not done, have a valid due date and belong to a vehicle that is not
// archived. The vehicle's name is appended to the title, and an empty title falls back to the
// label of the reminder's kind.
QList<DateReminder> vehicleReminders(const RecordsByKind &data)
{
    using namespace household;
    QHash<QString, QString> names; // vehicles in use, by id
    for (const Record &vehicle : recordsOf(data, QStringLiteral("vehicles"))) {
        if (!vehicle.boolean(VehicleField::Archived))
            names.insert(vehicle.id(), vehicle.text(VehicleField::Name));
    }
    QList<DateReminder> out;
    for (const Record &reminder : recordsOf(data, QStringLiteral("vehicleReminders"))) {
        const auto vehicle = names.constFind(reminder.text(VehicleReminderField::VehicleId));
        const QDate due = dateOf(reminder, VehicleReminderField::DueDate);
        if (reminder.boolean(VehicleReminderField::Done) || vehicle == names.constEnd() || !due.isValid())
            continue;
        QString title = reminder.text(VehicleReminderField::Title).trimmed();
        if (title.isEmpty())
            title = vehicles::VehicleRules::reminderKindLabel(reminder.text(VehicleReminderField::Kind));
        out.append({ QStringLiteral("vehicle-reminder-") + reminder.id(), title + QStringLiteral(" · ") + *vehicle, due,
                     reminder.text(VehicleReminderField::Notes),
                     int(reminder.integer(VehicleReminderField::RepeatMonths)) });
    }
    return out;
}

QList<DateReminder> homeReminders(const RecordsByKind &data)
{
    using namespace household;
    QList<DateReminder> out;
    // Collects three sources: open maintenance jobs with a due date, contracts on their last day
    // to give notice, and vault items on their expiry date.
    for (const Record &job : recordsOf(data, QStringLiteral("homeMaintenance"))) {
        const QDate due = dateOf(job, MaintenanceField::NextDue);
        if (job.boolean(MaintenanceField::Done) || !due.isValid())
            continue;
        QString title = job.text(MaintenanceField::Title);
        const QString area = job.text(MaintenanceField::Area);
        if (!isBlank(area))
            title += QStringLiteral(" · ") + area;
        const int every = int(job.integer(MaintenanceField::Every));
        const QString unit = job.text(MaintenanceField::Unit);
        // Repeats are counted in months, so every 2 years gives 24, and any other unit gives 0,
        // which writes no repeat.
        const int months = unit == u"month" ? every : unit == u"year" ? every * 12 : 0;
        out.append({ QStringLiteral("home-maintenance-") + job.id(), title, due, job.text(MaintenanceField::Notes),
                     months });
    }
    for (const Record &contract : recordsOf(data, QStringLiteral("homeContracts"))) {
        const QDate end = dateOf(contract, ContractField::EndDate);
        if (!end.isValid())
            continue;
        // The date is the end date minus the notice days; e.g. an end of 2025-12-31 with 30 days'
        // notice gives 2025-12-01.
        out.append({ QStringLiteral("home-contract-") + contract.id(),
                     QStringLiteral("Last day to cancel ") + contract.text(ContractField::Provider),
                     end.addDays(-contract.integer(ContractField::NoticeDays)), contract.text(ContractField::Notes),
                     0 });
    }
    for (const Record &item : recordsOf(data, QStringLiteral("vaultItems"))) {
        const QDate expiry = dateOf(item, vault::VaultItemField::ExpiryDate);
        if (!expiry.isValid())
            continue;
        out.append({ QStringLiteral("vault-") + item.id(),
                     item.text(vault::VaultItemField::Title) + QStringLiteral(" expires"), expiry,
                     item.text(vault::VaultItemField::Notes), 0 });
    }
    return out;
}

QList<DateReminder> travelReminders(const RecordsByKind &data)
{
    using namespace household;
    QList<DateReminder> out;
    QSet<QString> trips; // not cancelled
    // Trips are read first because the bookings loop needs the set of kept trip ids.
    for (const Record &trip : recordsOf(data, QStringLiteral("trips"))) {
        if (trip.text(TripField::Status) == u"cancelled")
            continue;
        // The id is kept before the start-date check, so the bookings of a trip without a start
        // date still appear.
        trips.insert(trip.id());
        const QDate start = dateOf(trip, TripField::StartDate);
        if (!start.isValid())
            continue;
        QString title = QStringLiteral("Trip: ") + trip.text(TripField::Name);
        const QString destination = trip.text(TripField::Destination);
        if (!isBlank(destination))
            title += QStringLiteral(" (") + destination + QLatin1Char(')');
        out.append({ QStringLiteral("trip-") + trip.id(), title, start, trip.text(TripField::Notes), 0 });
    }
    for (const Record &booking : recordsOf(data, QStringLiteral("tripBookings"))) {
        const QDate date = dateOf(booking, BookingField::Date);
        // Bookings of cancelled or unknown trips, or without a valid date, are left out.
        if (!trips.contains(booking.text(BookingField::TripId)) || !date.isValid())
            continue;
        const QString time = booking.text(BookingField::Time);
        // The stored time, when present, prefixes the title as given, e.g. 14:05 Flight.
        const QString title = (time.isEmpty() ? QString() : time + QLatin1Char(' ')) + booking.text(BookingField::Title);
        QStringList notes;
        const QString location = booking.text(BookingField::Location);
        const QString confirmation = booking.text(BookingField::Confirmation);
        const QString text = booking.text(BookingField::Notes);
        if (!isBlank(location))
            notes << location;
        if (!isBlank(confirmation))
            notes << QStringLiteral("Confirmation ") + confirmation;
        if (!isBlank(text))
            notes << text;
        out.append({ QStringLiteral("booking-") + booking.id(), title, date, notes.join(QLatin1Char('\n')), 0 });
    }
    return out;
}

// Describes zone for fromYear to toYear. A zone with no transitions in that span gets one STANDARD
// block at its fixed offset. A zone whose daylight and standard switches each repeat yearly gets
// one block per kind with an RRULE, and any other zone gets a starting block plus one block per
// switch.
QStringList timeZoneLines(const QTimeZone &zone, int fromYear, int toYear)
{
    const QString id = QString::fromUtf8(zone.id());
    QStringList lines { QStringLiteral("BEGIN:VTIMEZONE"), QStringLiteral("TZID:") + id };
    const QDateTime from(QDate(fromYear, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(toYear, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    const QTimeZone::OffsetDataList transitions = zone.transitions(from, to);

    // Appends one STANDARD or DAYLIGHT block; the rule and the name are optional and left out when
    // empty.
    auto observance = [&](bool daylight, const QDateTime &onsetLocal, int offsetFrom, int offsetTo,
                          const QString &name, const QString &rule) {
        const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
        lines << QStringLiteral("BEGIN:") + kind << QStringLiteral("DTSTART:") + localStamp(onsetLocal)
              << QStringLiteral("TZOFFSETFROM:") + utcOffset(offsetFrom)
              << QStringLiteral("TZOFFSETTO:") + utcOffset(offsetTo);
        if (!rule.isEmpty())
            lines << QStringLiteral("RRULE:") + rule;
        if (!name.isEmpty())
            lines << QStringLiteral("TZNAME:") + escapeText(name);
        lines << QStringLiteral("END:") + kind;
    };

    if (transitions.isEmpty()) {
        // With no switch in the span, TZOFFSETFROM and TZOFFSETTO are both the offset in force at
        // the span's start.
        const QTimeZone::OffsetData at = zone.offsetData(from);
        observance(false, QDateTime(QDate(fromYear, 1, 1), QTime(0, 0), QTimeZone::utc()), at.offsetFromUtc, at.offsetFromUtc,
                   at.abbreviation, {});
        lines << QStringLiteral("END:VTIMEZONE");
        return lines;
    }

    // Each switch as the wall-clock moment it happens at (in the offset
    // before it), with the yearly rule that would name it.
    struct Switch {
        QDateTime onset;
        int offsetFrom = 0;
        int offsetTo = 0;
        bool daylight = false;
        QString name;
        QString rule; // "BYMONTH=3;BYDAY=-1SU", or the nth-weekday form
        QString lastRule;
    };
    QList<Switch> switches;
    // The offset one second before the first transition is the first switch's from-offset; each
    // later switch takes the previous transition's offset.
    int previousOffset = zone.offsetFromUtc(transitions.constFirst().atUtc.addSecs(-1));
    for (const QTimeZone::OffsetData &transition : transitions) {
        Switch s;
        s.offsetFrom = previousOffset;
        s.offsetTo = transition.offsetFromUtc;
        s.daylight = transition.daylightTimeOffset != 0;
        s.name = transition.abbreviation;
        // The onset is the UTC instant shifted by the old offset, so a switch at 01:00Z from +0100
        // has onset 02:00, the local time DTSTART must show.
        const QDateTime local = transition.atUtc.toUTC().addSecs(previousOffset);
        // A wall-clock time, kept in UTC so no local zone can judge it
        // (02:00 on the spring switch does not exist where it happens).
        s.onset = local;
        const QDate day = s.onset.date();
        const QString weekday = weekdayCode(day.dayOfWeek());
        const QString head = QStringLiteral("FREQ=YEARLY;BYMONTH=") + QString::number(day.month()) + QStringLiteral(";BYDAY=");
        // The nth form counts which occurrence of its weekday the day is: Sunday 30 March 2025
        // gives (30-1)/7+1, so 5SU. lastRule exists only when no same weekday follows in the month
        // (30+7 > 31 gives -1SU), which stays the same in years where the last Sunday is the 4th.
        s.rule = head + QString::number((day.day() - 1) / 7 + 1) + weekday;
        s.lastRule = day.day() + 7 > day.daysInMonth() ? head + QStringLiteral("-1") + weekday : QString();
        switches.append(s);
        previousOffset = transition.offsetFromUtc;
    }

    // A zone whose switches follow two yearly rules in every year of the
    // span is written as those two rules; anything else as a list.
    auto regularRule = [&](bool daylight) -> QString {
        QString nth;
        QString last;
        bool nthHolds = true;
        bool lastHolds = true;
        int year = 0;
        QTime time;
        int offsetFrom = 0;
        int offsetTo = 0;
        bool first = true;
        for (const Switch &s : std::as_const(switches)) {
            if (s.daylight != daylight)
                continue;
            if (first) {
                nth = s.rule;
                last = s.lastRule;
                year = s.onset.date().year();
                time = s.onset.time();
                offsetFrom = s.offsetFrom;
                offsetTo = s.offsetTo;
                first = false;
                continue;
            }
            // ++year demands exactly one switch of this kind per year, so a gap or a second switch
            // in a year breaks regularity.
            if (s.onset.date().year() != ++year || s.onset.time() != time || s.offsetFrom != offsetFrom
                || s.offsetTo != offsetTo)
                return {};
            nthHolds = nthHolds && s.rule == nth;
            lastHolds = lastHolds && !last.isEmpty() && s.lastRule == last;
        }
        // A kind with no switches, or whose last switch comes before toYear, is not regular, so a
        // zone that stopped switching is written as a list.
        if (first || year < toYear)
            return {};
        return lastHolds ? last : nthHolds ? nth : QString();
    };
    const QString daylightRule = regularRule(true);
    const QString standardRule = regularRule(false);
    // Each kind's block uses its first switch as DTSTART, from which its RRULE repeats.
    if (!daylightRule.isEmpty() && !standardRule.isEmpty()) {
        for (bool daylight : { false, true }) {
            for (const Switch &s : std::as_const(switches)) {
                if (s.daylight == daylight) {
                    observance(daylight, s.onset, s.offsetFrom, s.offsetTo, s.name,
                               daylight ? daylightRule : standardRule);
                    break;
                }
            }
        }
    } else {
        const Switch &firstSwitch = switches.constFirst();
        // The offset in force before the first listed switch.
        observance(firstSwitch.daylight, QDateTime(QDate(fromYear, 1, 1), QTime(0, 0), QTimeZone::utc()), firstSwitch.offsetFrom,
                   firstSwitch.offsetFrom, QString(), {});
        for (const Switch &s : std::as_const(switches))
            observance(s.daylight, s.onset, s.offsetFrom, s.offsetTo, s.name, {});
    }
    lines << QStringLiteral("END:VTIMEZONE");
    return lines;
}

} // namespace calendar

// Uses the same select as the build, counting one event per selected item.
int countCalendarEvents(const RecordsByKind &data, const CalendarChoices &choices)
{
    const Selection selection = select(data, choices);
    return int(selection.tasks.size() + selection.bills.size() + selection.deadlines.size()
               + selection.reminders.size());
}

CalendarFile buildCalendarFile(const RecordsByKind &data, const CalendarChoices &choices, const QTimeZone &zone,
                               const settings::MoneyFormatter &money, const QDateTime &now)
{
    const Selection selection = select(data, choices);
    Writer out(now);
    // The fixed header comes first, and the VTIMEZONE written below precedes the events that name
    // it.
    for (const char *header : { "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quillor//Quillor//EN",
                                "CALSCALE:GREGORIAN", "METHOD:PUBLISH", "X-WR-CALNAME:Quillor" })
        out.line(QString::fromLatin1(header));

    // Repeating timed tasks are written in the zone, which the file then
    // describes from a year before the first of them.
    const QString zoneId = zone.isValid() && zone != QTimeZone::utc() ? QString::fromUtf8(zone.id()) : QString();
    int firstYear = 0;
    if (!zoneId.isEmpty()) {
        for (const Record &task : selection.tasks) {
            // Only tasks that writeTask would write with a TZID count here, those with both a due
            // time and a rule.
            if (task.at(tasks::DueTime).toString().isEmpty() || !tasks::TaskSchemas::ruleOf(task))
                continue;
            const int year = dateOf(task, tasks::DueDate).year();
            firstYear = firstYear == 0 ? year : std::min(firstYear, year);
        }
    }
    if (firstYear != 0) {
        // The span runs from a year before the earliest such task to ten years past the later of
        // that year and now; tasks from 2023 built in 2025 give 2022 to 2035.
        const int lastYear = std::max(firstYear, now.date().year()) + 10;
        for (const QString &line : calendar::timeZoneLines(zone, firstYear - 1, lastYear))
            out.line(line);
    }

    for (const Record &task : selection.tasks)
        writeTask(out, task, zone, firstYear != 0 ? zoneId : QString());
    for (const Record &bill : selection.bills)
        writeBill(out, bill, money);
    for (const Record &deadline : selection.deadlines)
        writeDeadline(out, deadline);
    for (const DateReminder &reminder : selection.reminders)
        writeReminder(out, reminder);
    out.line(QStringLiteral("END:VCALENDAR"));
    // The buffer is moved out along with the number of events begun.
    return { std::move(out.bytes()), out.events() };
}

} // namespace quillor::portability
