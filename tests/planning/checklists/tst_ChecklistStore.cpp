// The checklist store: templates (create, update, duplicate, delete with
// restore), runs (start, ticks, tick all with restore, finish, reopen,
// note) and the schedule pass: a table of schedules driven over the days the
// app was opened, the key check against existing runs, and a pass asked for
// while one is running.

#include "ChecklistsTestSupport.h"

#include "ChecklistRules.h"
#include "Recurrence.h"

#include <QTest>

using namespace quillor;
using namespace quillor::checklists;
using namespace quillor::checklists::testing;

Q_DECLARE_METATYPE(RecurrenceRule)

class ChecklistStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createAndEditTemplates();
    void duplicateCopiesWithNewIdsAndNoSchedule();
    void deleteAndRestoreKeepsRuns();
    void runsTickFinishAndReopen();
    void schedules_data();
    void schedules();
    void existingKeyIsNotMadeTwice();
    void passAskedForDuringAPassDoesNothing();
    void lockedAndMissing();
};

namespace {

// Collects each run's RunScheduledFor text in the order given, so a pass's output can be compared
// as ISO dates.
QStringList scheduledDates(const QList<Record> &runs)
{
    QStringList dates;
    for (const Record &run : runs)
        dates.append(run.text(RunScheduledFor));
    return dates;
}

// Builds a recurrence rule; by default every 1 unit, with no weekdays and no end.
RecurrenceRule rule(RecurrenceRule::Frequency freq, int interval = 1, QList<int> weekdays = {},
                    RecurrenceEnd end = RecurrenceEnd::never())
{
    RecurrenceRule r;
    r.freq = freq;
    r.interval = interval;
    r.weekdays = std::move(weekdays);
    r.end = end;
    return r;
}

} // namespace

void ChecklistStoreTest::createAndEditTemplates()
{
    Fixture f;
    // Spaces around the name are trimmed.
    const Record first = f.store.createTemplate(QStringLiteral("  Weekly reset  "));
    QCOMPARE(first.text(TemplateName), QStringLiteral("Weekly reset"));
    // The first template gets #34C759 and order 1, the second #0A84FF and order 2, so colour and
    // order follow creation order.
    QCOMPARE(first.text(TemplateColor), QStringLiteral("#34C759"));
    // A new template starts with one empty section.
    QCOMPARE(first.list(TemplateSections).size(), 1);
    QVERIFY(first.list(TemplateSections).first().toRecord().list(SectionItems).isEmpty());
    QCOMPARE(first.number(TemplateOrder), 1.0);
    const Record second = f.packing();
    QCOMPARE(second.text(TemplateColor), QStringLiteral("#0A84FF"));
    QCOMPARE(second.number(TemplateOrder), 2.0);

    // "sections" replaces all sections; the empty second item does not count, so itemCount is 1.
    const Record edited = f.store.updateTemplate(first.id(), { { "name", " Sunday reset " }, { "description", "Tidy" },
                                                                { "sections", QVariantList { section("Kitchen", { "Dishes", "" }) } } });
    QCOMPARE(edited.text(TemplateName), QStringLiteral("Sunday reset"));
    QCOMPARE(ChecklistRules::itemCount(edited), 1);
    // A second store from f.reloaded() must hold the same record, so the edit reached storage and
    // is not only held in memory.
    QCOMPARE(f.reloaded()->findTemplate(first.id()), edited);

    // failureOf runs the call and returns the error it raised; the message is the same one the
    // screens test waits for.
    QCOMPARE(failureOf([&] { f.store.updateTemplate(first.id(), { { "name", "   " } }); }).message(),
             QStringLiteral("Give the checklist a name."));
    // 121 characters is one over the limit; 120 is allowed, as the duplicate test uses.
    QCOMPARE(failureOf([&] { f.store.createTemplate(QString(121, QLatin1Char('x'))); }).message(),
             QStringLiteral("Keep the name under 120 characters."));
    // Both failed calls left the count at 2.
    QCOMPARE(f.store.templates().size(), 2);

    // reorderTemplates takes ids in the wanted order, and templates() then returns them in that
    // order.
    f.store.reorderTemplates({ second.id(), first.id() });
    QCOMPARE(f.store.templates().first().id(), second.id());
}

