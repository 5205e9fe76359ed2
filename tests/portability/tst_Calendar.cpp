// The calendar file: escaping, folding, repetition rules, alarms, which
// records become events, and the time zone of repeating timed tasks.

#include "PortabilityTestSupport.h"

#include "BillRules.h"
#include "CalendarFile.h"
#include "DeadlineRules.h"
#include "MoneyFormatter.h"
#include "Recurrence.h"
#include "RecurrenceRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QProcess>
#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

// Tests the calendar export: text escaping, line folding, the repeat rules built from task, bill
// and deadline settings, and the alarm triggers. It then builds a whole file from one fixture and
// checks which records become events and which are left out. Helpers unfold the output and cut out
// a single event by its UID so that properties can be matched as plain "\n"-separated text. An
// external Python reader expands each series, and the starts it finds are compared with the dates
// the app's own stepping functions give over two years. One test checks that a zone with no clock
// changes gets a single STANDARD block.
class TestCalendar : public QObject {
    Q_OBJECT

private:
    static collections::CollectionStore &generic(Fixture &f, const char *kind)
    {
        // The store is looked up by kind name and downcast; Q_ASSERT checks the result only in
        // debug builds.
        auto *store = dynamic_cast<collections::CollectionStore *>(f.all.storeOf(QString::fromLatin1(kind)));
        Q_ASSERT(store);
        return *store;
    }
    static QList<QByteArray> unfoldedLines(const QByteArray &bytes)
    {
        QByteArray joined = bytes;
        // Removing CRLF followed by a space undoes folding, which joins each continuation back
        // onto its line.
        joined.replace("\r\n ", "");
        QList<QByteArray> lines = joined.split('\n');
        // The file ends with CRLF, so the split leaves one empty last piece, which is dropped
        // here.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray &line : lines)
            line.chop(1); // the CR
        return lines;
    }
    static QByteArray eventOf(const QByteArray &bytes, const QByteArray &uid)
    {
        // Lines are gathered from the latest BEGIN:VEVENT, and the event is returned at its END
        // once its UID line has matched; the result joins lines with "\n" only, which is why the
        // checks below use "\n".
        const QList<QByteArray> lines = unfoldedLines(bytes);
        QByteArray event;
        bool inside = false;
        for (const QByteArray &line : lines) {
            if (line == "BEGIN:VEVENT")
                event.clear();
            event += line + '\n';
            // UIDs in the file take the form "<uid>@quillor", so the caller passes the part before
            // the "@".
            if (line == "UID:" + uid + "@quillor")
                inside = true;
            if (line == "END:VEVENT" && inside)
                return event;
        }
        // An unknown uid yields an empty array, so any contains check on it fails.
        return {};
    }

    // The file as a calendar program reads it (see data/read_calendar.py),
    // by uid.
    static QHash<QString, QJsonObject> readBack(const QByteArray &bytes)
    {
        QHash<QString, QJsonObject> events;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("c.ics")));
        // On any failure an empty hash comes back, and the later size comparison with file.events
        // then fails.
        if (!file.open(QIODevice::WriteOnly))
            return events;
        file.write(bytes);
        file.close();
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     { QFINDTESTDATA("data/read_calendar.py"), file.fileName() });
        // A reader that runs longer than 60 seconds or exits with an error logs its stderr and
        // yields no events.
        if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
            qWarning("%s", reader.readAllStandardError().constData());
            return events;
        }
        // The reader prints a JSON array of event objects; each one is stored under its uid
        // member.
        for (const QJsonValue &event : QJsonDocument::fromJson(reader.readAllStandardOutput()).array())
            events.insert(event[QLatin1String("uid")].toString(), event.toObject());
        return events;
    }
    static QStringList startsOf(const QJsonObject &event)
    {
        QStringList out;
        for (const QJsonValue &start : event[QLatin1String("starts")].toArray())
            out << start.toString();
        return out;
    }
    // Dates from `first` stepped by `next` while within two years of it.
    static QStringList stepped(const QDate &first, const std::function<std::optional<QDate>(const QDate &)> &next,
                               const std::function<QString(const QDate &)> &text = {})
    {
        QStringList out;
        std::optional<QDate> date = first;
        // The bound is inclusive and stepping stops early when next returns no date; starting on
        // 2027-01-29 the last date allowed is 2029-01-28.
        while (date && *date <= first.addDays(730)) {
            // Without a text function each date is written as an ISO date, which matches all-day
            // starts.
            out << (text ? text(*date) : date->toString(Qt::ISODate));
            date = next(*date);
        }
        return out;
    }

