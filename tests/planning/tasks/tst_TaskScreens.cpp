// The task screens in the real application, offscreen, driven like a user:
// quick add on Today and Upcoming, completing a repeating task and taking
// it back, editing a monthly task, deleting a list of completed tasks, the
// N and / keys, reordering from the keyboard, and screenshots of the home,
// a list page and the editor with a custom repeat.

#include "UiHarness.h"

#include "AppContext.h"
#include "LockController.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Theme.h"
#include "Toasts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::tasks;

namespace {

// The password is typed into both fields when the vault is first created.
const QString Password = QStringLiteral("correct horse battery");
// The harness's clock: Tuesday 15 December 2026.
const QString Today = QStringLiteral("2026-12-15");

// Starts the app and waits up to 10 s for the welcome screen. It then sets the lock's iterations
// to 1000 before the vault exists and creates the vault. The && chain stops and returns false at
// the first step that fails. The last step waits up to 20 s for the task store to be ready.
bool startUnlocked(UiHarness &ui)
{
    if (!ui.start() || !ui.waitFor(QStringLiteral("Welcome to Quillor"), 10000))
        return false;
    ui.context().lock().setIterations(1000);
    return ui.typeInto(QStringLiteral("Password"), Password)
        && ui.typeInto(QStringLiteral("Confirm password"), Password)
        && ui.click(QStringLiteral("Create vault"))
        && QTest::qWaitFor([&] { return ui.context().taskStore().isReady(); }, 20000);
}

// Navigates through the router, then waits a fixed 250 ms. Callers still wait for a text before
// acting.
void go(UiHarness &ui, const QString &location)
{
    ui.context().router().navigate(location);
    QTest::qWait(250);
}

// Scans the store's tasks for the first with that exact title. It returns a null Record when none
// matches.
records::Record taskTitled(UiHarness &ui, const QString &title)
{
    for (const records::Record &task : ui.context().taskStore().tasks()) {
        if (task.text(Title) == title)
            return task;
    }
    return {};
}

// Waits up to 3 s for the last toast to equal the message. On timeout it returns the real last
// message, so QCOMPARE prints what was actually shown.
QString toastsSaid(UiHarness &ui, const QString &message)
{
    return QTest::qWaitFor([&] { return ui.context().toasts().lastMessage() == message; }, 3000)
        ? message
        : ui.context().toasts().lastMessage();
}

// Scrolls the view holding the item until the item is in sight, the way a
// user scrolls a long form before clicking into it.
QQuickItem *inSight(QQuickItem *item)
{
    // Walks up the parents to the first item that inherits QQuickFlickable and scrolls only that
    // one. A null item skips the loop and is returned as null.
    for (QQuickItem *view = item ? item->parentItem() : nullptr; view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        // The item's top-left corner in the coordinates of the flickable's content.
        const QPointF at = item->mapToItem(content, QPointF(0, 0));
        // The largest contentY that still fills the view. It is 0 when the content is shorter than
        // the view.
        const qreal most = qMax(0.0, view->property("contentHeight").toReal() - view->height());
        // Puts the item a third of the way down the view, clamped to 0..most. For example, with a
        // view 600 high, the item at 1000 and content 1400 high: the target is 800 and most is
        // 800, so contentY is 800.
        view->setProperty("contentY", qBound(0.0, at.y() - view->height() / 3, most));
        // A short wait lets the scene settle before the caller clicks.
        QTest::qWait(50);
        break;
    }
    return item;
}

// Closes every toast, so that screenshots show the screen alone.
void dismissToasts(UiHarness &ui)
{
    // Dismisses the toast at row 0 by its id until the model is empty. Each dismiss must remove a
    // row for the loop to finish.
    Toasts &toasts = ui.context().toasts();
    while (toasts.rowCount() > 0)
        toasts.dismiss(toasts.data(toasts.index(0), Toasts::IdRole).toInt());
}

// Returns true only when an item with that name exists and has active focus. A missing item counts
// as unfocused.
bool hasFocus(UiHarness &ui, const QString &name, UiHarness::Kind kind = UiHarness::Kind::Any)
{
    QQuickItem *item = ui.find(name, kind);
    return item && item->hasActiveFocus();
}

} // namespace

