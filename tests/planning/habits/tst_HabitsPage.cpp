// The habits page and the habit editor without QML: card lines and figures,
// the heading, the toggle, archive and delete toasts with their undo, the
// calendar grid, reordering, and the editor's messages, hint and saving.

#include "HabitEditorController.h"
#include "HabitsPage.h"
#include "HabitsTestSupport.h"
#include "HabitRules.h"

#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::habits;
using namespace quillor::habits::testing;

namespace {

// The page and the editor work on the fixture's own store, so changes made through either one show
// up in the other.
struct PageFixture : Fixture {
    Toasts toasts;
    HabitsPage page { store, formats, toasts };
    HabitEditorController editor { store, toasts };

    // Searches only the active cards and returns an invalid QVariant when no card has that name.
    QVariant card(const QString &name, int role) const
    {
        HabitCards &cards = page.activeCards();
        for (int row = 0; row < cards.count(); ++row) {
            if (cards.at(row).name == name)
                return cards.data(cards.index(row), role);
        }
        return {};
    }
    QStringList activeNames() const
    {
        QStringList names;
        for (int row = 0; row < page.activeCards().count(); ++row)
            names << page.activeCards().at(row).name;
        return names;
    }
};

const QVariantMap Weekly3 { { "type", "perWeek" }, { "times", 3 } };
const QVariantMap MonWedFri { { "type", "weekdays" }, { "days", QVariantList { 1, 3, 5 } } };

} // namespace

class HabitsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The subtitle counts only the habits due today. On Tuesday the 15th these are Water and Swim,
    // while Gym (Mon/Wed/Fri) is left out, giving "0 of 2".
    void cardsAndHeading()
    {
        PageFixture f;
        QCOMPARE(f.page.state(), QStringLiteral("ready"));
        QCOMPARE(f.page.emptyTitle(), QStringLiteral("Build a habit"));
        QCOMPARE(f.page.subtitle(), QString());
        const QString water = f.add(QStringLiteral("Water")).id();
        const QString swim = f.add(QStringLiteral("Swim"), Weekly3).id();
        f.add(QStringLiteral("Gym"), MonWedFri);
        QCOMPARE(f.page.subtitle(), QStringLiteral("0 of 2 done today"));
        QCOMPARE(f.card("Gym", HabitCards::ScheduleLineRole).toString(), QStringLiteral("Mon, Wed, Fri · not today"));
        QCOMPARE(f.card("Swim", HabitCards::ScheduleLineRole).toString(), QStringLiteral("3 times a week · 0/3 this week"));

        f.store.toggleDay(swim, QDate(2026, 12, 14));
        f.store.toggleDay(swim, QDate(2026, 12, 15));
        // The 16th is after the fixed today, yet it still counts toward this week, giving 3/3.
        f.store.toggleDay(swim, QDate(2026, 12, 16));
        QCOMPARE(f.card("Swim", HabitCards::ScheduleLineRole).toString(),
                 QStringLiteral("3 times a week · 3/3 this week"));
        f.store.toggleDay(water, QDate(2026, 12, 14));
        f.store.toggleDay(water, QDate(2026, 12, 15));
        QCOMPARE(f.card("Water", HabitCards::DoneTodayRole).toBool(), true);
        // Water is done on the 14th and the 15th, so its streak is 2. Its unit is days, while the
        // per-week habit's unit is weeks.
        QCOMPARE(f.card("Water", HabitCards::StreakRole).toInt(), 2);
        QCOMPARE(f.card("Water", HabitCards::UnitRole).toString(), QStringLiteral("d"));
        QCOMPARE(f.card("Swim", HabitCards::UnitRole).toString(), QStringLiteral("wk"));
        // Swim is done today (the 15th) and so is Water, giving "2 of 2".
        QCOMPARE(f.page.subtitle(), QStringLiteral("2 of 2 done today"));

        // Only the Monday-to-Friday habit is left on a Saturday.
        f.store.updateHabit(water, { { "archived", true } });
        QCOMPARE(f.page.archivedCards().count(), 1);
        // Saturday the 19th is still in the week of Monday the 14th. Swim has met its target, Gym
        // has no Saturday and Water is archived, so nothing is due.
        f.clock.set(QDateTime(QDate(2026, 12, 19), QTime(9, 0), Qt::UTC));
        f.formats.refresh();
        QCOMPARE(f.card("Swim", HabitCards::ScheduleLineRole).toString(),
                 QStringLiteral("3 times a week · 3/3 this week · target reached"));
        QCOMPARE(f.page.subtitle(), QStringLiteral("Nothing scheduled today"));
    }

    // toggleDay takes a yyyy-MM-dd date and the toast shows it as dd-MM-yyyy. The streak of 2
    // comes from the 14th plus today. Toggling the same day again clears it, and an unknown id
    // gives an error toast.
    void toggleToasts()
    {
        PageFixture f;
        const QString water = f.add(QStringLiteral("Water")).id();
        f.page.toggleToday(water);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Water: done today"));
        f.page.toggleDay(water, QStringLiteral("2026-12-14"));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Water: done 14-12-2026 · 2 days streak"));
        f.page.toggleDay(water, QStringLiteral("2026-12-14"));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Water: marked not done 14-12-2026"));
        f.page.toggleToday(QStringLiteral("gone"));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("That habit no longer exists."));
        QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
    }

    void archiveAndDeleteWithUndo()
    {
        PageFixture f;
        const QString water = f.add(QStringLiteral("Water")).id();
        f.page.setArchived(water, true);
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Water archived"));
        QCOMPARE(f.page.activeCards().count(), 0);
        QCOMPARE(f.page.emptyTitle(), QStringLiteral("No active habits"));
        // Running the action of the newest toast, found by its id in the last row, undoes the
        // archive.
        f.toasts.runAction(f.toasts.data(f.toasts.index(f.toasts.rowCount() - 1), Toasts::IdRole).toInt());
        QCOMPARE(f.page.activeCards().count(), 1);

        QCOMPARE(f.page.deleteConfirmation(water).value("title").toString(), QStringLiteral("Delete “Water”?"));
        // The undo action on the delete toast restores the deleted record.
        QVERIFY(f.page.deleteHabit(water));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Water deleted"));
        QVERIFY(f.store.habits().isEmpty());
        f.toasts.runAction(f.toasts.data(f.toasts.index(f.toasts.rowCount() - 1), Toasts::IdRole).toInt());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Habit restored"));
        QCOMPARE(f.store.findHabit(water).text(Name), QStringLiteral("Water"));
    }

    void reorderMovesActiveCards()
    {
        PageFixture f;
        f.add(QStringLiteral("A"));
        f.add(QStringLiteral("B"));
        f.add(QStringLiteral("C"));
        // Moves the row at 2 to position 0.
        f.page.reorder(2, 0);
        QCOMPARE(f.activeNames(), QStringList({ "C", "A", "B" }));
        // A target past the last row leaves the order unchanged.
        f.page.reorder(0, 5);
        QCOMPARE(f.activeNames(), QStringList({ "C", "A", "B" }));
    }

    // gridColumns gives width divided by cell size, held between 4 and 26. For example, 100/20
    // gives 5, 40/20 gives 2 which rises to 4, and 2000/20 gives 100 which is capped at 26.
    void calendarGrid()
    {
        PageFixture f;
        QCOMPARE(HabitsPage::gridColumns(100, 20), 5);
        QCOMPARE(HabitsPage::gridColumns(40, 20), 4);
        QCOMPARE(HabitsPage::gridColumns(2000, 20), 26);
        // Created on the 15th (the fixed clock), done on the 13th before it.
        const QString gym = f.add(QStringLiteral("Gym"), MonWedFri).id();
        f.store.toggleDay(gym, QDate(2026, 12, 13));
        // Five columns are five weeks, ending with the week of today. Each column holds seven
        // cells, from Monday at row 0 to Sunday at row 6. Only the scheduled weekdays get a row
        // label.
        const QVariantMap grid = f.page.grid(gym, 5);
        const QVariantList columns = grid.value("columns").toList();
        QCOMPARE(columns.size(), 5);
        QCOMPARE(grid.value("rowLabels").toList(),
                 (QVariantList { "Mon", "", "Wed", "", "Fri", "", "" }));
        // Weeks from Monday 16 November to the week of today (14 December).
        const QVariantList last = columns.last().toMap().value("cells").toList();
        QCOMPARE(last.first().toMap().value("date").toString(), QStringLiteral("2026-12-14"));
        QCOMPARE(columns.first().toMap().value("cells").toList().first().toMap().value("date").toString(),
                 QStringLiteral("2026-11-16"));
        QCOMPARE(columns.first().toMap().value("label").toString(), QString());
        // A label stands over the first column of each month, never the grid's first.
        QCOMPARE(columns.at(2).toMap().value("label").toString(), QString());
        // A label goes on the first column whose Monday falls in a new month. The column for 30
        // November holds 1 December but starts in November, so the "Dec" label waits for the
        // column for 7 December.
        QCOMPARE(columns.at(3).toMap().value("label").toString(), QStringLiteral("Dec"));
        const auto cell = [&](int column, int row) {
            return columns.at(column).toMap().value("cells").toList().at(row).toMap();
        };
        // Today (Tuesday) is not a Mon/Wed/Fri day.
        QCOMPARE(cell(4, 1).value("state").toString(), QStringLiteral("notScheduled"));
        QCOMPARE(cell(4, 1).value("today").toBool(), true);
        QCOMPARE(cell(4, 2).value("state").toString(), QStringLiteral("upcoming"));
        QCOMPARE(cell(4, 2).value("clickable").toBool(), false);
        // Sunday the 13th is not a scheduled day, but it shows as done because it was completed.
        QCOMPARE(cell(3, 6).value("state").toString(), QStringLiteral("done"));
        QCOMPARE(cell(3, 6).value("label").toString(), QStringLiteral("13-12-2026: done. Click to change."));
        // Monday the 7th is before the creation date (the 15th), so it shows as "before" yet stays
        // clickable.
        QCOMPARE(cell(3, 0).value("state").toString(), QStringLiteral("before"));
        QCOMPARE(cell(3, 0).value("label").toString(), QStringLiteral("07-12-2026: not done. Click to change."));
        QCOMPARE(cell(3, 1).value("label").toString(), QStringLiteral("08-12-2026: not scheduled. Click to change."));
    }

    // Save reports its errors by field name. The form keeps its values while the schedule type
    // changes.
    void editorMessagesHintAndSave()
    {
        PageFixture f;
        f.add(QStringLiteral("First"));
        f.editor.startNew();
        QCOMPARE(f.editor.dialogTitle(), QStringLiteral("New habit"));
        QCOMPARE(f.editor.submitText(), QStringLiteral("Add habit"));
        QCOMPARE(f.editor.form().value("color").toString(), QStringLiteral("#FF9F0A")); // (1 + 1) modulo 8
        QCOMPARE(f.editor.scheduleHint(),
                 QStringLiteral("Every day. Your streak counts the scheduled days in a row you do it."));
        QVERIFY(!f.editor.save());
        QCOMPARE(f.editor.errors().value("name").toString(), QStringLiteral("Give the habit a name."));

        f.editor.set("name", QStringLiteral("Swim"));
        f.editor.set("type", QStringLiteral("weekdays"));
        QCOMPARE(f.editor.scheduleHint().left(9), QStringLiteral("Weekdays."));
        // Switching to weekdays starts with Monday to Friday selected, so toggling 1 to 5 leaves
        // no day, and save refuses.
        for (int day = 1; day <= 5; ++day)
            f.editor.toggleWeekday(day);
        QVERIFY(!f.editor.save());
        QCOMPARE(f.editor.errors().value("days").toString(), QStringLiteral("Pick at least one day."));
        f.editor.set("type", QStringLiteral("perWeek"));
        // The times per week are held between 1 and 7, whatever the step.
        f.editor.stepTimes(-5);
        QCOMPARE(f.editor.timesText(), QStringLiteral("1 time a week"));
        f.editor.stepTimes(+9);
        QCOMPARE(f.editor.timesText(), QStringLiteral("7 times a week"));
        QCOMPARE(f.editor.scheduleHint(),
                 QStringLiteral("7 times a week. Your streak counts weeks in which you reach the target."));
        QVERIFY(f.editor.save());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Habit “Swim” added"));

        // New habits are placed last, so the last habit is the one just added.
        const QString swim = f.store.habits().constLast().id();
        QVERIFY(f.editor.startEdit(swim));
        QCOMPARE(f.editor.dialogTitle(), QStringLiteral("Edit habit"));
        QCOMPARE(f.editor.form().value("times").toInt(), 7);
        f.editor.set("name", QString(61, QLatin1Char('x')));
        QVERIFY(!f.editor.save());
        QCOMPARE(f.editor.errors().value("name").toString(), QStringLiteral("Keep the name under 60 characters."));
        f.editor.set("name", QStringLiteral("Swim twice"));
        f.editor.set("type", QStringLiteral("weekdays"));
        // Switching an edited per-week habit to weekdays starts again from Monday to Friday, and
        // adding Saturday gives Mon to Sat.
        f.editor.toggleWeekday(6);
        QVERIFY(f.editor.save());
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Habit saved"));
        QCOMPARE(HabitRules::scheduleText(f.store.findHabit(swim), 1), QStringLiteral("Mon, Tue, Wed, Thu, Fri, Sat"));
        QVERIFY(!f.editor.startEdit(QStringLiteral("gone")));
    }
};

QTEST_GUILESS_MAIN(HabitsPageTest)
#include "tst_HabitsPage.moc"