void ChecklistStoreTest::duplicateCopiesWithNewIdsAndNoSchedule()
{
    Fixture f;
    // 118 units of text plus an emoji across the cut: the copy stays within
    // 120 units and does not split the emoji.
    const QString longName = QString(112, QLatin1Char('n')) + QStringLiteral("🎒") + QStringLiteral("nnnnnn");
    // The emoji is two UTF-16 units, so 112 + 2 + 6 = 120, the longest name allowed.
    QCOMPARE(longName.size(), 120);
    const Record original = f.store.createTemplate(longName, QStringLiteral("#FF375F"),
                                                   { section("Bag", { "Socks" }), section(QString(), { "Keys" }) });
    f.store.updateTemplate(original.id(), { { "description", "For trips" } });
    f.store.setSchedule(original.id(), rule(RecurrenceRule::Frequency::Weekly), QDate(2026, 12, 20));
    // " (copy)" is 7 units, which leaves 113 for the name. Unit 113 is the second half of the
    // emoji, so the cut falls back to 112 and the copy's name is 119 units.
    const Record copy = f.store.duplicateTemplate(original.id());
    QCOMPARE(copy.text(TemplateName), QString(112, QLatin1Char('n')) + QStringLiteral(" (copy)"));
    QCOMPARE(copy.text(TemplateDescription), QStringLiteral("For trips"));
    QCOMPARE(copy.text(TemplateColor), QStringLiteral("#FF375F"));
    // The schedule is not copied, while description and colour are.
    QVERIFY(copy.at(TemplateSchedule).isEmptyValue());
    const records::ValueList from = original.list(TemplateSections);
    const records::ValueList to = copy.list(TemplateSections);
    QCOMPARE(to.size(), 2);
    for (int s = 0; s < 2; ++s) {
        const Record a = from[s].toRecord();
        const Record b = to[s].toRecord();
        QCOMPARE(b.text(SectionTitle), a.text(SectionTitle));
        // Sections and items keep their titles and texts but get new ids.
        QVERIFY(b.text(SectionId) != a.text(SectionId));
        QCOMPARE(b.list(SectionItems).first().toRecord().text(ItemText), a.list(SectionItems).first().toRecord().text(ItemText));
        QVERIFY(b.list(SectionItems).first().toRecord().text(ItemId) != a.list(SectionItems).first().toRecord().text(ItemId));
    }
    // A copy of a 120-character name is itself 120 characters.
    const Record full = f.store.createTemplate(QString(120, QLatin1Char('z')));
    // 120 z's are cut to 113, plus 7 for the suffix, which gives exactly 120.
    QCOMPARE(f.store.duplicateTemplate(full.id()).text(TemplateName).size(), 120);
}

void ChecklistStoreTest::deleteAndRestoreKeepsRuns()
{
    Fixture f;
    const Record packing = f.packing();
    const Record run = f.store.startRun(packing.id());
    // Deleting returns the removed record, which restoreTemplate takes back; runs made from the
    // template stay.
    const Record removed = f.store.deleteTemplate(packing.id());
    QVERIFY(f.store.templates().isEmpty());
    QCOMPARE(f.store.runs().size(), 1);
    // Starting a run needs the template to exist.
    QCOMPARE(failureOf([&] { f.store.startRun(packing.id()); }).message(),
             QStringLiteral("That checklist template no longer exists."));
    f.store.restoreTemplate(removed);
    // The restored template, read back from storage, equals the one before deletion.
    QCOMPARE(f.reloaded()->findTemplate(packing.id()), packing);

    const Record gone = f.store.deleteRun(run.id());
    QVERIFY(f.store.runs().isEmpty());
    f.store.restoreRun(gone);
    QCOMPARE(f.reloaded()->findRun(run.id()), run);
}