// Each slot starts its own UiHarness and creates a new vault, so tests share no tasks.
class TaskScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quickAddOnTodayAndUpcoming();
    void completingARepeatingTaskAndUndoingIt();
    void editingAMonthlyTask();
    void deletingAListOfCompletedTasks();
    void keyboardShortcuts();
    void reorderFromTheKeyboard();
    void screenshots_data();
    void screenshots();
};

void TaskScreensTest::quickAddOnTodayAndUpcoming()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    go(ui, QStringLiteral("/tasks/today"));
    // Before anything is added, Today shows its empty-state title.
    QVERIFY(ui.waitFor(QStringLiteral("Nothing due today")));
    QVERIFY(ui.typeInto(
        QStringLiteral("Add a task for today and press Enter"), QStringLiteral("Buy milk")));
    // Return submits quick add. The new task then appears as a button labelled with its title.
    ui.press(Qt::Key_Return);
    QVERIFY(ui.waitFor(QStringLiteral("Buy milk"), 3000, UiHarness::Kind::Button));
    QCOMPARE(toastsSaid(ui, QStringLiteral("Task added")), QStringLiteral("Task added"));
    // Quick add on Today presets the due date to the harness's Today, 2026-12-15.
    QCOMPARE(taskTitled(ui, QStringLiteral("Buy milk")).toVariantMap().value("dueDate").toString(),
        Today);
    // The field is emptied after adding, and the count line gives one task and the date as
    // dd-MM-yyyy.
    QCOMPARE(ui.fieldText(QStringLiteral("Add a task for today and press Enter")), QString());
    QVERIFY(ui.find(QStringLiteral("1 open task · 15-12-2026")));

    go(ui, QStringLiteral("/tasks/upcoming"));
    QVERIFY(ui.waitFor(QStringLiteral("Nothing coming up")));
    QVERIFY(ui.typeInto(
        QStringLiteral("Add a task and press Enter"), QStringLiteral("Book the dentist")));
    ui.press(Qt::Key_Return);
    QVERIFY(ui.waitFor(QStringLiteral("Book the dentist"), 3000, UiHarness::Kind::Button));
    // Quick add on Upcoming presets 2026-12-16, the day after Today.
    QCOMPARE(taskTitled(ui, QStringLiteral("Book the dentist"))
                 .toVariantMap()
                 .value("dueDate")
                 .toString(),
        QStringLiteral("2026-12-16"));
    // Grouped under its day.
    QVERIFY(ui.find(QStringLiteral("Tomorrow")));
    // The group header shows both "Tomorrow" and the date.
    QVERIFY(ui.find(QStringLiteral("16-12-2026")));

    // No quick add where it makes no sense.
    go(ui, QStringLiteral("/tasks/overdue"));
    QVERIFY(ui.waitFor(QStringLiteral("You're all caught up")));
    // Only inputs are searched, so the same text elsewhere on the page would not count.
    QVERIFY(!ui.find(QStringLiteral("Add a task and press Enter"), UiHarness::Kind::Input));
}

void TaskScreensTest::completingARepeatingTaskAndUndoingIt()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    // The task is made straight in the store, due Today and repeating daily with interval 1,
    // before the page opens.
    const records::Record task = ui.context().taskStore().createTask(
        { { "title", "Water the plants" }, { "dueDate", Today },
            { "recurrence", QVariantMap { { "freq", "daily" }, { "interval", 1 } } } });
    go(ui, QStringLiteral("/tasks/today"));
    // The button's name puts curly quotes around the title.
    QVERIFY(ui.click(QStringLiteral("Complete “Water the plants”")));
    // Completing creates the next occurrence, so the store holds two tasks. Today is empty again
    // because the new one is due tomorrow.
    QCOMPARE(toastsSaid(ui, QStringLiteral("Done! Next one: Tomorrow")),
        QStringLiteral("Done! Next one: Tomorrow"));
    QCOMPARE(ui.context().taskStore().tasks().size(), 2);
    QVERIFY(ui.waitFor(QStringLiteral("Nothing due today")));

    // Undo on the toast removes the created occurrence and reopens the original. That leaves one
    // task, not completed, with its complete button back.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(
        toastsSaid(ui, QStringLiteral("Marked as not done")), QStringLiteral("Marked as not done"));
    QCOMPARE(ui.context().taskStore().tasks().size(), 1);
    QVERIFY(!ui.context().taskStore().findTask(task.id()).boolean(Completed));
    QVERIFY(ui.waitFor(QStringLiteral("Complete “Water the plants”")));
}

