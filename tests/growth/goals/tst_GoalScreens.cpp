// Dreams & Goals in the real application, offscreen, driven like a user: a
// goal linking two tasks and a habit whose ring moves when a task is done,
// a key result typed with a thousands point, a milestone, a check-in whose
// next step lands in the Inbox; a dream with a cover turned into a goal and
// achieved with photos; a letter sealed without its text on screen;
// screenshots light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "DreamsController.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GoalsModule.h"
#include "DialogController.h"
#include "GrowthSchemas.h"
#include "HabitStore.h"
#include "Router.h"
#include "TaskStore.h"
#include "Theme.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::goals;
using records::Record;
namespace G = quillor::growth::GoalField;
namespace K = quillor::growth::KeyResultField;

namespace {

// Writes a solid-colour PNG of the given size into the temporary directory and returns its path,
// so tests can hand real files to the picture import; the default 1600×900 is used for the
// achievement photos.
QString writeImage(const QTemporaryDir &dir, const QString &name, QColor colour, QSize size = QSize(1600, 900))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// The ring of the goal's page says its percentage to screen readers.
bool ringShows(UiHarness &ui, int percent)
{
    // waitFor gives back the item carrying that text, or null when none appears, so this is true
    // once the ring's accessible text reads for example "33% done".
    return ui.waitFor(QStringLiteral("%1% done").arg(percent)) != nullptr;
}

// A closed dialog keeps taking the pointer until its closing fade ends.
bool settled(UiHarness &ui)
{
    // Polls every 20 ms for at most 3000 ms while any popup is still open.
    for (int waited = 0; waited < 3000 && !ui.openPopups().isEmpty(); waited += 20)
        QTest::qWait(20);
    // The extra 150 ms covers the closing fade after the popup list is already empty, so the next
    // click reaches the page and not the fading dialog.
    QTest::qWait(150);
    return ui.openPopups().isEmpty();
}

} // namespace

