// The habit store: creating with its rules and messages, toggling days
// (sorted, no repeats, twice is as before), archive, delete and restore,
// reordering, import, the locked store and a failed write, habits left today.

#include "HabitRules.h"
#include "HabitsTestSupport.h"

#include "CalendarText.h"
#include "Database.h"

#include <QTest>

using namespace quillor;
using namespace quillor::habits;
using namespace quillor::habits::testing;
using records::Record;

namespace {

// Collects names in list order, so a comparison against it checks the order of the habits as well
// as which habits there are.
QStringList namesOf(const QList<Record> &habits)
{
    QStringList names;
    for (const Record &habit : habits)
        names.append(habit.text(Name));
    return names;
}

} // namespace

class HabitStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createTrimsPlacesLastAndNormalises();
    void createRefuses_data();
    void createRefuses();
    void togglingADayTwiceLeavesItAsItWas();
    void archiveDeleteAndRestore();
    void reorderHandsOutTheValuesAndImportReplaces();
    void lockedStoreAndFailedWrites();
    void habitsLeftToday();
    void offeredColourAndIcons();
};

// Relies on each new habit getting the next Order value, so the first habit gets 1 and the second
// gets 2.
void HabitStoreTest::createTrimsPlacesLastAndNormalises()
{
    Fixture f;
    // The leading and trailing spaces must be gone from the stored name.
    const Record read = f.add(QStringLiteral("  Read 20 minutes  "));
    // The days are passed out of order and with Monday (1) twice, to show that they are sorted and
    // the repeat is dropped on create.
    const Record run = f.add(QStringLiteral("Run"), { { "type", "weekdays" }, { "days", QVariantList { 5, 1, 3, 1 } } });
    QCOMPARE(read.text(Name), QStringLiteral("Read 20 minutes"));
    QCOMPARE(read.number(Order), 1.0);
    QCOMPARE(run.number(Order), 2.0);
    QCOMPARE(run.at(Schedule).toVariant().toMap().value("days").toList(), (QVariantList { 1, 3, 5 }));
    QCOMPARE(HabitRules::scheduleText(run, 1), QStringLiteral("Mon, Wed, Fri"));
    // A store read back through reloaded() must give the same trimmed names in the same order, so
    // order and trimming are persisted and not only held in memory.
    QCOMPARE(namesOf(f.reloaded()->habits()), QStringList({ "Read 20 minutes", "Run" }));
    QVERIFY(f.store.kind(0).sortKey);
}

// Each row breaks exactly one rule and gives the exact user-facing message expected for it.
void HabitStoreTest::createRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("schedule");
    QTest::addColumn<QString>("message");

    const QVariantMap daily { { "type", "daily" } };
    QTest::newRow("no name") << "   " << daily << "Give the habit a name.";
    // A name of 61 characters is one over the stated limit.
    QTest::newRow("long name") << QString(61, QLatin1Char('x')) << daily << "Keep the name under 60 characters.";
    QTest::newRow("no day") << "Gym" << QVariantMap { { "type", "weekdays" }, { "days", QVariantList {} } }
                            << "Pick at least one day.";
    // The per-week times are tried just outside the range 1 to 7, with 0 here and 8 in the next
    // row.
    QTest::newRow("zero a week") << "Gym" << QVariantMap { { "type", "perWeek" }, { "times", 0 } }
                                 << "At least once a week.";
    QTest::newRow("eight a week") << "Gym" << QVariantMap { { "type", "perWeek" }, { "times", 8 } }
                                  << "At most 7 times a week.";
}

// Besides the message, a refused create must leave no habit and no pending database change, so
// validation runs before anything is written.
void HabitStoreTest::createRefuses()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, schedule);
    QFETCH(QString, message);
    Fixture f;
    // failureOf runs the lambda and hands back the Error it fails with.
    const Error error = failureOf([&] { f.add(name, schedule); });
    QCOMPARE(error.kind(), Error::Kind::Validation);
    QCOMPARE(error.message(), message);
    QVERIFY(f.store.habits().isEmpty());
    QCOMPARE(f.db->pendingChangeCount(), 0);
}

// The store returns the days sorted whatever order they were toggled in. toggleDay returns true
// when the day becomes done and false when it is cleared.
void HabitStoreTest::togglingADayTwiceLeavesItAsItWas()
{
    Fixture f;
    const QString id = f.add(QStringLiteral("Water")).id();
    QVERIFY(f.store.toggleDay(id, QDate(2026, 12, 15)));
    QVERIFY(f.store.toggleDay(id, QDate(2026, 12, 13)));
    QVERIFY(f.store.toggleDay(id, QDate(2026, 12, 14)));
    QCOMPARE(f.doneDays(id), QStringList({ "2026-12-13", "2026-12-14", "2026-12-15" }));
    // Toggling a done day clears it, so this call returns false.
    QVERIFY(!f.store.toggleDay(id, QDate(2026, 12, 14)));
    // Toggling the day back makes the list identical to before, with no duplicate entry.
    QVERIFY(f.store.toggleDay(id, QDate(2026, 12, 14)));
    QCOMPARE(f.doneDays(id), QStringList({ "2026-12-13", "2026-12-14", "2026-12-15" }));
    QCOMPARE(f.reloaded()->findHabit(id).list(Completions).size(), 3);
    // The days 13, 14 and 15 run up to the fixed today with no gap, so the daily habit's current
    // streak is 3.
    QCOMPARE(HabitRules::streak(Plan::of(f.store.findHabit(id)), f.store.today(), 1).current, 3);
    QCOMPARE(failureOf([&] { f.store.toggleDay(QStringLiteral("gone"), QDate(2026, 12, 15)); }).message(),
             QStringLiteral("That habit no longer exists."));
}