void ChecklistStoreTest::runsTickFinishAndReopen()
{
    Fixture f;
    const Record packing = f.packing();
    const Record run = f.store.startRun(packing.id());
    // A run started by hand has no scheduled date and starts open.
    QVERIFY(run.at(RunScheduledFor).isEmptyValue());
    QCOMPARE(run.text(RunStatus), QStringLiteral("open"));
    // The id of the first item of the first section, used for the tick below.
    const QString passport = run.list(RunSections).first().toRecord().list(SectionItems).first().toRecord().text(ItemId);

    // Moving the clock a minute makes the tick's time differ from the run's start.
    f.clock.advanceMs(60000);
    Record ticked = f.store.tick(run.id(), passport, true);
    // The packing template has two items, so one tick gives 1 of 2.
    QCOMPARE(ChecklistRules::progress(ticked), (Progress { 1, 2 }));
    const Record item = ticked.list(RunSections).first().toRecord().list(SectionItems).first().toRecord();
    QCOMPARE(item.at(ItemDoneAt).timestampMs(), f.clock.nowMs());
    // Ticking an item id the run lacks fails with this message.
    QCOMPARE(failureOf([&] { f.store.tick(run.id(), QStringLiteral("nope"), true); }).message(),
             QStringLiteral("That item no longer exists."));

    // Tick all and put the earlier ticks back.
    const Record before = f.store.tickAll(run.id(), true);
    QCOMPARE(ChecklistRules::progress(f.store.findRun(run.id())), (Progress { 2, 2 }));
    const Record restored = f.store.restoreTicks(run.id(), before);
    QCOMPARE(restored.at(RunSections), ticked.at(RunSections));
    // tickAll with false clears every tick.
    f.store.tickAll(run.id(), false);
    QCOMPARE(ChecklistRules::progress(f.store.findRun(run.id())).done, 0);

    // Finishing sets status "done" and the completion time to now; reopening turns both back.
    const Record finished = f.store.finish(run.id());
    QCOMPARE(finished.text(RunStatus), QStringLiteral("done"));
    QCOMPARE(finished.at(RunCompletedAt).timestampMs(), f.clock.nowMs());
    const Record reopened = f.store.reopen(run.id());
    QCOMPARE(reopened.text(RunStatus), QStringLiteral("open"));
    QVERIFY(reopened.at(RunCompletedAt).isEmptyValue());

    // saveNote returns true when the note changed and false when the same text is saved again.
    QVERIFY(f.store.saveNote(run.id(), QStringLiteral("Forgot the towel")));
    QVERIFY(!f.store.saveNote(run.id(), QStringLiteral("Forgot the towel")));
    QCOMPARE(f.reloaded()->findRun(run.id()).text(RunNote), QStringLiteral("Forgot the towel"));
    // 5001 characters is one over the note limit.
    QCOMPARE(failureOf([&] { f.store.saveNote(run.id(), QString(5001, QLatin1Char('x'))); }).message(),
             QStringLiteral("Keep the note under 5000 characters."));

    // Editing the template never touches the run.
    f.store.updateTemplate(packing.id(), { { "name", "Renamed" } });
    QCOMPARE(f.store.findRun(run.id()).text(RunName), QStringLiteral("Packing"));
}