// Each test slot builds its own UiHarness on a new vault, so no goals, tasks or habits carry over
// from one slot to the next.
class GoalScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goalFromLinksToCheckin()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 2400);
        tasks::TaskStore &tasks = ui.context().taskStore();
        GoalStore &goals = ui.context().goalStore();
        // The record of the first task is kept so the test can complete it later and watch the
        // goal's ring react.
        const Record shoes = tasks.createTask({ { "title", "Buy running shoes" } });
        tasks.createTask({ { "title", "Plan the route" } });
        ui.context().habitStore().createHabit(QStringLiteral("Run"), QStringLiteral("🏃"), QStringLiteral("#30D158"), { { "type", "daily" } });

        ui.go(QStringLiteral("/goals"));
        QVERIFY(ui.waitFor(QStringLiteral("What do you want to achieve?")));
        QVERIFY(ui.click(QStringLiteral("New goal")));
        QVERIFY(ui.waitFor(QStringLiteral("Link tasks (steps to finish) and habits (things to keep doing). Progress is worked out for you.")));
        QVERIFY(ui.typeInto(QStringLiteral("Goal"), QStringLiteral("Run a half marathon")));
        // Clicking a task's title in the new-goal dialog links it; after two clicks the dialog's
        // counter reads "2 linked".
        QVERIFY(ui.click(QStringLiteral("Buy running shoes")));
        QVERIFY(ui.click(QStringLiteral("Plan the route")));
        QVERIFY(ui.find(QStringLiteral("2 linked")));
        // The habit is offered by its emoji and name together, so the label to click is "🏃 Run".
        QVERIFY(ui.click(QStringLiteral("🏃 Run")));
        QVERIFY(ui.click(QStringLiteral("Add goal")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Goal “Run a half marathon” added")),
                 QStringLiteral("Goal “Run a half marathon” added"));
        // The dialog must have stored exactly one goal with both tasks and the one habit linked,
        // before the page opens.
        QCOMPARE(goals.goals().size(), 1);
        const QString goalId = goals.goals().first().id();
        QCOMPARE(goals.goals().first().list(G::TaskIds).size(), 2);
        QCOMPARE(goals.goals().first().list(G::HabitIds).size(), 1);
        // Adding the goal navigates to its own page; QTRY_COMPARE retries because the route
        // changes after the toast.
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/goals/") + goalId);
        QVERIFY(ui.waitFor(QStringLiteral("How it's going")));
        // Nothing is done yet: two open tasks and a habit without check-ins give 0%.
        QVERIFY(ringShows(ui, 0));

        // Finishing a task moves the ring: one of three items.
        tasks.toggleComplete(shoes.id());
        // Completing the task through the store, not the UI, must still reach the page: one done
        // item of three (two tasks, one habit) is 33.3%, shown as 33.
        QVERIFY(ringShows(ui, 33));

        // A key result typed the way people write money.
        QVERIFY(settled(ui));
        QVERIFY(ui.click(QStringLiteral("Add key result")));
        QVERIFY(ui.waitFor(QStringLiteral("New key result")));
        QVERIFY(ui.typeInto(QStringLiteral("Key result"), QStringLiteral("Save for the trip")));
        // "2.500" and "5.000" are typed with a dot as thousands separator; the asserts below show
        // they are read as 2500 and 5000, not 2.5 and 5.
        QVERIFY(ui.typeInto(QStringLiteral("Now"), QStringLiteral("2.500")));
        QVERIFY(ui.typeInto(QStringLiteral("Target"), QStringLiteral("5.000")));
        QVERIFY(ui.typeInto(QStringLiteral("Unit"), QStringLiteral("€")));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Key result added")), QStringLiteral("Key result added"));
        const Record kr = goals.find(GoalStore::Goals, goalId).list(G::KeyResults).first().toRecord();
        QCOMPARE(kr.number(K::Target), 5000.0);
        QCOMPARE(kr.number(K::Current), 2500.0);
        // The card shows plain numbers with the unit after the target; with the key result at
        // half, the ring's 37.5% is shown rounded to 38.
        QVERIFY(ui.waitFor(QStringLiteral("2500 / 5000 €")));
        // (1 done task + 0 + 0 habit + 0.5) / 4
        QVERIFY(ringShows(ui, 38));

        QVERIFY(settled(ui));
        QVERIFY(ui.click(QStringLiteral("Add milestone")));
        QVERIFY(ui.waitFor(QStringLiteral("New milestone")));
        QVERIFY(ui.typeInto(QStringLiteral("Milestone"), QStringLiteral("First 10 km run")));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Milestone added")), QStringLiteral("Milestone added"));
        // The milestone counter reads reached over total, so a fresh milestone gives 0/1.
        QVERIFY(ui.waitFor(QStringLiteral("0/1")));
        QVERIFY(settled(ui));
        // Clicking the milestone's title marks it reached, which the toast confirms.
        QVERIFY(ui.click(QStringLiteral("First 10 km run")));
        QCOMPARE(ui.toastSaid(QStringLiteral("🎉 Milestone “First 10 km run” reached")),
                 QStringLiteral("🎉 Milestone “First 10 km run” reached"));

        // The weekly check-in with a next step that becomes an Inbox task.
        QVERIFY(settled(ui));
        QVERIFY(ui.click(QStringLiteral("Check in")));
        QVERIFY(ui.waitFor(QStringLiteral("Check-in: Run a half marathon")));
        // The check-in form is labelled with the key result's title and unit and is prefilled with
        // its current value, 2500.
        QCOMPARE(ui.fieldText(QStringLiteral("Save for the trip (€)")), QStringLiteral("2500"));
        QVERIFY(ui.typeInto(QStringLiteral("The one next step"), QStringLiteral("Book a physio")));
        QVERIFY(ui.typeInto(QStringLiteral("What went well?"), QStringLiteral("Three runs")));
        QVERIFY(ui.click(QStringLiteral("Save check-in")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Check-in saved and next step added as a task")),
                 QStringLiteral("Check-in saved and next step added as a task"));
        QCOMPARE(goals.checkins().size(), 1);
        const Record checkin = goals.checkins().first();
        // The check-in stores the id of the task it created from the next step, which is how the
        // task is found here.
        const Record next = tasks.findTask(checkin.text(growth::CheckinField::NextTaskId));
        QVERIFY(next);
        QCOMPARE(next.text(tasks::Title), QStringLiteral("Book a physio"));
        QVERIFY(next.at(tasks::ListId).isEmptyValue()); // the Inbox
        QCOMPARE(next.text(tasks::Notes), QStringLiteral("Next step for the goal “Run a half marathon”"));
        // The new task is also linked to the goal, so the goal now has three tasks; that is why
        // the check-in's 2.5 of 6 is 41.7%, stored rounded as 42.
        QVERIFY(goals.find(GoalStore::Goals, goalId).variant(G::TaskIds).toStringList().contains(next.id()));
        // Counted open: done task, two open tasks, habit 0, key result 0.5, milestone 1 → 2.5 / 6.
        QCOMPARE(checkin.number(growth::CheckinField::Progress), 42.0);
        QVERIFY(ui.waitFor(QStringLiteral("Book a physio")));

        // Undo of "Make active again" puts the achievement back on its day.
        QVERIFY(settled(ui));
        // Marking the goal achieved stamps AchievedAt, kept here to compare after the undo.
        QVERIFY(ui.click(QStringLiteral("Mark as achieved")));
        QCOMPARE(ui.toastSaid(QStringLiteral("🎉 “Run a half marathon” achieved!")),
                 QStringLiteral("🎉 “Run a half marathon” achieved!"));
        const QVariant achievedAt = goals.find(GoalStore::Goals, goalId).variant(G::AchievedAt);
        // Two days pass so that stamping the current time again would give a different AchievedAt
        // than the saved one.
        ui.clock().advanceMs(2 * 86400 * 1000LL);
        // The achievement toast is cleared first, so the only toast with "Undo" is the one from
        // "Make active again".
        ui.dismissToasts();
        QVERIFY(ui.click(QStringLiteral("Goal options")));
        QVERIFY(ui.click(QStringLiteral("Make active again")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Goal is active again")), QStringLiteral("Goal is active again"));
        // Undo must bring back both the achieved status and the original timestamp from two days
        // earlier, not a new one.
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QTRY_COMPARE(goals.find(GoalStore::Goals, goalId).text(G::Status), QStringLiteral("achieved"));
        QCOMPARE(goals.find(GoalStore::Goals, goalId).variant(G::AchievedAt), achievedAt);
    }

    // Covers the dream flow: a cover image, a cost typed with a thousands point, turning the dream
    // into a goal, then achieving it with a capped set of photos.
    void dreamToGoalAndAchieved()
    {
        // Declared first so the image files outlive the harness; pictures are read asynchronously
        // after addPictures returns.
        QTemporaryDir pictures;
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1600);
        GoalStore &store = ui.context().goalStore();
        DreamsController &dreams = ui.context().goalsModule().dreams();
        ui.go(QStringLiteral("/goals/dreams"));
        QVERIFY(ui.waitFor(QStringLiteral("What would you love to do one day?")));
        QVERIFY(ui.click(QStringLiteral("New dream")));
        QVERIFY(ui.waitFor(QStringLiteral("Add a cover image")));
        QVERIFY(ui.typeInto(QStringLiteral("Dream"), QStringLiteral("Walk the Camino")));
        QVERIFY(ui.typeInto(QStringLiteral("Target year (optional)"), QStringLiteral("2030")));
        // "€ 2.500" becomes 250000 cents: the dot is a thousands separator, so 2500 euros times
        // 100.
        QVERIFY(ui.typeInto(QStringLiteral("Estimated cost (optional)"), QStringLiteral("€ 2.500")));
        // The file dialog hands over a large picture; it is made small off the GUI thread.
        dreams.addPictures({ QUrl::fromLocalFile(writeImage(pictures, "cover.png", QColor("#40C8E0"), QSize(3000, 2000))) }, 1);
        // The remove button appears only once the cover has been loaded and shrunk, so this also
        // waits for the background work.
        QVERIFY(ui.waitFor(QStringLiteral("Remove cover image")));
        QVERIFY(ui.click(QStringLiteral("Add dream")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Dream “Walk the Camino” added")), QStringLiteral("Dream “Walk the Camino” added"));
        QCOMPARE(store.dreams().size(), 1);
        const Record dream = store.dreams().first();
        QCOMPARE(dream.integer(growth::DreamField::CostCents), 250000);
        QImage cover;
        // The cover is stored as a data URL; the text after the first comma is base64 image data,
        // decoded here to check its size.
        QVERIFY(cover.loadFromData(QByteArray::fromBase64(dream.text(growth::DreamField::Cover).section(u',', 1).toLatin1())));
        // A 3000×2000 picture is scaled so its long side is 1000; 2000 × 1000 / 3000 is 666.7, and
        // the test expects 666.
        QCOMPARE(cover.size(), QSize(1000, 666));

        QVERIFY(settled(ui));
        // Dream cards are named by title and status, so the same card reads "Dreaming" here and
        // "Planning" after it becomes a goal.
        QVERIFY(ui.click(QStringLiteral("Walk the Camino, Dreaming")));
        QVERIFY(ui.waitFor(QStringLiteral("Turn into goal")));
        // The expected text is built with the app's own currency formatting, so the check does not
        // depend on the locale's symbol or separators.
        const QString cost = QStringLiteral("Estimated cost: ") + ui.context().formats().currencyCents(250000);
        // When the text is missing, the first twenty visible texts are logged before the verify
        // below fails, to show what was rendered instead.
        if (!ui.find(cost))
            qWarning() << cost << ui.visibleTexts().mid(0, 20);
        QVERIFY(ui.find(cost));
        QVERIFY(ui.click(QStringLiteral("Turn into goal")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Goal “Walk the Camino” created from your dream")),
                 QStringLiteral("Goal “Walk the Camino” created from your dream"));
        QCOMPARE(store.goals().size(), 1);
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/goals/") + store.goals().first().id());
        QVERIFY(ui.waitFor(QStringLiteral("How it's going")));
        // A target year with no day becomes a deadline on the last day of that year.
        QCOMPARE(store.goals().first().text(G::Deadline), QStringLiteral("2030-12-31"));
        // Turning the dream into a goal moves the dream from dreaming to planning.
        QCOMPARE(store.find(GoalStore::Dreams, dream.id()).text(growth::DreamField::Status), QStringLiteral("planning"));

        // Back on the dreams list the card now carries the new status in its name.
        ui.go(QStringLiteral("/goals/dreams"));
        QVERIFY(settled(ui));
        QVERIFY(ui.click(QStringLiteral("Walk the Camino, Planning")));
        QVERIFY(ui.click(QStringLiteral("Mark achieved")));
        QVERIFY(ui.waitFor(QStringLiteral("You did it!")));
        QVERIFY(ui.typeInto(QStringLiteral("Reflection"), QStringLiteral("Slow and wonderful")));
        QList<QUrl> photos;
        for (int i = 0; i < 8; ++i)
            photos.append(QUrl::fromLocalFile(writeImage(pictures, QStringLiteral("p%1.png").arg(i), QColor::fromHsv(i * 40, 200, 200))));
        // Four photos first, then three more: with the cap at 6 only six are kept, so the seventh
        // is dropped rather than refused as a batch.
        dreams.addPictures(photos.mid(0, 4), 6);
        QTRY_COMPARE(dreams.draftPictures().size(), 4);
        dreams.addPictures(photos.mid(4, 3), 6);
        // busy stays true while pictures are shrunk; the count is only final once it drops.
        QTRY_VERIFY(!dreams.busy());
        QCOMPARE(dreams.draftPictures().size(), 6);
        // Photos are numbered from 1 in their remove buttons, so "Remove photo 6" is the last one
        // kept.
        QVERIFY(ui.find(QStringLiteral("Remove photo 6")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("🎉 “Walk the Camino” achieved!")), QStringLiteral("🎉 “Walk the Camino” achieved!"));
        const Record achieved = store.find(GoalStore::Dreams, dream.id());
        QCOMPARE(achieved.list(growth::DreamField::Photos).size(), 6);
        // AchievedOn is the day of the harness clock, stored as a plain date.
        QCOMPARE(achieved.text(growth::DreamField::AchievedOn), QStringLiteral("2026-12-15"));

        ui.go(QStringLiteral("/goals/achievements"));
        // The achievements page groups by year with a count, and its totals line counts dreams,
        // goals and milestones apart.
        QVERIFY(ui.waitFor(QStringLiteral("2026 · 1")));
        QVERIFY(ui.find(QStringLiteral("1 dreams · 0 goals · 0 milestones")));
        QVERIFY(ui.find(QStringLiteral("Slow and wonderful")));
    }

    // A sealed letter must show its opening date and countdown but never its text.
    void letterSealed()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        GoalStore &store = ui.context().goalStore();
        ui.go(QStringLiteral("/goals/letters"));
        QVERIFY(ui.waitFor(QStringLiteral("No letters yet")));
        QVERIFY(ui.click(QStringLiteral("Write a letter")));
        QVERIFY(ui.waitFor(QStringLiteral("Write to your future self")));
        // The new letter's title is prefilled with the year one ahead of the clock's.
        QCOMPARE(ui.fieldText(QStringLiteral("Title")), QStringLiteral("Dear me in 2027"));
        QVERIFY(ui.click(QStringLiteral("Seal letter")));
        // Sealing with an empty letter is refused with a message and nothing stored.
        QVERIFY(ui.waitFor(QStringLiteral("Write something first.")));
        QVERIFY(ui.typeInto(QStringLiteral("Letter"), QStringLiteral("I hope the garden grew.")));
        QVERIFY(ui.click(QStringLiteral("Seal letter")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Letter sealed")), QStringLiteral("Letter sealed"));
        QCOMPARE(store.letters().size(), 1);
        // The letter is sealed for a year: 15-12-2026 to 15-12-2027 is 365 days, since 2027 is not
        // a leap year.
        QVERIFY(ui.waitFor(QStringLiteral("Sealed until 15-12-2027 · 365 days to go")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Write to your future self")));
        // No "Open" action is offered while the opening date is still ahead.
        QVERIFY(!ui.find(QStringLiteral("Open")));
        // None of the visible texts may contain a word from the letter's body.
        QVERIFY(!ui.visibleTexts().join(u'\n').contains(QStringLiteral("garden")));
    }

    // The rows, light or dark and a width, come from UiHarness so every screen test shoots the
    // same set.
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
        // Narrow windows get a taller height, as in the slot's check that only widths above 700
        // count as wide.
        ui.resize(width, width > 700 ? 1800 : 2600);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        GoalStore &store = ui.context().goalStore();
        tasks::TaskStore &tasks = ui.context().taskStore();
        const Record a = tasks.createTask({ { "title", "Buy running shoes" } });
        const Record b = tasks.createTask({ { "title", "Sign up for the race" } });
        tasks.toggleComplete(a.id());
        // The goal is seeded straight through the store with one done and one open task, a WOOP
        // obstacle and plan, a key result and a milestone, so every section of the goal page has
        // content.
        const Record goal = store.createGoal({
            { "title", "Run a half marathon" },
            { "description", "To feel strong at forty." },
            { "areaId", "area-health" },
            { "taskIds", QStringList { a.id(), b.id() } },
            { "timeframe", "custom" },
            { "startDate", "2026-10-01" },
            { "deadline", "2027-04-30" },
            { "woop", QVariantMap { { "obstacle", "I feel too tired after work" }, { "plan", "run before breakfast" } } },
            { "keyResults", QVariantList { QVariantMap { { "id", "k1" }, { "title", "Longest run" }, { "unit", "km" },
                                                         { "start", 5 }, { "target", 21 }, { "current", 12.5 } } } },
            { "milestones", QVariantList { QVariantMap { { "id", "m1" }, { "title", "First 10 km" }, { "date", "2026-11-20" } } } },
        });
        // A second goal marked at risk gives the list a different health state to show.
        store.createGoal({ { "title", "Read 20 books" }, { "health", "atRisk" }, { "deadline", "2026-12-31" } });
        // Two check-ins a week apart give the goal page a history with rising confidence and
        // progress.
        store.saveCheckin(goal.id(), { { "date", "2026-11-29" }, { "confidence", 6 }, { "progress", 20 }, { "wentWell", "Two runs" } });
        store.saveCheckin(goal.id(), { { "date", "2026-12-06" }, { "confidence", 8 }, { "progress", 35 }, { "blocker", "Cold mornings" } });
        for (const char *title : { "Walk the Camino", "See the northern lights", "Learn to sail" })
            store.saveDream({}, { { "title", title }, { "targetYear", 2029 } });
        const Record tokyo = store.saveDream({}, { { "title", "Visit Tokyo" }, { "areaId", "area-fun-adventure" } });
        // An achieved dream with a reflection and no photos fills the achievements page, which the
        // last shot waits for.
        store.markDreamAchieved(tokyo.id(), "2026-05-02", "Better than I imagined.", {});
        // One letter opens a year ahead and stays sealed; the other's date is already past, so the
        // letters page shows "Ready to open".
        store.writeLetter("Dear me in 2027", "Hello", "2027-12-15", goal.id());
        store.writeLetter("After the race", "Well done", "2026-12-10", {});
        // Reaching the milestone puts it on the achievements page next to the dream.
        store.toggleMilestone(goal.id(), "m1");

        // Shots are named by theme and width, as in "goals-dark-wide", so rows do not overwrite
        // each other.
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        // Each shot navigates, waits for a text that proves the page has data, clears toasts so
        // they are not captured and gives rendering 200 ms before taking the picture.
        const auto shoot = [&](const QString &path, const QString &waitText, const QString &name) {
            ui.go(path);
            QVERIFY(ui.waitFor(waitText));
            ui.dismissToasts();
            QTest::qWait(200);
            QVERIFY(!ui.screenshot(name + QLatin1Char('-') + suffix).isEmpty());
        };
        shoot(QStringLiteral("/goals"), QStringLiteral("Run a half marathon"), QStringLiteral("goals"));
        shoot(QStringLiteral("/goals/") + goal.id(), QStringLiteral("How it's going"), QStringLiteral("goal"));
        shoot(QStringLiteral("/goals/dreams"), QStringLiteral("Walk the Camino"), QStringLiteral("dreams"));
        shoot(QStringLiteral("/goals/letters"), QStringLiteral("Ready to open"), QStringLiteral("letters"));
        shoot(QStringLiteral("/goals/achievements"), QStringLiteral("Visit Tokyo"), QStringLiteral("achievements"));
    }
};

// QTEST_MAIN gives the test a full application object, which the windows of UiHarness need.
QTEST_MAIN(GoalScreensTest)
#include "tst_GoalScreens.moc"
