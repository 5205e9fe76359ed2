// The journal's rules and store: week summaries across week starts and time
// zones, mood means, the writing streak, the autosave that never creates a
// record for an empty day, delete and undo.

#include "JournalRules.h"
#include "JournalStore.h"
#include "JournalPage.h"

#include "Autosave.h"
#include "Formats.h"
#include "HabitStore.h"
#include "Settings.h"
#include "TaskStore.h"
#include "Toasts.h"

#include "CalendarText.h"
#include "Crypto.h"
#include "Error.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "LocalDatabase.h"
#include "TaskSchemas.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::journal;
using records::CalendarText;
using records::Record;

namespace {

// Turns a YYYY-MM-DD text into the day number that JournalRules and JournalDays work with.
qint32 day(const char *text)
{
    qint32 d = 0;
    CalendarText::parseDate(QString::fromLatin1(text), d);
    return d;
}

// Builds a task through the strict task schema; an empty completedAt gives an open task with a
// null completion time, which no week may count.
Record doneTask(const QString &id, const QString &completedAt)
{
    // Fixed created and updated times make the records the same in every run.
    return tasks::TaskSchemas::task().fromVariantStrict({
        { "id", id },
        { "title", "Task " + id },
        { "completed", !completedAt.isEmpty() },
        { "completedAt", completedAt.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(completedAt) },
        { "createdAt", "2026-01-01T00:00:00.000Z" },
        { "updatedAt", "2026-01-01T00:00:00.000Z" },
    });
}

// Builds a habit whose completions are plain calendar dates, so unlike task completions they carry
// no time zone.
Record habit(const QString &id, const QStringList &dates)
{
    return habits::HabitSchemas::habit().fromVariantStrict({
        { "id", id },
        { "name", "Habit " + id },
        { "completions", QVariant(dates) },
        { "createdAt", "2026-01-01T00:00:00.000Z" },
        { "updatedAt", "2026-01-01T00:00:00.000Z" },
    });
}

// Members are built in declaration order: the directory and clock exist before the database that
// uses them, and the store comes after the database.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    // A vault key derived from a passphrase; store.load below needs it before any write.
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    JournalStore store { *db, clock };