void ChecklistStoreTest::schedules_data()
{
    using F = RecurrenceRule::Frequency;
    // Each row gives a rule, its start date, the days the app was opened with one pass each, and
    // the scheduled dates of the runs those passes must make.
    QTest::addColumn<RecurrenceRule>("rule");
    QTest::addColumn<QString>("start");
    // The days the app was open, in order; "pause"/"resume" toggle the schedule.
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("runDates");

    // Opened on the 10th, the 11th, then the 15th twice: the missed 12th to 14th give one run for
    // the 15th, and the second pass that day makes nothing.
    QTest::newRow("daily, three days missed: one run for the latest")
        << rule(F::Daily) << "2026-12-10" << QStringList { "2026-12-10", "2026-12-11", "2026-12-15", "2026-12-15" }
        << QStringList { "2026-12-10", "2026-12-11", "2026-12-15" };
    // 02-12 is a Wednesday. Saturday 05-12 has nothing due and Sunday 06-12 makes a run; on 22-12
    // the missed Sundays, the 13th and 20th, give one run, for the 20th.
    QTest::newRow("weekly on Sunday from a Wednesday, two Sundays missed")
        << rule(F::Weekly, 1, { 7 }) << "2026-12-02"
        << QStringList { "2026-12-05", "2026-12-06", "2026-12-22" } << QStringList { "2026-12-06", "2026-12-20" };
    // From Monday 14-12, runs come on Monday the 14th, Thursday the 17th and Monday the 21st;
    // Tuesday the 15th has none.
    QTest::newRow("weekly on Mon and Thu")
        << rule(F::Weekly, 1, { 1, 4 }) << "2026-12-14"
        << QStringList { "2026-12-14", "2026-12-15", "2026-12-17", "2026-12-21" }
        << QStringList { "2026-12-14", "2026-12-17", "2026-12-21" };
    // The 31st becomes the 30th in November and the 28th in February 2027, the month's last day.
    QTest::newRow("monthly on the 31st clamps to short months")
        << rule(F::Monthly) << "2026-10-31"
        << QStringList { "2026-10-31", "2026-11-30", "2026-12-31", "2027-02-28", "2027-03-31" }
        << QStringList { "2026-10-31", "2026-11-30", "2026-12-31", "2027-02-28", "2027-03-31" };
    // The count ends after the runs on the 10th and 11th, so later days make nothing.
    QTest::newRow("after two times")
        << rule(F::Daily, 1, {}, RecurrenceEnd::afterCount(2)) << "2026-12-10"
        << QStringList { "2026-12-10", "2026-12-11", "2026-12-12", "2026-12-20" }
        << QStringList { "2026-12-10", "2026-12-11" };
    // The three occurrences are the 1st to the 3rd of December. Opened first on the 15th, only the
    // last one, the 3rd, runs, and the 16th makes none.
    QTest::newRow("after three times, opened late: the last one still runs")
        << rule(F::Daily, 1, {}, RecurrenceEnd::afterCount(3)) << "2026-12-01"
        << QStringList { "2026-12-15", "2026-12-16" } << QStringList { "2026-12-03" };
    // The occurrences stop at 12-12. Opened on the 15th, the run is for 12-12, and the 16th makes
    // none.
    QTest::newRow("until a date, opened after it: the last date runs")
        << rule(F::Daily, 1, {}, RecurrenceEnd::onDate(QDate(2026, 12, 12))) << "2026-12-10"
        << QStringList { "2026-12-15", "2026-12-16" } << QStringList { "2026-12-12" };
    // A pass before the start date makes nothing.
    QTest::newRow("not before the start") << rule(F::Weekly) << "2026-12-20" << QStringList { "2026-12-15" }
                                          << QStringList {};
    // Weekday 2 is Tuesday, and 01-12 runs. While paused, the Tuesdays 8th, 15th and 22nd make
    // nothing; after resuming, the 22nd makes one run and the 23rd none.
    QTest::newRow("paused three weeks, resumed: at most one run")
        << rule(F::Weekly, 1, { 2 }) << "2026-12-01"
        << QStringList { "2026-12-01", "pause", "2026-12-08", "2026-12-15", "2026-12-22", "resume", "2026-12-22",
                         "2026-12-23" }
        << QStringList { "2026-12-01", "2026-12-22" };
}

void ChecklistStoreTest::schedules()
{
    QFETCH(RecurrenceRule, rule);
    QFETCH(QString, start);
    QFETCH(QStringList, days);
    QFETCH(QStringList, runDates);
    Fixture f;
    const Record packing = f.packing();
    // Dates are ISO strings, parsed here and in the loop.
    f.store.setSchedule(packing.id(), rule, QDate::fromString(start, Qt::ISODate));
    QStringList made;
    for (const QString &day : days) {
        // "pause" and "resume" rows toggle the schedule without a pass.
        if (day == QLatin1String("pause") || day == QLatin1String("resume")) {
            f.store.setSchedulePaused(packing.id(), day == QLatin1String("pause"));
            continue;
        }
        const QList<Record> created = f.store.runSchedules(QDate::fromString(day, Qt::ISODate));
        // One template is scheduled, so a pass can make at most one run.
        QVERIFY(created.size() <= 1);
        made += scheduledDates(created);
    }
    QCOMPARE(made, runDates);
    // What the pass made is stored: runs and the advanced schedule.
    const auto fresh = f.reloaded();
    // A store read back from storage holds the same runs and the same advanced schedule.
    QCOMPARE(fresh->runs().size(), runDates.size());
    QCOMPARE(fresh->findTemplate(packing.id()), f.store.findTemplate(packing.id()));
    for (const Record &run : fresh->runs()) {
        QCOMPARE(run.text(RunTemplateId), packing.id());
        // Each run carries the template's two items.
        QCOMPARE(ChecklistRules::progress(run).total, 2);
    }
}

