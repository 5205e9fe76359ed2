// Deadlines: stepping across month ends and leap years, the status and
// reminder windows, the year overview and its step bound, the texts, and the
// store's mark done / reopen / undo, normalising and links.

#include "DeadlineRules.h"
#include "DeadlineStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"
#include "PlanningSchemas.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::deadlines;
using quillor::testing::failureOf;
using records::Record;

namespace DF = planning::DeadlineField;

namespace {

// Each test builds its own Fixture, so every store starts empty on a fresh temporary folder.
// Members initialise in declaration order, and the order is needed: dir gives db its path, and db
// must exist before store takes *db. The fixed clock reads 2026-12-15 09:00 UTC, which is the
// "today" the status and mark-done rows count from.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    DeadlineStore store { *db, clock };

    // The store is loaded with the key before any test call. linksAndErrors shows that once the
    // store is reset, calls fail with Error::Kind::Locked.
    Fixture() { store.load(key); }

    // The defaults make a one-off deadline (unit "none", interval 1) with reminders 14 and 1 days
    // before. Callers pass only what a row varies.
    Record add(const QString &title, const QString &date, const QString &unit = "none", int interval = 1,
               QVariantList reminders = { 14, 1 })
    {
        return store.create({ { "title", title }, { "date", date }, { "repeatUnit", unit },
                              { "repeatInterval", interval }, { "reminderDays", reminders } });
    }
};

// This parses an ISO date string; any text it cannot parse gives an invalid QDate, not an error.
QDate day(const char *iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// This collects the DueDate of each History entry in stored order. markDoneStepsOrFinishes expects
// the oldest first, e.g. "2027-01-31" then "2027-02-28".
QStringList historyDates(const Record &deadline)
{
    QStringList dates;
    for (const records::Value &entry : deadline.list(DF::History))
        dates.append(entry.toRecord().text(planning::DeadlineDoneField::DueDate));
    return dates;
}

} // namespace

class DeadlinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nextDate_data();
    void nextDate();
    void status_data();
    void status();
    void texts();
    void yearOverview();
    void yearOverviewStepBound();
    void normalisesOnSave();
    void markDoneStepsOrFinishes();
    void reopenAndDateChange();
    void linksAndErrors();
};

// The anchor is the day of the month a monthly or yearly repeat aims for. A shorter month clamps
// to its last day, and the next step returns to the anchor: 31 Jan goes to 28 Feb, then to 31 Mar.
// An empty expected value means there is no next date.
void DeadlinesTest::nextDate_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("expected");
    QTest::newRow("once") << "2026-03-01" << "none" << 1 << 0 << "";
    QTest::newRow("two weeks") << "2026-12-28" << "week" << 2 << 0 << "2027-01-11";
    QTest::newRow("month end to February") << "2027-01-31" << "month" << 1 << 31 << "2027-02-28";
    QTest::newRow("back to the anchor") << "2027-02-28" << "month" << 1 << 31 << "2027-03-31";
    QTest::newRow("leap February") << "2028-01-30" << "month" << 1 << 30 << "2028-02-29";
    // 2029 has no 29 February, so the yearly step clamps to the 28th, while four years on, 2032 is
    // a leap year and keeps the 29th.
    QTest::newRow("leap day yearly") << "2028-02-29" << "year" << 1 << 29 << "2029-02-28";
    QTest::newRow("leap day every 4 years") << "2028-02-29" << "year" << 4 << 29 << "2032-02-29";
    // With anchor 0 the start date's own day, 31, is the target, and November clamps it to the
    // 30th.
    QTest::newRow("no anchor: own day") << "2026-08-31" << "month" << 3 << 0 << "2026-11-30";
    QTest::newRow("interval below 1 reads 1") << "2026-01-15" << "month" << 0 << 15 << "2026-02-15";
}

void DeadlinesTest::nextDate()
{
    QFETCH(QString, from);
    QFETCH(QString, unit);
    QFETCH(int, interval);
    QFETCH(int, anchor);
    QFETCH(QString, expected);
    const auto next = DeadlineRules::nextDate(QDate::fromString(from, Qt::ISODate), unit, interval, anchor);
    // A null result maps to an empty string so the "once" row can compare against "".
    QCOMPARE(next ? next->toString(Qt::ISODate) : QString(), expected);
}

// Each row is judged against day("2026-12-15"). The largest reminder sets the window whatever the
// list order: 29 Dec is 14 days out and "reminding" with {1, 14}, while 30 Dec is 15 days out and
// "later". A reminder of 0 only covers the day itself, so tomorrow stays "later".
void DeadlinesTest::status_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QVariantList>("reminders");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("2 days overdue") << "2026-12-13" << QVariantList { 1 } << "overdue" << "2 days overdue";
    QTest::newRow("1 day overdue") << "2026-12-14" << QVariantList {} << "overdue" << "1 day overdue";
    QTest::newRow("today") << "2026-12-15" << QVariantList {} << "today" << "Today";
    QTest::newRow("tomorrow, no reminder") << "2026-12-16" << QVariantList {} << "later" << "Tomorrow";
    QTest::newRow("edge of the window") << "2026-12-29" << QVariantList { 1, 14 } << "reminding" << "In 14 days";
    QTest::newRow("just outside") << "2026-12-30" << QVariantList { 14, 1 } << "later" << "In 15 days";
    QTest::newRow("on the day only") << "2026-12-16" << QVariantList { 0 } << "later" << "Tomorrow";
}