    // Loading with the key unlocks the store; without it writes fail as Locked, as
    // writesNeedTheKey shows.
    Fixture() { store.load(key); }
};

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // weekStartsOn is 0 for Sunday weeks and 1 for Monday weeks; a Tuesday, the 15th, starts its
    // week on the 14th or the 13th.
    void weekStart_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("endOfWeek");
        QTest::newRow("tuesday, monday weeks") << "2026-12-15" << 1 << "2026-12-14" << false;
        QTest::newRow("tuesday, sunday weeks") << "2026-12-15" << 0 << "2026-12-13" << false;
        QTest::newRow("sunday ends a monday week") << "2026-12-20" << 1 << "2026-12-14" << true;
        QTest::newRow("sunday starts a sunday week") << "2026-12-20" << 0 << "2026-12-20" << false;
        QTest::newRow("saturday ends a sunday week") << "2026-12-19" << 0 << "2026-12-13" << true;
        QTest::newRow("monday starts a monday week") << "2026-12-14" << 1 << "2026-12-14" << false;
        // New Year's Day 2027 is a Friday, so its Monday week starts in the old year.
        QTest::newRow("week across the year") << "2027-01-01" << 1 << "2026-12-28" << false;
        // A date before 1970 checks that day numbers below zero still find the right Monday.
        QTest::newRow("before 1970") << "1969-12-31" << 1 << "1969-12-29" << false;
    }
    void weekStart()
    {
        QFETCH(QString, date);
        QFETCH(int, weekStartsOn);
        QFETCH(QString, start);
        QFETCH(bool, endOfWeek);
        qint32 d = 0;
        QVERIFY(CalendarText::parseDate(date, d));
        QCOMPARE(CalendarText::formatDate(JournalRules::weekStart(d, weekStartsOn)), start);
        QCOMPARE(JournalRules::isEndOfWeek(d, weekStartsOn), endOfWeek);
    }

    void moodMeans_data()
    {
        QTest::addColumn<QList<int>>("moods"); // moods of Mon..Sun, 0: entry without mood, -1: no entry
        QTest::addColumn<int>("written");
        QTest::addColumn<double>("mean");
        QTest::addColumn<int>("nearest");
        QTest::newRow("4 and 5 round up") << QList<int> { 4, 5, -1, -1, -1, -1, -1 } << 2 << 4.5 << 5;
        QTest::newRow("entries without mood count as written") << QList<int> { 0, 3, 0, -1, -1, -1, -1 } << 3 << 3.0 << 3;
        QTest::newRow("1, 2, 2 rounds down") << QList<int> { 1, 2, 2, -1, -1, -1, -1 } << 3 << (5.0 / 3) << 2;
        QTest::newRow("no moods") << QList<int> { 0, -1, -1, -1, -1, -1, 0 } << 2 << -1.0 << 0;
        QTest::newRow("whole week") << QList<int> { 1, 2, 3, 4, 5, 5, 5 } << 7 << (25.0 / 7) << 4;
    }
    void moodMeans()
    {
        QFETCH(QList<int>, moods);
        QFETCH(int, written);
        QFETCH(double, mean);
        QFETCH(int, nearest);
        JournalDays days;
        const qint32 monday = day("2026-12-14");
        // Only days with a number of 0 or more get an entry; 0 is an entry without a mood.
        for (int i = 0; i < moods.size(); ++i) {
            if (moods[i] >= 0)
                days.insert(monday + i, moods[i]);
        }
        // Moods of 1 just outside the week on both sides would pull each mean down if the week's
        // edges leaked.
        days.insert(monday - 1, 1); // the Sunday before is not in the week
        days.insert(monday + 7, 1);
        // The summary is asked for Thursday in a Monday week, so the week is Monday 14 to Sunday
        // 20. Means: 4 and 5 give 4.5, nearest 5; 1, 2, 2 give 1.67, nearest 2; the whole week
        // gives 25/7 = 3.57, nearest 4.
        const WeekSummary summary
            = JournalRules::weekSummary(monday + 3, 1, QTimeZone("Europe/Amsterdam"), days, {}, {});
        QCOMPARE(summary.daysWritten, written);
        // With no moods at all averageMood is empty and nearestMood is 0, though days are still
        // counted as written.
        QCOMPARE(summary.averageMood.has_value(), mean >= 0);
        if (mean >= 0)
            QVERIFY(qFuzzyCompare(*summary.averageMood, mean));
        QCOMPARE(summary.nearestMood, nearest);
        // The moods array holds one slot per weekday with 0 for a day without a mood or without an
        // entry.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(summary.moods[size_t(i)], std::max(0, moods[i]));
    }

    void tasksAndHabits_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("checkins");
        // Completions (UTC): a Sun 13 22:30, b Sun 20 22:30, c Mon 21 03:00,
        // d Mon 14 04:00, e Sat 19 23:30. Local days: Amsterdam a13 b20 c21
        // d14 e20; New York a13 b20 c20 d13 e19; Tokyo a14 b21 c21 d14 e20.
        // Habit dates: 13, 14, 20 and 21, 15.
        QTest::newRow("Amsterdam, monday weeks") << "Europe/Amsterdam" << 1 << 3 << 3;
        // Monday weeks span 14 to 20 and Sunday weeks 13 to 19; in Amsterdam that keeps b, d and e
        // in the first, but only a and d in the second, since e falls on the 20th.
        QTest::newRow("Amsterdam, sunday weeks") << "Europe/Amsterdam" << 0 << 2 << 3;
        // In New York a and d land on the 13th, outside the Monday week, while b, c and e land on
        // the 19th or 20th.
        QTest::newRow("New York, monday weeks") << "America/New_York" << 1 << 3 << 3;
        QTest::newRow("New York, sunday weeks") << "America/New_York" << 0 << 3 << 3;
        QTest::newRow("UTC, sunday weeks") << "UTC" << 0 << 3 << 3;
        // In Tokyo a and d fall on the 14th and the rest on the 20th or 21st, so the Sunday week
        // 13 to 19 counts two.
        QTest::newRow("Tokyo, sunday weeks") << "Asia/Tokyo" << 0 << 2 << 3;
    }
    // Habit dates are not moved by the zone: 14, 15 and 20 fall in Monday weeks, 13, 14 and 15 in
    // Sunday weeks, three either way.
    void tasksAndHabits()
    {
        QFETCH(QString, zone);
        QFETCH(int, weekStartsOn);
        QFETCH(int, tasks);
        QFETCH(int, checkins);
        const QList<Record> taskList {
            doneTask("a", "2026-12-13T22:30:00.000Z"), doneTask("b", "2026-12-20T22:30:00.000Z"),
            doneTask("c", "2026-12-21T03:00:00.000Z"), doneTask("d", "2026-12-14T04:00:00.000Z"),
            doneTask("e", "2026-12-19T23:30:00.000Z"), doneTask("open", QString()),
        };
        const QList<Record> habitList {
            habit("h1", { "2026-12-13", "2026-12-14", "2026-12-20" }),
            habit("h2", { "2026-12-21", "2026-12-15" }),
        };
        // Wednesday the 16th lies in both kinds of week, so only weekStartsOn and the zone change
        // the result.
        const WeekSummary summary = JournalRules::weekSummary(day("2026-12-16"), weekStartsOn,
                                                              QTimeZone(zone.toLatin1()), {}, taskList, habitList);
        QCOMPARE(summary.tasksDone, tasks);
        QCOMPARE(summary.habitCheckins, checkins);
    }

    void taskAt2330LocalCountsForThatDay()
    {
        // 23:30 on Sunday 20 December in Amsterdam is 22:30 UTC: the Monday
        // week 14..20 counts it, the week from Monday 21 does not.
        const QList<Record> taskList { doneTask("late", "2026-12-20T22:30:00.000Z") };
        const QTimeZone amsterdam("Europe/Amsterdam");
        QCOMPARE(JournalRules::weekSummary(day("2026-12-20"), 1, amsterdam, {}, taskList, {}).tasksDone, 1);
        QCOMPARE(JournalRules::weekSummary(day("2026-12-21"), 1, amsterdam, {}, taskList, {}).tasksDone, 0);
        // In Tokyo the same moment is already Monday 07:30.
        const QTimeZone tokyo("Asia/Tokyo");
        QCOMPARE(JournalRules::weekSummary(day("2026-12-20"), 1, tokyo, {}, taskList, {}).tasksDone, 0);
        QCOMPARE(JournalRules::weekSummary(day("2026-12-21"), 1, tokyo, {}, taskList, {}).tasksDone, 1);
    }

    void streak_data()
    {
        QTest::addColumn<QList<int>>("daysBack"); // entries, days before today
        QTest::addColumn<int>("streak");
        QTest::newRow("today, yesterday, the day before") << QList<int> { 0, 1, 2 } << 3;
        QTest::newRow("today missing keeps yesterday's run") << QList<int> { 1, 2 } << 2;
        QTest::newRow("gap yesterday breaks it") << QList<int> { 0, 2, 3 } << 1;
        QTest::newRow("nothing since two days") << QList<int> { 2, 3, 4 } << 0;
        QTest::newRow("no entries") << QList<int> {} << 0;
        // Entries are keyed by day: -1 puts one on tomorrow, which must not start or extend the
        // streak.
        QTest::newRow("a future entry does not count") << QList<int> { -1, 1 } << 1;
    }
    void streak()
    {
        // The run ends today or yesterday and counts back over consecutive days with an entry.
        QFETCH(QList<int>, daysBack);
        QFETCH(int, streak);
        const qint32 today = day("2026-12-15");
        JournalDays days;
        for (int back : daysBack)
            days.insert(today - back, 0);
        // With today empty, the run that ended yesterday still counts; a gap of one day drops it
        // to the part after the gap.
        QCOMPARE(JournalRules::streak(days, today), streak);
    }

    void moodLookup()
    {
        // Moods run from 1 to 5; 0 and 6 find no mood, which is why 0 stands for "no mood"
        // elsewhere.
        QVERIFY(!JournalRules::mood(0));
        QVERIFY(!JournalRules::mood(6));
        QCOMPARE(JournalRules::mood(4)->label, QStringLiteral("Good"));
        QCOMPARE(JournalRules::mood(5)->symbol, QStringLiteral("😄"));
        QCOMPARE(JournalRules::mood(1)->color, QStringLiteral("#FF453A"));
    }

    // Autosave returns a null record and stores nothing when every field is blank or whitespace.
    void autosaveNeverCreatesAnEmptyDay()
    {
        Fixture f;
        const QVariantMap blankReview { { "wins", "  " }, { "challenges", "" }, { "lessons", "" }, { "focus", "" } };
        // Gratitude lines made only of spaces or tabs count as empty, as does text of spaces.
        QVERIFY(f.store.autosaveEntry("2026-12-15", {}, { "  ", "", "\t" }, "   ", {}).isNull());
        // A review whose four fields are all blank does not make the day non-empty.
        QVERIFY(f.store.autosaveEntry("2026-12-15", {}, {}, "", blankReview).isNull());
        QVERIFY(f.store.entries().isEmpty());

        // Gratitude lines are trimmed and blank ones dropped: three lines in, "A friend" and "Tea"
        // stored.
        const Record written = f.store.autosaveEntry("2026-12-15", 4, { " A friend ", " ", "Tea" }, "", {});
        QVERIFY(!written.isNull());
        QCOMPARE(written.variant(growth::JournalField::Gratitude).toStringList(), QStringList({ "A friend", "Tea" }));

        // Emptied again, the entry stays stored (as an empty entry).
        f.clock.advanceMs(60000);
        // Once the entry exists, emptying it updates it rather than deleting it.
        const Record emptied = f.store.autosaveEntry("2026-12-15", {}, {}, "", {});
        QVERIFY(!emptied.isNull());
        QVERIFY(JournalRules::isEmpty(emptied));
        QCOMPARE(f.store.entries().size(), 1);
        // The minute advanced above is what makes UpdatedAt differ while CreatedAt keeps the first
        // save's time.
        QCOMPARE(emptied.text(growth::JournalField::CreatedAt), written.text(growth::JournalField::CreatedAt));
        QVERIFY(emptied.text(growth::JournalField::UpdatedAt) != written.text(growth::JournalField::UpdatedAt));
    }

    // saveEntry writes the whole entry: fields passed empty clear what the earlier save held
    // instead of keeping it.
    void saveReplacesTheWholeEntry()
    {
        Fixture f;
        f.store.saveEntry("2026-12-14", 2, { "Sun" }, "Long day",
                          QVariantMap { { "wins", "Shipped" }, { "challenges", "" }, { "lessons", "" }, { "focus", "" } });
        // Mood, gratitude and review left out here must be empty afterwards, not kept from the
        // save before.
        const Record replaced = f.store.saveEntry("2026-12-14", {}, {}, "Only text", {});
        QVERIFY(replaced.at(growth::JournalField::Mood).isEmptyValue());
        QVERIFY(replaced.list(growth::JournalField::Gratitude).isEmpty());
        QVERIFY(replaced.at(growth::JournalField::Review).isEmptyValue());
        // A long gratitude line is cut to 300 characters, not refused.
        const Record cut = f.store.saveEntry("2026-12-14", {}, { QString(400, 'x') }, "", {});
        QCOMPARE(cut.variant(growth::JournalField::Gratitude).toStringList().constFirst().size(), 300);
        // Newest day first, and a reload reads the same.
        f.store.saveEntry("2026-12-15", 3, {}, "", {});
        f.store.saveEntry("2026-12-01", 3, {}, "", {});
        // Entry ids are their dates, so this list shows the order entries() returns.
        QStringList ids;
        for (const Record &entry : f.store.entries())
            ids.append(entry.id());
        QCOMPARE(ids, QStringList({ "2026-12-15", "2026-12-14", "2026-12-01" }));
        // A second store on the same database and key must read back the identical record, so the
        // saves reached storage.
        JournalStore again(*f.db, f.clock);
        again.load(f.key);
        QCOMPARE(again.entry("2026-12-14"), f.store.entry("2026-12-14"));
    }

    void invalidDatesAndMoodsAreRefused()
    {
        Fixture f;
        // An impossible date, day-month-year order and an empty date must each throw, so the loop
        // fails if any save returns.
        for (const QString &date : { QStringLiteral("2026-02-30"), QStringLiteral("15-12-2026"), QString() }) {
            try {
                f.store.saveEntry(date, 3, {}, "x", {});
                QFAIL(qPrintable("saved under " + date));
            } catch (const Error &) {
            }
        }
        try {
            // A mood above 5 is refused like a bad date.
            f.store.saveEntry("2026-12-15", 6, {}, "x", {});
            QFAIL("mood 6 saved");
        } catch (const Error &) {
        }
        // The refused saves must leave no entry behind.
        QVERIFY(f.store.entries().isEmpty());
    }

    // Deleting returns what was removed, and restore puts it back whole, including CreatedAt, even
    // an hour later.
    void deleteAndUndoKeepCreatedAt()
    {
        Fixture f;
        const Record first = f.store.saveEntry("2026-12-15", 5, {}, "Good day", {});
        f.clock.advanceMs(3600000);
        const auto removed = f.store.deleteEntry("2026-12-15");
        QVERIFY(f.store.entry("2026-12-15").isNull());
        f.store.restore(removed);
        // The restored record must equal the first save exactly, so restore must not stamp the
        // current time.
        QCOMPARE(f.store.entry("2026-12-15"), first);
        // Reloading from the database shows the restored entry's CreatedAt was written to storage,
        // not only kept in memory.
        JournalStore again(*f.db, f.clock);
        again.load(f.key);
        QCOMPARE(again.entry("2026-12-15").text(growth::JournalField::CreatedAt),
                 first.text(growth::JournalField::CreatedAt));
    }

    // A store that was never loaded with a key has nothing to encrypt with, so a write throws an
    // error of kind Locked.
    void writesNeedTheKey()
    {
        QTemporaryDir dir;
        FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
        storage::LocalDatabase db(dir.filePath(QStringLiteral("data")), clock);
        JournalStore store(db, clock);
        try {
            store.autosaveEntry("2026-12-15", 3, {}, "", {});
            QFAIL("wrote without a key");
        } catch (const Error &error) {
            QCOMPARE(error.kind(), Error::Kind::Locked);
        }
    }

    void pageFormAndRecentEntries()
    {
        Fixture f;
        settings::Formats formats { f.clock, settings::Settings {} };
        tasks::TaskStore taskStore { *f.db, f.clock, formats };
        habits::HabitStore habitStore { *f.db, f.clock, formats };
        taskStore.load(f.key);
        habitStore.load(f.key);
        Toasts toasts;
        // The page reads the journal, task and habit stores and reports through the toasts;
        // taskStore and habitStore are loaded first so the week summary can read them.
        JournalPage page(f.store, taskStore, habitStore, formats, toasts);

        // Addresses that are not a past calendar date show today.
        for (const QString &date : { QStringLiteral("2026-02-30"), QStringLiteral("2026-12-16"), QStringLiteral("x") }) {
            page.open(date);
            QCOMPARE(page.date(), QStringLiteral("2026-12-15"));
        }
        // Today's page has the bare path; any other day puts its date in the path.
        QCOMPARE(page.pathOf(QStringLiteral("2026-12-15")), QStringLiteral("/journal"));
        QCOMPARE(page.pathOf(QStringLiteral("2026-12-14")), QStringLiteral("/journal/2026-12-14"));
        page.open(QStringLiteral("2026-12-13"));
        QCOMPARE(page.dayName(), QStringLiteral("Sunday"));
        QCOMPARE(page.dateText(), QStringLiteral("13 December 2026"));
        // Sunday the 13th ends the week, so the page offers the weekly review.
        QVERIFY(page.endOfWeek());

        // Mood 4 twice leaves no mood; opening and leaving writes nothing.
        page.chooseMood(4);
        page.chooseMood(4);
        QCOMPARE(page.mood(), 0);
        page.setGratitude(0, QStringLiteral("   "));
        // flush succeeds but stores nothing while every field is blank, so opening and leaving a
        // day makes no entry.
        QVERIFY(page.flush());
        QVERIFY(f.store.entries().isEmpty());

        // A line over 300 characters holds the save back.
        page.setGratitude(1, QString(301, 'g'));
        QCOMPARE(page.gratitudeErrors().at(1), QStringLiteral("Keep each line under 300 characters."));
        page.flush();
        QVERIFY(f.store.entries().isEmpty());
        QCOMPARE(page.saveStatus(), QStringLiteral("Not saved"));
        page.setGratitude(1, QStringLiteral("Soup"));
        // The review is started before its fields can be set; an over-long field shows its error
        // the same way as gratitude.
        page.startReview();
        page.setReviewField(QStringLiteral("wins"), QString(5001, 'w'));
        QCOMPARE(page.reviewErrors().value("wins").toString(), QStringLiteral("Keep this under 5,000 characters."));
        page.setReviewField(QStringLiteral("wins"), QStringLiteral("Fixed the bike"));
        // With both errors cleared the flush saves the mood-less entry for the 13th with gratitude
        // "Soup".
        QVERIFY(page.flush());
        QCOMPARE(f.store.entry("2026-12-13").variant(growth::JournalField::Gratitude).toStringList(),
                 QStringList { QStringLiteral("Soup") });
        QCOMPARE(page.subtitle(), QStringLiteral("One entry per day")); // the streak starts yesterday at the latest

        // Snippets: text folded and cut, else gratitude, else the review.
        f.store.saveEntry("2026-12-15", 5, {}, QStringLiteral("Line one\n\n   line\ttwo ") + QString(100, 'x'), {});
        f.store.saveEntry("2026-12-14", {}, {}, QString(), QVariantMap { { "wins", "" }, { "challenges", "" },
                                                                             { "lessons", "" }, { "focus", "" } });
        // Recent entries come newest first, each with a symbol, a day name and a snippet.
        const QVariantList recent = page.recentEntries();
        QCOMPARE(recent.size(), 3);
        const QVariantMap today = recent.at(0).toMap();
        QCOMPARE(today.value("symbol").toString(), QStringLiteral("😄"));
        QCOMPARE(today.value("dayName").toString(), QStringLiteral("Today"));
        // Line breaks, tabs and runs of spaces fold into single spaces.
        QVERIFY(today.value("snippet").toString().startsWith(QStringLiteral("Line one line two xxx")));
        // The snippet is cut to 80 characters plus "…", 81 in all.
        QCOMPARE(today.value("snippet").toString().size(), 81);
        QVERIFY(today.value("snippet").toString().endsWith(QStringLiteral("…")));
        // A day without mood shows "📝"; with no text and no gratitude its snippet falls back to
        // "Weekly review".
        QCOMPARE(recent.at(1).toMap().value("symbol").toString(), QStringLiteral("📝"));
        QCOMPARE(recent.at(1).toMap().value("snippet").toString(), QStringLiteral("Weekly review"));
        QCOMPARE(recent.at(2).toMap().value("snippet").toString(), QStringLiteral("Soup"));
        // Yesterday and today now join the 13th, so the streak reaches three.
        QCOMPARE(page.streak(), 3);
        QCOMPARE(page.subtitle(), QStringLiteral("3-day writing streak"));

        // The week of the 13th (Monday weeks: 7 to 13) as the review shows it.
        const QVariantMap summary = page.weekSummary();
        // Only the 13th has an entry in the week of 7 to 13, and it has no mood, so the mean shows
        // "–".
        QCOMPARE(summary.value("daysWritten").toString(), QStringLiteral("1/7"));
        QCOMPARE(summary.value("averageMood").toString(), QStringLiteral("–"));
        QCOMPARE(summary.value("title").toString(), QStringLiteral("Week of 07-12-2026 to 13-12-2026"));
        // The delete prompt names the day of the open page in day-month-year order.
        QCOMPARE(page.prepareDelete(),
                 QStringLiteral("Your entry for 13-12-2026 will be deleted. You can undo this right after."));
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI, since they use the stores, rules and page
// object only.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_Journal.moc"