void ChecklistStoreTest::existingKeyIsNotMadeTwice()
{
    Fixture f;
    const Record packing = f.packing();
    f.store.setSchedule(packing.id(), rule(RecurrenceRule::Frequency::Daily), QDate(2026, 12, 15));
    const Record before = f.store.findTemplate(packing.id());
    // The first pass on 15-12 makes that date's run and moves the schedule on.
    QCOMPARE(f.store.runSchedules(QDate(2026, 12, 15)).size(), 1);
    // The template comes back with its old schedule (another device's copy
    // arriving through sync, or an edit racing the pass): the run for that
    // date exists, so none is made, and the schedule still moves on.
    f.store.importTemplates({ before });
    // After the import, nextDate is back at 15-12. The pass finds the run already made for that
    // date and makes none, yet nextDate still moves to 16-12 and occurrence to 2.
    QVERIFY(f.store.runSchedules(QDate(2026, 12, 15)).isEmpty());
    QCOMPARE(f.store.runs().size(), 1);
    const auto schedule = ChecklistSchemas::scheduleOf(f.store.findTemplate(packing.id()));
    QVERIFY(schedule);
    QCOMPARE(schedule->nextDate, QDate(2026, 12, 16));
    QCOMPARE(schedule->occurrence, 2);
}

void ChecklistStoreTest::passAskedForDuringAPassDoesNothing()
{
    Fixture f;
    const Record packing = f.packing();
    // A second template with one item; both are daily, packing from the 14th and reset from the
    // 15th.
    const Record reset = f.store.createTemplate(QStringLiteral("Reset"), {}, { section(QString(), { "Floors" }) });
    f.store.setSchedule(packing.id(), rule(RecurrenceRule::Frequency::Daily), QDate(2026, 12, 14));
    f.store.setSchedule(reset.id(), rule(RecurrenceRule::Frequency::Daily), QDate(2026, 12, 15));
    // A listener that asks for another pass, and edits a template, while the
    // first pass is writing (both stores report their change during the
    // write).
    QList<Record> nested;
    int asked = 0;
    // Acts only while schedulePassRunning() is true; each nested runSchedules call must return
    // nothing.
    const auto connection = connect(&f.store, &ChecklistStore::itemsChanged, this, [&] {
        if (!f.store.schedulePassRunning())
            return;
        ++asked;
        nested += f.store.runSchedules(QDate(2026, 12, 15));
    });
    // The outer pass makes two runs: one for packing, with the missed 14th folded into the 15th,
    // and one for reset.
    const QList<Record> created = f.store.runSchedules(QDate(2026, 12, 15));
    disconnect(connection);
    // asked > 0 shows the listener fired during the pass, so the empty nested result means
    // something.
    QVERIFY(asked > 0);
    QVERIFY(nested.isEmpty());
    QCOMPARE(created.size(), 2);
    // A template edit after the pass, and more passes the same day, add nothing.
    f.store.updateTemplate(packing.id(), { { "name", "Packing list" } });
    QVERIFY(f.store.runSchedules(QDate(2026, 12, 15)).isEmpty());
    QVERIFY(f.store.runSchedules(QDate(2026, 12, 15)).isEmpty());
    // Only the two runs of the first pass are stored.
    QCOMPARE(f.reloaded()->runs().size(), 2);
}

void ChecklistStoreTest::lockedAndMissing()
{
    Fixture f;
    const Record packing = f.packing();
    f.store.setSchedule(packing.id(), rule(RecurrenceRule::Frequency::Daily), QDate(2026, 12, 15));
    // After reset() the store is not loaded, and writes fail with Error::Kind::Locked.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.store.createTemplate(QStringLiteral("x")); }).kind(), Error::Kind::Locked);
    QCOMPARE(failureOf([&] { f.store.startRun(packing.id()); }).kind(), Error::Kind::Locked);
    // Nothing runs before the store is loaded.
    QVERIFY(f.store.runSchedules(QDate(2026, 12, 15)).isEmpty());
    // Loading with the fixture's key brings the data back, schedule included.
    f.store.load(f.key);
    // Once loaded, an unknown run id gives the not-found message instead of Locked.
    QCOMPARE(failureOf([&] { f.store.finish(QStringLiteral("nope")); }).message(),
             QStringLiteral("That checklist no longer exists."));
    // The schedule set before reset still makes its run for 15-12.
    QCOMPARE(f.store.runSchedules(QDate(2026, 12, 15)).size(), 1);
}

QTEST_GUILESS_MAIN(ChecklistStoreTest)
#include "tst_ChecklistStore.moc"