void DeadlinesTest::status()
{
    QFETCH(QString, date);
    QFETCH(QVariantList, reminders);
    QFETCH(QString, kind);
    QFETCH(QString, label);
    Fixture f;
    const Record deadline = f.add("X", date, "none", 1, reminders);
    const DeadlineRules::Status status = DeadlineRules::status(deadline, day("2026-12-15"));
    QCOMPARE(DeadlineRules::kindName(status.kind), kind);
    QCOMPARE(status.label, label);
    // In these rows needsAttention is true exactly when the kind is not "later", covering the
    // overdue, today and reminding rows.
    QCOMPARE(DeadlineRules::needsAttention(deadline, day("2026-12-15")), kind != "later");
}

void DeadlinesTest::texts()
{
    // Interval 1 gives a single word such as "Once" or "Yearly". reminderText sorts the days
    // largest first. In this list, multiples of 7 up to 56 are written in weeks, 63 and 90 stay in
    // days, and 0 reads "On the day".
    QCOMPARE(DeadlineRules::repeatText("none", 1), QStringLiteral("Once"));
    QCOMPARE(DeadlineRules::repeatText("year", 1), QStringLiteral("Yearly"));
    QCOMPARE(DeadlineRules::repeatText("week", 3), QStringLiteral("Every 3 weeks"));
    QCOMPARE(DeadlineRules::repeatText("month", 2), QStringLiteral("Every 2 months"));
    QCOMPARE(DeadlineRules::reminderText(QList<int> { 0, 1, 7, 14, 56, 63, 90 }),
             QStringLiteral("90 days before, 63 days before, 8 weeks before, 2 weeks before, 1 week before, "
                            "1 day before, On the day"));
    QCOMPARE(DeadlineRules::reminderText(QList<int> {}), QStringLiteral("No reminder"));
}

void DeadlinesTest::yearOverview()
{
    Fixture f;
    // Rent repeats monthly from 31 October, so its anchor is 31.
    const Record rent = f.add("Rent", "2026-10-31", "month", 1);
    f.store.markDone(rent.id()); // 2026-10-31 done, now 2026-11-30
    f.add("Passport", "2026-06-01"); // open one-off, earlier this year
    f.add("Tax", "2027-05-01", "year"); // next year only
    // The overview takes done dates from history and flags them done, then keeps stepping the open
    // date to the end of the year: 30 Nov, then back to the anchor on 31 Dec. Tax starts in 2027
    // and adds nothing, and the result is in date order.
    const QList<DeadlineRules::Occurrence> year = DeadlineRules::yearOverview(f.store.deadlines(), 2026);
    QStringList seen;
    for (const DeadlineRules::Occurrence &o : year)
        seen.append(o.date.toString(Qt::ISODate) + QLatin1Char(' ') + o.deadline.text(DF::Title)
                    + (o.done ? QStringLiteral(" done") : QString()));
    QCOMPARE(seen, QStringList({ "2026-06-01 Passport", "2026-10-31 Rent done", "2026-11-30 Rent", "2026-12-31 Rent" }));
}

void DeadlinesTest::yearOverviewStepBound()
{
    Fixture f;
    // Weekly from far back: the steps run out long before 2026.
    f.add("Old", "1950-01-02", "week");
    // "Old" started in 1950, far outside the step bound, so it yields no 2026 dates at all instead
    // of being walked forward.
    QVERIFY(DeadlineRules::yearOverview(f.store.deadlines(), 2026).isEmpty());
    // Within reach: all 53 Mondays... of the year that are on or after the date.
    f.add("Weekly", "2026-01-05", "week");
    // From 5 Jan to 28 Dec 2026 there are 52 Mondays. The count also shows that "Old" still
    // contributes nothing.
    QCOMPARE(DeadlineRules::yearOverview(f.store.deadlines(), 2026).size(), 52);
}