// Archiving keeps the completions. Deleting returns the whole record, completions included, and
// restoring that record must give back an equal habit both in memory and after a reload.
void HabitStoreTest::archiveDeleteAndRestore()
{
    Fixture f;
    const Record water = f.add(QStringLiteral("Water"));
    f.store.toggleDay(water.id(), QDate(2026, 12, 14));
    QVERIFY(f.store.updateHabit(water.id(), { { "archived", true } }).boolean(Archived));
    QCOMPARE(f.doneDays(water.id()), QStringList({ "2026-12-14" }));

    const Record removed = f.store.deleteHabit(water.id());
    QVERIFY(f.store.habits().isEmpty());
    QCOMPARE(removed.list(Completions).size(), 1);
    f.store.restoreHabit(removed);
    QCOMPARE(f.store.findHabit(water.id()), removed);
    QCOMPARE(f.reloaded()->findHabit(water.id()), removed);
    QCOMPARE(failureOf([&] { f.store.deleteHabit(QStringLiteral("gone")); }).message(),
             QStringLiteral("That habit no longer exists."));
}

// Reordering to C, A, B moves all three habits, so all three come back as changed. Asking for the
// same order again changes nothing and returns an empty list.
void HabitStoreTest::reorderHandsOutTheValuesAndImportReplaces()
{
    Fixture f;
    const QString a = f.add(QStringLiteral("A")).id();
    const QString b = f.add(QStringLiteral("B")).id();
    const QString c = f.add(QStringLiteral("C")).id();
    const QList<Record> changed = f.store.reorderHabits({ c, a, b });
    QCOMPARE(namesOf(f.store.habits()), QStringList({ "C", "A", "B" }));
    QCOMPARE(changed.size(), 3);
    QVERIFY(f.store.reorderHabits({ c, a, b }).isEmpty());

    Record renamed = f.store.findHabit(b);
    renamed.set(Name, QStringLiteral("B first"));
    Record renamedAgain = renamed;
    renamedAgain.set(Name, QStringLiteral("B last wins"));
    // Both imported records carry B's id. The later one wins, and the count stays at 3, so import
    // replaces by id instead of appending.
    f.store.importData({ renamed, renamedAgain });
    QCOMPARE(f.store.findHabit(b).text(Name), QStringLiteral("B last wins"));
    QCOMPARE(f.store.habits().size(), 3);
}

// The trigger makes every insert into the changes table abort. A toggle must then fail with a
// Storage error and leave no done day behind.
void HabitStoreTest::lockedStoreAndFailedWrites()
{
    Fixture f;
    const QString id = f.add(QStringLiteral("Water")).id();
    {
        // The raw connection lives only inside this block, so it ends before the store writes
        // again.
        storage::Database raw(f.db->filePath(), storage::Database::Mode::ReadWriteCreate);
        raw.exec("CREATE TRIGGER fail_changes BEFORE INSERT ON changes BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    QCOMPARE(failureOf([&] { f.store.toggleDay(id, QDate(2026, 12, 15)); }).kind(), Error::Kind::Storage);
    QVERIFY(f.doneDays(id).isEmpty());

    // After reset() the store refuses writes with the locked message.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.add(QStringLiteral("Run")); }).message(),
             QStringLiteral("Quillor is locked. Unlock it to make changes."));
    // An empty reason falls back to the generic load message.
    f.store.failLoad(QString());
    QCOMPARE(f.store.error(), QStringLiteral("Could not load habits."));
}

// The fixed today is Tuesday 15 December 2026. Water is due, Gym is not due on a Tuesday, Swim is
// due and Old is archived, so two habits are left.
void HabitStoreTest::habitsLeftToday()
{
    Fixture f;
    QCOMPARE(f.store.today(), records::CalendarText::daysFromDate(QDate(2026, 12, 15)));
    const QString daily = f.add(QStringLiteral("Water")).id();
    f.add(QStringLiteral("Gym"), { { "type", "weekdays" }, { "days", QVariantList { 1, 3, 5 } } }); // not on Tuesdays
    const QString weekly = f.add(QStringLiteral("Swim"), { { "type", "perWeek" }, { "times", 2 } }).id();
    const QString archived = f.add(QStringLiteral("Old")).id();
    f.store.updateHabit(archived, { { "archived", true } });
    QCOMPARE(f.store.leftToday(), 2);
    f.store.toggleDay(daily, QDate(2026, 12, 15));
    QCOMPARE(f.store.leftToday(), 1);
    // The weekly target met on Sunday and Monday: no longer due today.
    f.store.toggleDay(weekly, QDate(2026, 12, 14));
    // Weeks start on Monday, so only Monday the 14th counts toward this week's target of 2.
    f.store.toggleDay(weekly, QDate(2026, 12, 13));
    QCOMPARE(f.store.leftToday(), 1); // Sunday the 13th belongs to last week
    f.store.toggleDay(weekly, QDate(2026, 12, 15));
    // Monday the 14th and Tuesday the 15th make 2 of 2, so the weekly habit is no longer due.
    QCOMPARE(f.store.leftToday(), 0);
}

// The editor's default colour index wraps modulo the count of 8 colours.
void HabitStoreTest::offeredColourAndIcons()
{
    QCOMPARE(HabitSchemas::icons().size(), 16);
    QCOMPARE(HabitSchemas::icons().first(), QStringLiteral("✅"));
    QCOMPARE(HabitSchemas::colors().size(), 8);
    QCOMPARE(HabitSchemas::offeredColor(0), QStringLiteral("#30D158"));
    QCOMPARE(HabitSchemas::offeredColor(7), QStringLiteral("#0A84FF"));
}

QTEST_GUILESS_MAIN(HabitStoreTest)
#include "tst_HabitStore.moc"
