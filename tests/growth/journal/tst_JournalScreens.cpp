// The journal page in the real application, offscreen, driven like a user:
// today's entry with a mood and gratitude, saved as it is typed and there
// again after leaving; yesterday opened from the calendar without creating
// a record; an impossible date in the address; delete and undo; screenshots
// light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "GrowthSchemas.h"
#include "JournalStore.h"
#include "Router.h"
#include "Theme.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::journal;
namespace J = quillor::growth::JournalField;

// Each slot builds its own UiHarness on a new vault, so no entries carry over between slots. Every
// assertion expects today to be 15 December 2026, with entries keyed by that day's ISO date.
class JournalScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fills in today's form as a user would, then checks the stored record. It checks that the
    // form is rebuilt from the store after leaving the page, and that the mood toggles off.
    void writeTodayLeaveAndComeBack()
    {
        UiHarness ui;
        // The vault must be open before any store is taken from the context.
        QVERIFY(ui.startWithNewVault());
        JournalStore &store = ui.context().journalStore();
        ui.go(QStringLiteral("/journal"));
        QVERIFY(ui.waitFor(QStringLiteral("How did you feel?")));
        QVERIFY(ui.find(QStringLiteral("One entry per day")));
        QVERIFY(ui.find(QStringLiteral("Today")));
        QVERIFY(ui.find(QStringLiteral("15 December 2026")));

        QVERIFY(ui.click(QStringLiteral("Good")));
        QVERIFY(ui.typeInto(QStringLiteral("Grateful for, line 1"), QStringLiteral("My sister")));
        QVERIFY(ui.typeInto(QStringLiteral("Grateful for, line 2"), QStringLiteral("   ")));
        QVERIFY(ui.typeInto(QStringLiteral("Notes on the day"), QStringLiteral("Walked by the river.")));
        // Polls because nothing is written at the moment of typing: the entry appears in the store
        // only after the autosave runs.
        QTRY_VERIFY(!store.entry(QStringLiteral("2026-12-15")).isNull());
        // Waits for the text as well, because the record can already exist before the last typed
        // text reaches it.
        QTRY_COMPARE(store.entry(QStringLiteral("2026-12-15")).text(J::Text), QStringLiteral("Walked by the river."));
        QVERIFY(ui.waitFor(QStringLiteral("Saved")));
        const records::Record saved = store.entry(QStringLiteral("2026-12-15"));
        // The "Good" button is expected to store mood 4.
        QCOMPARE(saved.integer(J::Mood), 4);
        // The second gratitude line held only spaces and is expected to be dropped, leaving a
        // one-item list.
        QCOMPARE(saved.variant(J::Gratitude).toStringList(), QStringList { QStringLiteral("My sister") });
        // A single saved day, today, gives a streak of one.
        QVERIFY(ui.waitFor(QStringLiteral("🔥 1-day writing streak")));

        // Leave and come back: the form shows what was saved.
        ui.go(QStringLiteral("/tasks"));
        // Waiting for the form to disappear makes sure the next visit builds a new page, so the
        // field checks below read what was saved.
        QVERIFY(ui.waitUntilGone(QStringLiteral("How did you feel?")));
        ui.go(QStringLiteral("/journal"));
        QVERIFY(ui.waitFor(QStringLiteral("How did you feel?")));
        QCOMPARE(ui.fieldText(QStringLiteral("Grateful for, line 1")), QStringLiteral("My sister"));
        QCOMPARE(ui.fieldText(QStringLiteral("Notes on the day")), QStringLiteral("Walked by the river."));

        // Choosing the chosen mood again clears it.
        QVERIFY(ui.click(QStringLiteral("Good")));
        // Clicking the mood that is already selected does not keep 4: the stored Mood becomes an
        // empty value.
        QTRY_VERIFY(store.entry(QStringLiteral("2026-12-15")).at(J::Mood).isEmptyValue());
    }

    // Moves between days with the calendar and the day buttons and checks the route each time. It
    // checks that viewing days writes nothing, and that impossible or future dates fall back to
    // today.
    void yesterdayFromTheCalendar()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        JournalStore &store = ui.context().journalStore();
        ui.go(QStringLiteral("/journal"));
        QVERIFY(ui.waitFor(QStringLiteral("How did you feel?")));
        QVERIFY(ui.click(QStringLiteral("Monday 14 December 2026")));
        // A past day gets a path ending in its ISO date, while today's page uses the bare /journal
        // path, as the later checks show.
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/journal/2026-12-14"));
        QVERIFY(ui.waitFor(QStringLiteral("Yesterday")));
        QVERIFY(ui.find(QStringLiteral("Jump to today")));
        QVERIFY(ui.find(QStringLiteral("14 December 2026")));
        // Opening a day and leaving it writes nothing.
        QVERIFY(ui.click(QStringLiteral("Previous day")));
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/journal/2026-12-13"));
        // 13 December 2026 is a Sunday, one day before Monday the 14th.
        QVERIFY(ui.waitFor(QStringLiteral("Sunday")));
        // Sunday ends a Monday week.
        QVERIFY(ui.find(QStringLiteral("It's the end of the week. Take a few minutes to look back.")));
        QVERIFY(ui.click(QStringLiteral("Jump to today")));
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/journal"));
        // Three days were opened without typing, so the store must still be empty.
        QVERIFY(store.entries().isEmpty());

        // A day that does not exist, and one after today, show today.
        for (const char *path : { "/journal/2026-02-30", "/journal/2026-12-16" }) {
            ui.go(QLatin1String(path));
            QVERIFY(ui.waitFor(QStringLiteral("Today")));
            QVERIFY(ui.find(QStringLiteral("15 December 2026")));
        }
    }

    // Deletes a saved entry through the confirmation dialog and restores it with the toast's Undo.
    // It checks the store, the form and the empty-state text at each step.
    void deleteAndUndo()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1400); // the whole form in view
        JournalStore &store = ui.context().journalStore();
        // The arguments are the date key, mood 5, the gratitude list and the notes text. The last
        // argument, a weekly-review map in the screenshots slot, is empty here.
        const records::Record entry = store.saveEntry(QStringLiteral("2026-12-15"), 5, { QStringLiteral("Snow") },
                                                      QStringLiteral("First snow of the year"), {});
        ui.go(QStringLiteral("/journal"));
        QVERIFY(ui.waitFor(QStringLiteral("First snow of the year")));
        QVERIFY(ui.click(QStringLiteral("Delete this entry")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete this journal entry?")));
        // The dialog writes the date as day-month-year, not in the ISO form used for the key.
        QVERIFY(ui.find(QStringLiteral("Your entry for 15-12-2026 will be deleted. You can undo this right after.")));
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Journal entry deleted")), QStringLiteral("Journal entry deleted"));
        // The store is checked without polling, so the deletion is expected to have happened once
        // the toast is seen. The form clears later, which is why the next check polls.
        QVERIFY(store.entry(QStringLiteral("2026-12-15")).isNull());
        QTRY_COMPARE(ui.fieldText(QStringLiteral("Notes on the day")), QString());
        QVERIFY(ui.find(QStringLiteral("No entries yet. Start with today.")));
        // Undo is clicked only after the confirmation dialog has closed.
        QVERIFY(ui.waitUntilGone(QStringLiteral("Delete this journal entry?")));
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Journal entry restored")), QStringLiteral("Journal entry restored"));
        // The restored record must compare equal to the one saveEntry returned, not merely have
        // the same text.
        QCOMPARE(store.entry(QStringLiteral("2026-12-15")), entry);
        QTRY_COMPARE(ui.fieldText(QStringLiteral("Notes on the day")), QStringLiteral("First snow of the year"));
    }

    // The rows supply the dark and width columns fetched in screenshots().
    void screenshots_data()
    {
        UiHarness::addScreenshotRows();
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Tall enough for the whole page, weekly review and side panel included.
        ui.resize(width, width > 700 ? 1500 : 2300);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        JournalStore &store = ui.context().journalStore();
        // The review map, which includes one empty field, is attached only to today's entry in the
        // saveEntry call below.
        const QVariantMap review { { "wins", "Finished the garden shed" },
                                   { "challenges", "Too many late evenings" },
                                   { "lessons", "" },
                                   { "focus", "Sleep before eleven" } };
        const QStringList texts { "A quiet morning with coffee and the paper.", "", "Long walk in the dunes.",
                                  "Dinner with old friends, laughed a lot and stayed far too late talking about everything.",
                                  "", "Rainy. Read most of the afternoon.", "" };
        // Fills 3 to 14 December. Mood is empty when i is a multiple of 6 (i = 6 and 12);
        // otherwise it is 1 + (3i mod 5), so i = 1 gives 4, i = 2 gives 2 and i = 5 gives 1. Odd
        // days get "Warm socks" and even days an empty gratitude string. The notes cycle through
        // the seven texts, so i = 7 reuses texts[0].
        for (int i = 1; i <= 12; ++i) {
            // Counts back from 15 December: i = 1 gives 2026-12-14 and i = 12 gives 2026-12-03.
            const QString date = QDate(2026, 12, 15).addDays(-i).toString(Qt::ISODate);
            store.saveEntry(date, i % 6 == 0 ? QVariant() : QVariant(1 + (i * 3) % 5),
                            { i % 2 ? QStringLiteral("Warm socks") : QString() }, texts.at(i % texts.size()), {});
        }
        store.saveEntry(QStringLiteral("2026-12-15"), 4, { "My sister", "A sunny lunch break" },
                        QStringLiteral("Good focus today. Finished the report and went for a run."), review);
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/journal"));
        QVERIFY(ui.waitFor(QStringLiteral("Weekly review")));
        ui.dismissToasts();
        // A 150 ms pause runs before each capture, here after the toasts are dismissed.
        QTest::qWait(150);
        QVERIFY(!ui.screenshot(QStringLiteral("journal-") + suffix).isEmpty());
        // 12 December is i = 3: mood 1 + 9 % 5 = 5, "Warm socks", and texts[3], the long dinner
        // note.
        ui.go(QStringLiteral("/journal/2026-12-12"));
        QVERIFY(ui.waitFor(QStringLiteral("Saturday")));
        QTest::qWait(150);
        QVERIFY(!ui.screenshot(QStringLiteral("journal-past-") + suffix).isEmpty());
    }
};

QTEST_MAIN(JournalScreensTest)
#include "tst_JournalScreens.moc"