void TaskScreensTest::editingAMonthlyTask()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    // The November occurrence of a series begun on the 31st.
    const records::Record task = ui.context().taskStore().createTask(
        { { "title", "Send the invoice" }, { "dueDate", "2026-11-30" },
            { "recurrence",
                QVariantMap { { "freq", "monthly" }, { "interval", 1 }, { "anchorDay", 31 } } } });
    go(ui, QStringLiteral("/tasks/all"));
    QVERIFY(ui.click(QStringLiteral("Send the invoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit task")));
    // The task was created due 30 November with anchorDay 31, and November has 30 days. The
    // summary names day 30.
    QVERIFY(ui.find(QStringLiteral("Every month")));
    QVERIFY(ui.find(QStringLiteral(
        "Every month on day 30. When you complete it, the next one is created automatically.")));

    // A time that does not read is refused at its field.
    QVERIFY(ui.typeInto(QStringLiteral("Time"), QStringLiteral("25:00")));
    QVERIFY(ui.click(QStringLiteral("Save")));
    QVERIFY(ui.waitFor(QStringLiteral("Use a time like 14:30.")));
    QQuickItem *time = ui.find(QStringLiteral("Time"), UiHarness::Kind::Input);
    QVERIFY(time);
    // The field's text is emptied through its property before the new value is typed.
    time->setProperty("text", QString());
    // "930" is accepted. Once focus moves on to Notes, the field reads 09:30.
    QVERIFY(ui.typeInto(QStringLiteral("Time"), QStringLiteral("930")));
    QVERIFY(ui.typeInto(QStringLiteral("Notes"), QStringLiteral("Hours from the sheet")));
    // Leaving the time field wrote it out in full.
    QCOMPARE(ui.fieldText(QStringLiteral("Time")), QStringLiteral("09:30"));

    QVERIFY(ui.click(QStringLiteral("Save")));
    QCOMPARE(toastsSaid(ui, QStringLiteral("Task saved")), QStringLiteral("Task saved"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit task")));
    const QVariantMap saved = ui.context().taskStore().findTask(task.id()).toVariantMap();
    // Saving stores anchorDay 30, matching the date shown, in place of 31.
    QCOMPARE(saved.value("recurrence").toMap().value("anchorDay").toInt(), 30);
    QCOMPARE(saved.value("dueTime").toString(), QStringLiteral("09:30"));
    QCOMPARE(saved.value("notes").toString(), QStringLiteral("Hours from the sheet"));

    // The date picker's quick choice moves the task, and the anchor with it.
    QVERIFY(ui.click(QStringLiteral("Send the invoice")));
    // From the picker, Tomorrow sets the date to 16-12-2026, and the summary's day follows to 16.
    QVERIFY(ui.click(QStringLiteral("Due date")));
    QVERIFY(ui.click(QStringLiteral("Tomorrow")));
    QVERIFY(ui.waitFor(QStringLiteral("Tomorrow · 16-12-2026")));
    QVERIFY(ui.find(QStringLiteral(
        "Every month on day 16. When you complete it, the next one is created automatically.")));
    QVERIFY(ui.click(QStringLiteral("Save")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit task")));
    QCOMPARE(
        ui.context().taskStore().findTask(task.id()).toVariantMap().value("dueDate").toString(),
        QStringLiteral("2026-12-16"));

    // Removing the date takes the time with it, and a repeating task needs one.
    QVERIFY(ui.click(QStringLiteral("Send the invoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit task")));
    // The time saved earlier, 09:30, is still there when the editor reopens.
    QCOMPARE(ui.fieldText(QStringLiteral("Time")), QStringLiteral("09:30"));
    QVERIFY(ui.click(QStringLiteral("Due date")));
    QVERIFY(ui.click(QStringLiteral("Remove date")));
    QVERIFY(ui.waitFor(QStringLiteral("No date")));
    // Removing the date empties the Time field as well.
    QCOMPARE(ui.fieldText(QStringLiteral("Time")), QString());
    QVERIFY(ui.click(QStringLiteral("Save")));
    // Save is refused for a repeating task with no date. Cancel then discards the change, so the
    // stored date stays 16 December.
    QVERIFY(ui.waitFor(QStringLiteral("Repeating tasks need a start date.")));
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit task")));
    QCOMPARE(
        ui.context().taskStore().findTask(task.id()).toVariantMap().value("dueDate").toString(),
        QStringLiteral("2026-12-16"));

    // Delete asks over the editor: cancelling returns to the unsaved edits,
    // confirming deletes and closes both.
    QVERIFY(ui.click(QStringLiteral("Send the invoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit task")));
    // This adds to the saved notes, making an unsaved edit to look for after the delete prompt is
    // cancelled.
    QVERIFY(ui.typeInto(QStringLiteral("Notes"), QStringLiteral(" and the hours")));
    // The notes are drawn inside their field, padding and all (a text
    // area as tall as its bare text draws it out of sight).
    QQuickItem *notes = ui.find(QStringLiteral("Notes"), UiHarness::Kind::Input);
    QVERIFY(notes);
    // The field's height must cover its content height plus top and bottom padding.
    QVERIFY(notes->height() >= notes->property("contentHeight").toReal()
            + notes->property("topPadding").toReal() + notes->property("bottomPadding").toReal());
    // The confirmation opens while the editor is still present.
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete this task?")));
    QVERIFY(ui.find(QStringLiteral("Edit task")));
    // The screenshot captures the dialog over the editor.
    ui.screenshot(QStringLiteral("tasks-editor-delete-confirmation"));
    QVERIFY(ui.click(QStringLiteral("Cancel")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete this task?")));
    QVERIFY(ui.find(QStringLiteral("Edit task")));
    // Cancelling the prompt keeps the unsaved notes text.
    QCOMPARE(ui.fieldText(QStringLiteral("Notes")), QStringLiteral("Hours from the sheet and the hours"));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete this task?")));
    // This second Delete confirms. Both the dialog and the editor close, and the task is gone from
    // the store.
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Edit task")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete this task?")));
    QVERIFY(ui.context().taskStore().findTask(task.id()).isNull());
}

void TaskScreensTest::deletingAListOfCompletedTasks()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    TaskStore &store = ui.context().taskStore();
    const records::Record list = store.createList(QStringLiteral("Archive"));
    // Both tasks are created in Archive and completed at once, so the list has no open tasks. A
    // third task is created outside it.
    for (const char *title : { "Filed taxes", "Sold the bike" })
        store.toggleComplete(
            store.createTask({ { "title", title }, { "listId", list.id() } }).id());
    store.createTask({ { "title", "Stays in the Inbox" } });

    go(ui, QStringLiteral("/tasks/list/") + list.id());
    // The list shows its empty state although it holds two completed tasks.
    QVERIFY(ui.waitFor(QStringLiteral("Archive is empty")));
    QVERIFY(ui.click(QStringLiteral("Show completed (2)")));
    QVERIFY(ui.waitFor(QStringLiteral("Sold the bike")));

    QVERIFY(ui.click(QStringLiteral("List options")));
    QVERIFY(ui.click(QStringLiteral("Delete list")));
    QVERIFY(ui.waitFor(QStringLiteral("Delete “Archive”?")));
    // The confirmation counts the list's completed tasks.
    QVERIFY(ui.find(QStringLiteral("This list and its 2 tasks will be deleted.")));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(toastsSaid(ui, QStringLiteral("List “Archive” deleted")),
        QStringLiteral("List “Archive” deleted"));
    // After deleting, the router moves to /tasks/today. The list and both of its tasks are gone,
    // leaving the one Inbox task.
    QCOMPARE(ui.context().router().path(), QStringLiteral("/tasks/today"));
    QCOMPARE(store.lists().size(), 0);
    QCOMPARE(store.tasks().size(), 1);

    QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Archive”?")));
    // Undo brings back the list and both its tasks, three tasks in all.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(toastsSaid(ui, QStringLiteral("List restored")), QStringLiteral("List restored"));
    QCOMPARE(store.tasks().size(), 3);
}

void TaskScreensTest::keyboardShortcuts()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    go(ui, QStringLiteral("/tasks/inbox"));
    QVERIFY(ui.waitFor(QStringLiteral("Inbox is empty")));

    // N on a page with nothing focused opens the new-task editor.
    ui.press(Qt::Key_N);
    QVERIFY(ui.waitFor(QStringLiteral("What do you need to do?")));
    // The editor opens with the focus in its title, where N is typed.
    QTRY_VERIFY(hasFocus(ui, QStringLiteral("Title"), UiHarness::Kind::Input));
    // The title then reads exactly "Nap", so the N that opened the editor was not typed into it.
    ui.type(QStringLiteral("Nap"));
    QCOMPARE(ui.fieldText(QStringLiteral("Title")), QStringLiteral("Nap"));
    // Escape closes the editor; the wait ends once the Title input is gone.
    ui.press(Qt::Key_Escape);
    QVERIFY(
        QTest::qWaitFor([&] { return !ui.find(QStringLiteral("Title"), UiHarness::Kind::Input); }));

    // "/" moves focus to the search field.
    ui.press(Qt::Key_Slash);
    QVERIFY(QTest::qWaitFor(
        [&] { return hasFocus(ui, QStringLiteral("Search all tasks"), UiHarness::Kind::Input); }));
    // Typing N in the search field writes the letter.
    ui.press(Qt::Key_N);
    // In the search field N is typed as the letter and opens no editor. The one-letter query
    // matches nothing.
    QCOMPARE(ui.fieldText(QStringLiteral("Search all tasks")), QStringLiteral("n"));
    QVERIFY(!ui.find(QStringLiteral("Title"), UiHarness::Kind::Input));
    QVERIFY(ui.waitFor(QStringLiteral("No matching tasks")));
    // The query is written to the router's q parameter.
    QTRY_COMPARE(ui.context().router().query().value("q").toString(), QStringLiteral("n"));

    // With a modifier held N does nothing.
    QQuickItem *search
        = ui.waitFor(QStringLiteral("Search all tasks"), 3000, UiHarness::Kind::Input);
    QVERIFY(search);
    // Focus is taken off search first so the key is not typed there. With Control held, N opens
    // nothing.
    search->setFocus(false);
    ui.press(Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(100);
    QVERIFY(!ui.find(QStringLiteral("Title"), UiHarness::Kind::Input));
}

void TaskScreensTest::reorderFromTheKeyboard()
{
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    TaskStore &store = ui.context().taskStore();
    // The three tasks are created in this order, and the store lists them First, Second, Third.
    for (const char *title : { "First", "Second", "Third" })
        store.createTask({ { "title", title } });
    go(ui, QStringLiteral("/tasks/inbox"));
    QVERIFY(ui.waitFor(QStringLiteral(
        "Tip: drag the handle on the left to reorder. Press N for a new task, / to search.")));

    QQuickItem *handle = ui.waitFor(QStringLiteral("Reorder “First”"));
    QVERIFY(handle);
    // Keyboard focus goes to First's reorder handle.
    handle->forceActiveFocus(Qt::TabFocusReason);
    // Space picks the task up, two Downs move it to the end, and Space drops it. The order becomes
    // Second, Third, First.
    ui.press(Qt::Key_Space);
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Space);
    QStringList titles;
    for (const records::Record &task : store.tasks())
        titles << task.text(Title);
    QCOMPARE(titles, QStringList({ "Second", "Third", "First" }));
    // The handle keeps focus after the drop.
    QVERIFY(hasFocus(ui, QStringLiteral("Reorder “First”")));
    // Up moves it back one place; the order is written each time.
    ui.press(Qt::Key_Space);
    // Space and Up move First back one place, and the store already shows the new order before the
    // drop.
    ui.press(Qt::Key_Up);
    titles.clear();
    for (const records::Record &task : store.tasks())
        titles << task.text(Title);
    QCOMPARE(titles, QStringList({ "Second", "First", "Third" }));
    // Space drops First at its new place.
    ui.press(Qt::Key_Space);

    // With the pointer: drag Third's handle above Second.
    QQuickItem *third = ui.find(QStringLiteral("Reorder “Third”"));
    // The drag runs from the centre of Third's handle to 2 px below the top of Second's handle.
    QQuickItem *second = ui.find(QStringLiteral("Reorder “Second”"));
    QVERIFY(third && second);
    const QPoint from
        = third->mapToScene(QPointF(third->width() / 2, third->height() / 2)).toPoint();
    const QPoint to = second->mapToScene(QPointF(second->width() / 2, 2)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, Qt::NoModifier, from);
    // The pointer moves in ten equal steps, 15 ms apart, not in one jump.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(ui.window(), from + (to - from) * step / 10, 15);
    QTest::mouseRelease(ui.window(), Qt::LeftButton, Qt::NoModifier, to, 15);
    // QTRY waits until Third is first in the store. The final order is Third, Second, First.
    QTRY_COMPARE(store.tasks().constFirst().text(Title), QStringLiteral("Third"));
    titles.clear();
    for (const records::Record &task : store.tasks())
        titles << task.text(Title);
    QCOMPARE(titles, QStringList({ "Third", "Second", "First" }));
}