void DeadlinesTest::normalisesOnSave()
{
    Fixture f;
    // The reminder list holds nine distinct whole values from 0 to 90 among the duplicates, the
    // fraction, the negative and 400. The saved list keeps eight of them, largest first. The
    // duplicate "a" in noteIds collapses, and the title is trimmed.
    const Record d = f.store.create({ { "title", "  Car  " },
                                      { "date", "2026-01-31" },
                                      { "repeatUnit", "month" },
                                      { "reminderDays", QVariantList { 1, 400, 7, 1, 2.5, -1, 0, 3, 14, 30, 60, 90, 5 } },
                                      { "noteIds", QVariantList { "a", "a", "b" } } });
    QCOMPARE(d.text(DF::Title), QStringLiteral("Car"));
    QCOMPARE(DeadlineRules::reminderDays(d), QList<int>({ 90, 60, 30, 14, 7, 5, 3, 1 }));
    QCOMPARE(d.list(DF::NoteIds).size(), 2);
    // A monthly deadline takes its anchor from the date's day, 31 here. Switching the unit to week
    // clears it.
    QCOMPARE(d.integer(DF::AnchorDay), 31);
    const Record weekly = f.store.update(d.id(), { { "repeatUnit", "week" } });
    QVERIFY(weekly.at(DF::AnchorDay).isEmptyValue());
    // add passes {14, 1} itself, so this checks that an explicit list is stored as given.
    QCOMPARE(DeadlineRules::reminderDays(f.add("Default", "2027-01-01")), QList<int>({ 14, 1 }));
}

void DeadlinesTest::markDoneStepsOrFinishes()
{
    Fixture f;
    const Record insurance = f.add("Insurance", "2027-01-31", "month");
    // markDone returns the record before and after the step. A repeating deadline moves to its
    // next date and stays open, clamped to 28 Feb through anchor 31.
    const DeadlineStore::Marked first = f.store.markDone(insurance.id());
    QCOMPARE(first.before, insurance);
    QCOMPARE(first.after.text(DF::Date), QStringLiteral("2027-02-28"));
    QVERIFY(!first.after.boolean(DF::Done));
    // The step keeps the anchor; an edit takes it from the date again.
    const Record second = f.store.markDone(insurance.id()).after;
    QCOMPARE(second.text(DF::Date), QStringLiteral("2027-03-31"));
    QCOMPARE(historyDates(second), QStringList({ "2027-01-31", "2027-02-28" }));
    // Editing the date resets the anchor to 28, so the next step gives 28 May rather than 31 May.
    f.store.update(insurance.id(), { { "date", "2027-04-28" } });
    QCOMPARE(f.store.markDone(insurance.id()).after.text(DF::Date), QStringLiteral("2027-05-28"));
    // Undo restores the saved version whole.
    f.store.restoreVersion(first.before);
    QCOMPARE(f.store.findDeadline(insurance.id()), first.before);

    const Record passport = f.add("Passport", "2026-12-20");
    // A one-off deadline is finished instead of stepped: Done is set and the date stays put.
    const Record done = f.store.markDone(passport.id()).after;
    QVERIFY(done.boolean(DF::Done));
    QCOMPARE(done.text(DF::Date), QStringLiteral("2026-12-20"));
    // Marking an already-done one-off fails with a user-facing message. deadlines() lists open
    // deadlines before done ones, which puts the done passport last.
    QCOMPARE(failureOf([&] { f.store.markDone(passport.id()); }).message(),
             QStringLiteral("This deadline is already done."));
    // Open before done.
    QCOMPARE(f.store.deadlines().last().id(), passport.id());
}

void DeadlinesTest::reopenAndDateChange()
{
    Fixture f;
    const Record passport = f.add("Passport", "2026-12-20");
    f.store.markDone(passport.id());
    // Reopening a one-off clears Done and leaves its history empty.
    const Record reopened = f.store.reopen(passport.id());
    QVERIFY(!reopened.boolean(DF::Done));
    QVERIFY(historyDates(reopened).isEmpty());
    f.store.markDone(passport.id());
    // A title edit keeps the deadline done, but moving its date reopens it.
    QVERIFY(f.store.update(passport.id(), { { "title", "Passport renewal" } }).boolean(DF::Done));
    QVERIFY(!f.store.update(passport.id(), { { "date", "2027-01-05" } }).boolean(DF::Done));
}

void DeadlinesTest::linksAndErrors()
{
    Fixture f;
    const Record d = f.add("Tax", "2027-05-01", "year");
    // Linking the same note twice stores it once, and linkTask leaves NoteIds unchanged at one
    // entry.
    f.store.linkNote(d.id(), "n1");
    f.store.linkNote(d.id(), "n1");
    QCOMPARE(f.store.linkTask(d.id(), "t1").list(DF::NoteIds).size(), 1);
    QCOMPARE(failureOf([&] { f.store.markDone("gone"); }).message(), QStringLiteral("That deadline no longer exists."));
    // The title is checked after trimming, so a blank title is rejected.
    QCOMPARE(failureOf([&] { f.store.create({ { "title", " " }, { "date", "2027-01-01" } }); }).message(),
             QStringLiteral("Give the deadline a name."));
    // After reset, any call fails with Error::Kind::Locked until the store is loaded again.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.store.markDone(d.id()); }).kind(), Error::Kind::Locked);
}

QTEST_GUILESS_MAIN(DeadlinesTest)
#include "tst_Deadlines.moc"