private Q_SLOTS:
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("separators") << QStringLiteral("Rent; water, gas \\ light")
                                    << QStringLiteral("Rent\\; water\\, gas \\\\ light");
        // A CR LF pair becomes a single escaped newline, not two.
        QTest::newRow("CR LF and LF") << QStringLiteral("a\r\nb\nc") << QStringLiteral("a\\nb\\nc");
        // A lone CR would end the line for some readers and start a property.
        QTest::newRow("lone CR") << QStringLiteral("Title\rBEGIN:VEVENT") << QStringLiteral("Title\\nBEGIN:VEVENT");
        // NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR each become an escaped newline.
        QTest::newRow("unicode breaks") << QStringLiteral("a\u0085b\u2028c\u2029d")
                                        << QStringLiteral("a\\nb\\nc\\nd");
        // C0 controls, DEL and C1 controls are removed; only the tab stays.
        QTest::newRow("controls dropped, tab kept")
            << QStringLiteral("a\u0001b\u007fc\u009bd\te") << QStringLiteral("abcd\te");
        // Non-ASCII text passes through unchanged.
        QTest::newRow("plain text") << QStringLiteral("Tandarts € 45") << QStringLiteral("Tandarts € 45");
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(calendar::escapeText(text), escaped);
    }

    void folding()
    {
        // "SUMMARY:" plus 100 characters makes 108 octets, which folds into a 75-octet first piece
        // and a second piece with the remaining 33 after its leading space.
        const QString ascii = QStringLiteral("SUMMARY:") + QString(100, QLatin1Char('x'));
        const QList<QByteArray> pieces = calendar::foldLine(ascii).split('\n');
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.at(0).size(), 75 + 1); // with its CR
        QVERIFY(pieces.at(1).startsWith(' '));
        // A line that fits gets no line ending from foldLine.
        QCOMPARE(calendar::foldLine(QStringLiteral("SUMMARY:short")), QByteArray("SUMMARY:short"));

        // Two-, three- and four-byte characters: every piece fits and is whole.
        for (const QString &unit : { QStringLiteral("é"), QStringLiteral("€"), QStringLiteral("🚗") }) {
            QString line = QStringLiteral("DESCRIPTION:");
            for (int i = 0; i < 90; ++i)
                line += unit;
            const QByteArray folded = calendar::foldLine(line);
            const QList<QByteArray> parts = folded.split('\n');
            QVERIFY(parts.size() > 2);
            for (int i = 0; i < parts.size(); ++i) {
                QByteArray part = parts.at(i);
                if (i + 1 < parts.size()) {
                    QVERIFY(part.endsWith('\r'));
                    part.chop(1);
                }
                if (i > 0) {
                    QVERIFY(part.startsWith(' '));
                    part.remove(0, 1);
                }
                // The first piece holds at most 75 octets; later pieces hold 74 once their leading
                // space is removed, which makes 75 with the space.
                QVERIFY2(part.size() <= (i == 0 ? 75 : 74), part.constData());
                // If the bytes survive a round trip through QString unchanged, no multibyte
                // character was split between pieces.
                QCOMPARE(QString::fromUtf8(part).toUtf8(), part); // no character cut
            }
            QByteArray unfolded = folded;
            QCOMPARE(QString::fromUtf8(unfolded.replace("\r\n ", "")), line);
        }
    }

    void rules()
    {
        RecurrenceRule weekly;
        weekly.freq = RecurrenceRule::Frequency::Weekly;
        weekly.interval = 2;
        weekly.weekdays = { 1, 3, 7 };
        // Weekdays are numbered from Monday as 1 to Sunday as 7.
        QCOMPARE(calendar::taskRule(weekly, 1, QDate(2026, 12, 14)), QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,SU"));

        RecurrenceRule monthly;
        monthly.freq = RecurrenceRule::Frequency::Monthly;
        monthly.anchorDay = 31;
        monthly.end = RecurrenceEnd::afterCount(5);
        // An anchor day of 31 becomes BYMONTHDAY=-1, the last day of each month.
        QCOMPARE(calendar::taskRule(monthly, 3, QDate(2026, 12, 31)), QStringLiteral("FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1;COUNT=3"));
        // With a count of 5, the second argument 3 gives COUNT=3 and 9 gives COUNT=1, so the count
        // never drops below one.
        QCOMPARE(calendar::taskRule(monthly, 9, QDate(2026, 12, 31)), QStringLiteral("FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1;COUNT=1"));
        RecurrenceRule daily;
        daily.end = RecurrenceEnd::onDate(QDate(2027, 3, 1));
        // An untimed task's end date is written as a bare date in UNTIL.
        QCOMPARE(calendar::taskRule(daily, 1, QDate(2027, 1, 1)), QStringLiteral("FREQ=DAILY;INTERVAL=1;UNTIL=20270301"));

        // Late anchor days keep the month: the 30th falls back to the 28th
        // in February, and the 29th of February to the 28th.
        monthly.anchorDay = 30;
        monthly.end = {};
        // BYSETPOS=-1 picks the latest of 28, 29 and 30 that exists in each month: the 30th in
        // most months, the 28th in a February with 28 days.
        QCOMPARE(calendar::taskRule(monthly, 1, QDate(2027, 1, 30)),
                 QStringLiteral("FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;BYSETPOS=-1"));
        RecurrenceRule yearly;
        yearly.freq = RecurrenceRule::Frequency::Yearly;
        QCOMPARE(calendar::taskRule(yearly, 1, QDate(2028, 2, 29)),
                 QStringLiteral("FREQ=YEARLY;INTERVAL=1;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"));
        // March always has a 31st, so a yearly rule from March 31 needs no fallback days.
        QCOMPARE(calendar::taskRule(yearly, 1, QDate(2028, 3, 31)), QStringLiteral("FREQ=YEARLY;INTERVAL=1"));

        const QDate d15(2027, 1, 15);
        // Each row holds frequency, interval, unit, anchor day, first date and the expected rule;
        // bill rules leave out INTERVAL=1, unlike task rules.
        const QList<std::tuple<QString, int, QString, int, QDate, QString>> bills {
            { "weekly", 1, "", 0, d15, "FREQ=WEEKLY" },
            { "biweekly", 1, "", 0, d15, "FREQ=WEEKLY;INTERVAL=2" },
            { "monthly", 1, "", 31, QDate(2027, 1, 31), "FREQ=MONTHLY;BYMONTHDAY=-1" },
            { "monthly", 1, "", 31, QDate(2027, 2, 28), "FREQ=MONTHLY;BYMONTHDAY=-1" },
            { "monthly", 1, "", 15, d15, "FREQ=MONTHLY" },
            { "quarterly", 1, "", 30, QDate(2027, 1, 30), "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30;BYSETPOS=-1" },
            { "halfyearly", 1, "", 29, QDate(2027, 1, 29), "FREQ=MONTHLY;INTERVAL=6;BYMONTHDAY=28,29;BYSETPOS=-1" },
            { "yearly", 1, "", 31, QDate(2027, 1, 31), "FREQ=YEARLY" },
            { "yearly", 1, "", 29, QDate(2028, 2, 29), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1" },
            { "custom", 10, "day", 0, d15, "FREQ=DAILY;INTERVAL=10" },
            { "custom", 2, "month", 31, QDate(2027, 1, 31), "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1" },
            { "once", 1, "", 15, d15, "" },
        };
        for (const auto &[frequency, interval, unit, anchor, start, rule] : bills)
            QCOMPARE(calendar::billRule(frequency, interval, unit, anchor, start), rule);

        QCOMPARE(calendar::deadlineRule(QStringLiteral("none"), 1, 31, QDate(2027, 1, 31)), QString());
        QCOMPARE(calendar::deadlineRule(QStringLiteral("month"), 3, 31, QDate(2027, 1, 31)),
                 QStringLiteral("FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-1"));
        QCOMPARE(calendar::deadlineRule(QStringLiteral("year"), 1, 31, QDate(2027, 1, 31)),
                 QStringLiteral("FREQ=YEARLY;INTERVAL=1"));
        QCOMPARE(calendar::deadlineRule(QStringLiteral("week"), 2, 0, d15), QStringLiteral("FREQ=WEEKLY;INTERVAL=2"));

        // Triggers fire at 09:00 on the given number of days before an all-day start at midnight:
        // 0 days gives 9 hours after, 1 day gives 24 − 9 = 15 hours before, and 7 days gives 6
        // days and 15 hours before.
        QCOMPARE(calendar::alarmTrigger(0), QStringLiteral("PT9H"));
        QCOMPARE(calendar::alarmTrigger(1), QStringLiteral("-PT15H"));
        QCOMPARE(calendar::alarmTrigger(7), QStringLiteral("-P6DT15H"));
        QCOMPARE(calendar::alarmTrigger(30), QStringLiteral("-P29DT15H"));
    }

    // A data set of every group, with the records that must stay out.
    void wholeFile()
    {
        Fixture f;
        const QTimeZone amsterdam("Europe/Amsterdam");
        const settings::MoneyFormatter money(QStringLiteral("nl-NL"), QStringLiteral("EUR"));

        // The title has separators to escape, a tag contains a comma, and the notes hold a lone
        // CR.
        const Record winter = f.tasks.createTask(
            { { "title", "Dentist; bring card, pass" }, { "dueDate", "2026-12-20" }, { "dueTime", "09:00" },
              { "tags", QVariantList { "health", "a,b" } }, { "notes", "Line one\rLine two" } });
        const Record summer
            = f.tasks.createTask({ { "title", "Summer call" }, { "dueDate", "2027-07-01" }, { "dueTime", "09:00" } });
        const Record weekly = f.tasks.createTask(
            { { "title", "Team sync" }, { "dueDate", "2026-12-17" }, { "dueTime", "09:00" },
              { "recurrence", QVariantMap { { "freq", "weekly" }, { "interval", 1 }, { "weekdays", QVariantList { 4 } },
                                            { "end", QVariantMap { { "type", "onDate" }, { "date", "2027-01-28" } } } } } });
        const Record allDay = f.tasks.createTask({ { "title", "Pay rent" }, { "dueDate", "2026-12-31" } });
        const Record done = f.tasks.createTask({ { "title", "Old" }, { "dueDate", "2026-12-01" } });
        // A completed task must stay out of the file.
        f.tasks.toggleComplete(done.id());
        // A task with no date cannot become an event and must stay out.
        f.tasks.createTask({ { "title", "No date" } });

        const Record rent = f.finance.createBill({ { "name", "Rent" }, { "amountCents", 120000 },
                                                   { "frequency", "monthly" }, { "anchorDay", 31 },
                                                   { "nextDueDate", "2026-12-31" }, { "paymentMethod", "Direct debit" } });
        const Record oneOff = f.finance.createBill(
            { { "name", "Fine" }, { "amountCents", 5000 }, { "frequency", "once" }, { "nextDueDate", "2026-12-20" } });
        // A paid one-off bill has no further due date, so "Fine" must not appear.
        f.finance.markPaid(oneOff.id());

        const Record deadline = generic(f, "deadlines").create(
            { { "title", "Tax return" }, { "date", "2027-05-01" }, { "repeatUnit", "year" },
              { "reminderDays", QVariantList { 30, 7, 1 } } });
        generic(f, "deadlines").create({ { "title", "Done one" }, { "date", "2027-01-01" }, { "done", true } });

        const Record car = generic(f, "vehicles").create({ { "name", "Golf" } });
        // Reminders of an archived vehicle must stay out; the blank title of the other reminder is
        // replaced by a generated summary.
        const Record old = generic(f, "vehicles").create({ { "name", "Old van" }, { "archived", true } });
        const Record apk = generic(f, "vehicleReminders").create(
            { { "vehicleId", car.id() }, { "kind", "apk" }, { "title", "  " }, { "dueDate", "2027-03-01" },
              { "repeatMonths", 12 } });
        generic(f, "vehicleReminders").create(
            { { "vehicleId", old.id() }, { "kind", "service" }, { "dueDate", "2027-03-01" } });

        const Record job = generic(f, "homeMaintenance").create(
            { { "title", "Boiler service" }, { "area", "Attic" }, { "every", 1 }, { "unit", "year" },
              { "nextDue", "2027-02-01" } });
        const Record contract = generic(f, "homeContracts").create(
            { { "provider", "Vattenfall" }, { "kind", "energy" }, { "endDate", "2027-03-31" }, { "noticeDays", 30 } });
        // The contract and the passport count toward the three home events in the comment below.
        const Record passport = generic(f, "vaultItems").create(
            { { "title", "Passport" }, { "kind", "id" }, { "expiryDate", "2031-05-01" } });

        const Record trip = generic(f, "trips").create(
            { { "name", "Lisbon" }, { "destination", "Portugal" }, { "startDate", "2027-04-10" },
              { "endDate", "2027-04-15" } });
        const Record flight = generic(f, "tripBookings").create(
            { { "tripId", trip.id() }, { "kind", "flight" }, { "title", "KL1691" }, { "date", "2027-04-10" },
              { "time", "07:05" }, { "location", "Schiphol" }, { "confirmation", "XY12Z" } });
        // A cancelled trip and its bookings must stay out.
        const Record cancelled = generic(f, "trips").create(
            { { "name", "Rome" }, { "startDate", "2027-06-01" }, { "endDate", "2027-06-03" }, { "status", "cancelled" } });
        generic(f, "tripBookings").create(
            { { "tripId", cancelled.id() }, { "kind", "hotel" }, { "title", "Hotel" }, { "date", "2027-06-01" } });

        const RecordsByKind data = f.all.snapshotAll();
        // The export moment becomes DTSTAMP on every event.
        const QDateTime now(QDate(2026, 12, 15), QTime(9, 30), QTimeZone::utc());
        const CalendarFile file = buildCalendarFile(data, {}, amsterdam, money, now);

        // 4 tasks, 1 bill, 1 deadline, 1 vehicle, 3 home, 2 travel.
        QCOMPARE(file.events, 12);
        // Counting gives the same number as building the file, without producing any text.
        QCOMPARE(countCalendarEvents(data, {}), 12);
        QCOMPARE(file.bytes.count("BEGIN:VEVENT"), 12);
        QVERIFY(file.bytes.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quillor//Quillor//EN\r\n"));
        QVERIFY(file.bytes.endsWith("END:VCALENDAR\r\n"));
        // Every LF must follow a CR, and no line may exceed 75 octets plus its CR.
        for (const QByteArray &line : file.bytes.split('\n')) {
            QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
            QVERIFY2(line.size() <= 76, line.constData());
        }

        const QByteArray w = eventOf(file.bytes, "task-" + winter.id().toUtf8());
        // 09:00 in Amsterdam in December is UTC+1, so 08:00Z, and the end is 30 minutes later.
        QVERIFY2(w.contains("DTSTART:20261220T080000Z\nDTEND:20261220T083000Z\n"), w.constData());
        QVERIFY(w.contains("DTSTAMP:20261215T093000Z\n"));
        QVERIFY(w.contains("SUMMARY:Dentist\\; bring card\\, pass\n"));
        QVERIFY(w.contains("DESCRIPTION:Line one\\nLine two\n"));
        QVERIFY(w.contains("CATEGORIES:health,a\\,b\n"));
        // In July Amsterdam is UTC+2, so the same 09:00 is 07:00Z.
        QVERIFY(eventOf(file.bytes, "task-" + summer.id().toUtf8()).contains("DTSTART:20270701T070000Z\n"));
        const QByteArray d = eventOf(file.bytes, "task-" + allDay.id().toUtf8());
        // The end of an all-day event is the next day, exclusive, so December 31 ends on January 1
        // of the next year.
        QVERIFY(d.contains("DTSTART;VALUE=DATE:20261231\nDTEND;VALUE=DATE:20270101\n"));

        // The repeating task keeps 09:00 in Amsterdam, its end the last moment of that day.
        const QByteArray r = eventOf(file.bytes, "task-" + weekly.id().toUtf8());
        QVERIFY2(r.contains("DTSTART;TZID=Europe/Amsterdam:20261217T090000\n"), r.constData());
        QVERIFY(r.contains("DTEND;TZID=Europe/Amsterdam:20261217T093000\n"));
        // The end is 23:59:59 on January 28 in Amsterdam, which is 22:59:59Z at UTC+1, so the last
        // Thursday is still inside the series.
        QVERIFY(r.contains("RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=TH;UNTIL=20270128T225959Z\n"));
        QVERIFY(file.bytes.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Amsterdam\r\n"));
        // The zone's switches fall on the last Sunday of March and of October, from +0100 to +0200
        // in spring.
        QVERIFY(file.bytes.contains("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"));
        QVERIFY(file.bytes.contains("RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"));
        QVERIFY(file.bytes.contains("TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"));

        const QByteArray b = eventOf(file.bytes, "bill-" + rent.id().toUtf8());
        // "€ 1.200,00" with the locale's own space, its comma escaped.
        QVERIFY2(QString::fromUtf8(b).contains(
                     QStringLiteral("SUMMARY:Rent · ") + money.formatCents(120000).replace(QLatin1Char(','), QStringLiteral("\\,"))
                     + QLatin1Char('\n')),
                 b.constData());
        QVERIFY(b.contains("DESCRIPTION:Direct debit\n"));
        QVERIFY(b.contains("RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\n"));
        // Bills are marked as not taking up busy time.
        QVERIFY(b.contains("TRANSP:TRANSPARENT\n"));

        const QByteArray t = eventOf(file.bytes, "deadline-" + deadline.id().toUtf8());
        QVERIFY(t.contains("RRULE:FREQ=YEARLY;INTERVAL=1\n"));
        // Reminders of 30 and 7 days each get their own alarm, in that order.
        QVERIFY(t.contains("TRIGGER:-P29DT15H\nEND:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Tax return\n"
                           "TRIGGER:-P6DT15H\n"));
        QVERIFY(t.contains("TRIGGER:-PT15H\n"));

        const QByteArray v = eventOf(file.bytes, "vehicle-reminder-" + apk.id().toUtf8());
        QVERIFY(v.contains("SUMMARY:APK (MOT) · Golf\n"));
        // A repeat of 12 months is written as monthly with an interval of 12.
        QVERIFY(v.contains("RRULE:FREQ=MONTHLY;INTERVAL=12\n"));
        QVERIFY(v.contains("TRIGGER:-P7D\n"));
        QVERIFY(eventOf(file.bytes, "home-maintenance-" + job.id().toUtf8())
                    .contains("SUMMARY:Boiler service · Attic\n"));
        // A yearly maintenance job is also written with an interval of 12.
        QVERIFY(eventOf(file.bytes, "home-maintenance-" + job.id().toUtf8()).contains("INTERVAL=12\n"));
        QVERIFY(eventOf(file.bytes, "home-contract-" + contract.id().toUtf8())
                    .contains("DTSTART;VALUE=DATE:20270301\n"));
        QVERIFY(eventOf(file.bytes, "vault-" + passport.id().toUtf8()).contains("SUMMARY:Passport expires\n"));
        QVERIFY(eventOf(file.bytes, "trip-" + trip.id().toUtf8()).contains("SUMMARY:Trip: Lisbon (Portugal)\n"));
        const QByteArray fl = eventOf(file.bytes, "booking-" + flight.id().toUtf8());
        QVERIFY(fl.contains("SUMMARY:07:05 KL1691\n"));
        // Location and confirmation number are joined by an escaped newline.
        QVERIFY(fl.contains("DESCRIPTION:Schiphol\\nConfirmation XY12Z\n"));
        QVERIFY(!file.bytes.contains("Rome"));
        QVERIFY(!file.bytes.contains("Hotel"));
        QVERIFY(!file.bytes.contains("Old van"));
        QVERIFY(!file.bytes.contains("Fine"));
        QVERIFY(!file.bytes.contains("Done one"));

        // Switches take their groups out.
        CalendarChoices some;
        some.tasks = false;
        some.home = false;
        // With tasks and home off, 5 events remain: 1 bill, 1 deadline, 1 vehicle reminder and 2
        // travel.
        QCOMPARE(countCalendarEvents(data, some), 5);
        CalendarChoices none { false, false, false, false, false, false };
        const CalendarFile empty = buildCalendarFile(data, none, amsterdam, money, now);
        QCOMPARE(empty.events, 0);
        // With no timed repeating task left, the zone block is left out too.
        QVERIFY(!empty.bytes.contains("VTIMEZONE"));

        // A strict reader (Debian's python3-icalendar) reads every event, and
        // the repeating task's start at 09:00 in winter time.
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("c.ics")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        out.close();
        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"),
                    { QStringLiteral("-c"),
                      QStringLiteral("import sys, icalendar\n"
                                     "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                     "events = [e for e in c.walk('VEVENT')]\n"
                                     "assert len(events) == 12, len(events)\n"
                                     "r = [e for e in events if e['SUMMARY'] == 'Team sync'][0]\n"
                                     "print(r.decoded('DTSTART').utcoffset())\n"),
                      out.fileName() });
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        // The repeating task's start reads back with the +1:00 winter offset, so the TZID and the
        // zone block were understood.
        QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("1:00:00"));
    }

    // Series read back by a calendar program land on the days the app itself
    // steps to, for two years: late anchor days, the 29th of February, a
    // weekly 09:00 task across both clock changes, and a timed task's end.
    void seriesMatchTheApp()
    {
        Fixture f;
        const QTimeZone amsterdam("Europe/Amsterdam");
        auto rule = [](const char *freq, QVariantMap extra = {}) {
            // Every rule here repeats with an interval of 1; extra members are merged in over the
            // defaults.
            QVariantMap map { { "freq", freq }, { "interval", 1 } };
            map.insert(extra);
            return map;
        };
        const Record on29 = f.tasks.createTask(
            { { "title", "Pay the 29th" }, { "dueDate", "2027-01-29" }, { "recurrence", rule("monthly", { { "anchorDay", 29 } }) } });
        const Record weekly = f.tasks.createTask(
            { { "title", "Team sync" }, { "dueDate", "2026-12-17" }, { "dueTime", "09:00" },
              { "recurrence", rule("weekly", { { "weekdays", QVariantList { 4 } } }) } });
        const Record evenings = f.tasks.createTask(
            { { "title", "Evening walk" }, { "dueDate", "2026-12-30" }, { "dueTime", "18:30" },
              { "recurrence", rule("daily", { { "end", QVariantMap { { "type", "onDate" }, { "date", "2027-01-05" } } } }) } });
        const Record on30 = f.finance.createBill(
            { { "name", "Gym" }, { "amountCents", 3000 }, { "frequency", "monthly" }, { "nextDueDate", "2027-01-30" } });
        const Record on31 = f.finance.createBill(
            { { "name", "Rent" }, { "amountCents", 90000 }, { "frequency", "monthly" }, { "nextDueDate", "2027-01-31" } });
        const Record leap = generic(f, "deadlines").create(
            { { "title", "Leap day check" }, { "date", "2028-02-29" }, { "repeatUnit", "year" }, { "repeatInterval", 1 },
              { "anchorDay", 29 }, { "reminderDays", QVariantList { 7, 0 } } });
        // A title that would end the event early if a line break got through.
        const QString hostile = QStringLiteral("Call\rEND:VEVENT") + QChar(0) + QStringLiteral("now\u2028please");
        const Record odd = generic(f, "deadlines").create(
            { { "title", hostile }, { "date", "2027-03-01" }, { "notes", "one\r\ntwo\rthree" } });

        const CalendarFile file = buildCalendarFile(f.all.snapshotAll(), {}, amsterdam,
                                                    settings::MoneyFormatter(QStringLiteral("nl-NL"), QStringLiteral("EUR")),
                                                    QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc()));
        for (qsizetype i = 0; i < file.bytes.size(); ++i) {
            // No CR may appear without the LF that ends a line.
            if (file.bytes.at(i) == '\r')
                QVERIFY2(i + 1 < file.bytes.size() && file.bytes.at(i + 1) == '\n', "a CR without LF");
        }
        const QHash<QString, QJsonObject> events = readBack(file.bytes);
        // Equal counts also show that the reader ran, since it yields no events on failure.
        QCOMPARE(events.size(), file.events);

        const auto uid = [](const char *prefix, const Record &record) {
            return QString::fromLatin1(prefix) + record.id() + QStringLiteral("@quillor");
        };
        // The expected dates come from the app's own rule and stepping function, not from fixed
        // lists.
        const RecurrenceRule on29Rule = *tasks::TaskSchemas::ruleOf(on29);
        QCOMPARE(startsOf(events.value(uid("task-", on29))),
                 stepped(QDate(2027, 1, 29), [&](const QDate &d) { return recurrence::nextRepeatDate(d, on29Rule); }));
        // January 29 falls back to February 28 in 2027, which has no 29th.
        QVERIFY(startsOf(events.value(uid("task-", on29))).contains(QStringLiteral("2027-02-28")));

        const RecurrenceRule weeklyRule = *tasks::TaskSchemas::ruleOf(weekly);
        const auto at = [&](const QTime &time) {
            // time is copied into the returned function, because the parameter of at ends with the
            // call.
            return [&, time](const QDate &d) {
                return QDateTime(d, time, amsterdam).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
            };
        };
        const QStringList weeks = startsOf(events.value(uid("task-", weekly)));
        QCOMPARE(weeks, stepped(QDate(2026, 12, 17), [&](const QDate &d) { return recurrence::nextRepeatDate(d, weeklyRule); },
                                at(QTime(9, 0))));
        // 09:00 in Amsterdam summer time is UTC+2, so 07:00Z.
        QVERIFY(weeks.contains(QStringLiteral("2027-04-01T07:00:00Z"))); // summer time
        QVERIFY(weeks.contains(QStringLiteral("2027-11-04T08:00:00Z"))); // winter time again

        const QStringList walks = startsOf(events.value(uid("task-", evenings)));
        // Daily from December 30 through January 5 inclusive gives 7 starts; the last is 18:30 in
        // Amsterdam at UTC+1.
        QCOMPARE(walks.size(), 7);
        QCOMPARE(walks.last(), QStringLiteral("2027-01-05T17:30:00Z"));

        // Bills without an anchor day step from their next due date, as BillRules does.
        for (const Record &bill : { on30, on31 }) {
            QCOMPARE(startsOf(events.value(uid("bill-", bill))),
                     stepped(QDate::fromString(bill.text(bills::NextDueDate), Qt::ISODate),
                             [&](const QDate &d) { return bills::BillRules::nextDueAfter(bill, d); }));
        }
        QVERIFY(startsOf(events.value(uid("bill-", on30))).contains(QStringLiteral("2027-02-28")));
        QVERIFY(startsOf(events.value(uid("bill-", on31))).contains(QStringLiteral("2027-04-30")));

        const QJsonObject leapEvent = events.value(uid("deadline-", leap));
        QCOMPARE(startsOf(leapEvent),
                 stepped(QDate(2028, 2, 29), [](const QDate &d) {
                     return deadlines::DeadlineRules::nextDate(d, QStringLiteral("year"), 1, 29);
                 }));
        // Two years after 2028-02-29 ends on 2030-02-28 inclusive; the non-leap years fall back to
        // the 28th.
        QCOMPARE(startsOf(leapEvent), QStringList({ "2028-02-29", "2029-02-28", "2030-02-28" }));
        // Reminders of 7 and 0 days give 09:00 a week before and 09:00 on the day.
        QCOMPARE(leapEvent[QLatin1String("triggers")].toArray(), QJsonArray({ "-P6DT15H", "PT9H" }));

        // Every line break reads back as one; the NUL is gone; nothing else
        // of the title became a property or an event.
        const QJsonObject oddEvent = events.value(uid("deadline-", odd));
        // The lone CR and the U+2028 each read back as one newline and the NUL is dropped, while
        // "END:VEVENT" stays plain text inside the summary.
        QCOMPARE(oddEvent[QLatin1String("summary")].toString(), QStringLiteral("Call\nEND:VEVENT" "now\nplease"));
        QCOMPARE(oddEvent[QLatin1String("description")].toString(), QStringLiteral("one\ntwo\nthree"));
        // The nl-NL formatter puts the euro sign before the amount.
        QCOMPARE(events.value(uid("bill-", on30))[QLatin1String("summary")].toString().left(7), QStringLiteral("Gym · €"));
    }

    void zoneWithoutSwitches()
    {
        // Tokyo has no clock changes from 2025 to 2035, so there is one STANDARD block with a
        // fixed +0900 offset and no RRULE.
        const QStringList lines = calendar::timeZoneLines(QTimeZone("Asia/Tokyo"), 2025, 2035);
        QCOMPARE(lines.count(QStringLiteral("BEGIN:STANDARD")), 1);
        QVERIFY(lines.contains(QStringLiteral("TZOFFSETTO:+0900")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("RRULE")));
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_Calendar.moc"