// Four rows, named like light-1280: light and dark themes, each at widths 1280 and 420.
void TaskScreensTest::screenshots_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    for (const char *theme : { "light", "dark" }) {
        for (int width : { 1280, 420 })
            QTest::addRow("%s-%d", theme, width) << QString::fromLatin1(theme) << width;
    }
}

void TaskScreensTest::screenshots()
{
    QFETCH(QString, theme);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(startUnlocked(ui));
    // updateOrError is expected to return an empty string when the theme is accepted.
    QCOMPARE(ui.context().settings().updateOrError({ { "theme", theme } }), QString());
    // Each screenshot is 840 high at the row's width.
    ui.resize(width, 840);
    TaskStore &store = ui.context().taskStore();
    const records::Record work = store.createList(QStringLiteral("Work"));
    const records::Record home = store.createList(QStringLiteral("Home"));
    store.createList(QStringLiteral("Groceries"));
    // The tasks cover a time, priorities, tags, notes, a weekly repeat, subtasks, one overdue on
    // 12 December, one due tomorrow and one completed. So each screen has something of each kind.
    store.createTask({ { "title", "Send the quarterly report" }, { "listId", work.id() },
        { "dueDate", Today }, { "dueTime", "14:30" }, { "priority", "high" },
        { "tags", QStringList { "finance" } }, { "notes", "Numbers from the shared sheet" } });
    store.createTask(
        { { "title", "Water the plants" }, { "listId", home.id() }, { "dueDate", Today },
            { "recurrence", QVariantMap { { "freq", "weekly" }, { "interval", 1 } } },
            { "tags", QStringList { "home" } } });
    store.createTask({ { "title", "Plan the holiday trip" }, { "listId", home.id() },
        { "dueDate", "2026-12-18" }, { "priority", "medium" },
        { "subtasks",
            QVariantList { QVariantMap { { "title", "Book flights" }, { "done", true } },
                QVariantMap { { "title", "Find a hotel" } } } } });
    store.createTask({ { "title", "Fix the bike light" }, { "listId", home.id() },
        { "dueDate", "2026-12-12" } });
    store.createTask(
        { { "title", "Call the dentist" }, { "dueDate", "2026-12-16" }, { "priority", "low" } });
    const records::Record done
        = store.createTask({ { "title", "Hang the picture" }, { "listId", home.id() } });
    store.toggleComplete(done.id());
    // The suffix names the row, for example dark-420.
    const QString suffix = QStringLiteral("%1-%2").arg(theme).arg(width);

    go(ui, QStringLiteral("/tasks"));
    QVERIFY(ui.waitFor(QStringLiteral("My lists")));
    // Toasts are cleared before the shot so it shows the screen alone.
    dismissToasts(ui);
    QVERIFY(!ui.screenshot(QStringLiteral("tasks-home-") + suffix).isEmpty());

    go(ui, QStringLiteral("/tasks/list/") + home.id());
    QVERIFY(ui.waitFor(
        QStringLiteral("Add a task to Home and press Enter"), 3000, UiHarness::Kind::Input));
    // "1/2" is the one done subtask out of two on the holiday task.
    QVERIFY(ui.click(QStringLiteral("Show subtasks 1/2")));
    // The toggle counts the list's one completed task, "Hang the picture".
    QVERIFY(ui.click(QStringLiteral("Show completed (1)")));
    QVERIFY(ui.waitFor(QStringLiteral("Hang the picture")));
    QVERIFY(!ui.screenshot(QStringLiteral("tasks-list-") + suffix).isEmpty());

    // The editor with a custom repeat, built the way a user does.
    QVERIFY(ui.click(QStringLiteral("New task")));
    // The editor is reached with the New task button and its title typed like a user would.
    QVERIFY(ui.typeInto(QStringLiteral("Title"), QStringLiteral("Team retrospective")));
    QVERIFY(ui.click(QStringLiteral("Due date")));
    // Next week gives Monday 21-12-2026, the Monday after Tuesday the 15th.
    QVERIFY(ui.click(QStringLiteral("Next week")));
    QVERIFY(ui.waitFor(QStringLiteral("Monday · 21-12-2026")));
    // The form is scrolled so Repeat is in sight before it is clicked.
    QVERIFY(inSight(ui.find(QStringLiteral("Repeat"))));
    ui.click(ui.find(QStringLiteral("Repeat")));
    QVERIFY(ui.click(QStringLiteral("Custom…")));
    QQuickItem *every = ui.waitFor(QStringLiteral("Every"), 3000, UiHarness::Kind::Input);
    QVERIFY(every);
    // The Every field is set to 2 through its text property.
    every->setProperty("text", QStringLiteral("2"));
    QVERIFY(inSight(ui.find(QStringLiteral("Mon"))));
    // Mon and Fri become weekdays 1 and 5 in the stored rule.
    QVERIFY(ui.click(QStringLiteral("Mon")));
    QVERIFY(ui.click(QStringLiteral("Fri")));
    QVERIFY(inSight(ui.find(QStringLiteral("Ends"))));
    ui.click(ui.find(QStringLiteral("Ends")));
    // No count is typed, so the summary's "10 times" is the count the form starts with.
    QVERIFY(ui.click(QStringLiteral("After a number of times")));
    QVERIFY(ui.waitFor(QStringLiteral("Every 2 weeks on Mon, Fri, 10 times. When you complete it, "
                                      "the next one is created automatically.")));
    QVERIFY(inSight(ui.find(QStringLiteral("Tags"), UiHarness::Kind::Input)));
    QVERIFY(ui.typeInto(QStringLiteral("Tags"), QStringLiteral("work,")));
    QVERIFY(inSight(ui.find(QStringLiteral("Repeat"))));
    QVERIFY(!ui.screenshot(QStringLiteral("tasks-editor-custom-") + suffix).isEmpty());

    QVERIFY(ui.click(QStringLiteral("Add task")));
    QCOMPARE(toastsSaid(ui, QStringLiteral("Task added")), QStringLiteral("Task added"));
    const QVariantMap rule = taskTitled(ui, QStringLiteral("Team retrospective"))
                                 .toVariantMap()
                                 .value("recurrence")
                                 .toMap();
    // The stored rule matches the summary: interval 2, weekdays [1, 5] and an end after 10.
    QCOMPARE(rule.value("interval").toInt(), 2);
    QCOMPARE(rule.value("weekdays"), QVariant(QVariantList { 1, 5 }));
    QCOMPARE(rule.value("end").toMap().value("count").toInt(), 10);
}

QTEST_MAIN(TaskScreensTest)
#include "tst_TaskScreens.moc"
