// The task editor's form without QML: record to form and back (repeat choice,
// custom fields, anchor day, time), the field messages, the live summary,
// and saving with its toasts.

#include "TaskEditorController.h"
#include "TasksTestSupport.h"

#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

namespace {

// toasts is declared before editor, which takes a reference to it in its initialiser.
struct EditorFixture : StoreFixture {
    Toasts toasts;
    TaskEditorController editor { store, formats, toasts };

    // Reads one form field as text; a field the form lacks gives an empty string.
    QString form(const char *field) const
    {
        return editor.form().value(QLatin1String(field)).toString();
    }
    // The field's message, or an empty string when it has none.
    QString error(const QString &field) const { return editor.errors().value(field).toString(); }
};

// A monthly rule with interval 1 whose day in the month is anchorDay.
QVariantMap monthlyFrom(int anchorDay)
{
    return { { "freq", "monthly" }, { "interval", 1 }, { "anchorDay", anchorDay } };
}

} // namespace

class TaskEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newTaskTakesThePagePresets();
    void fieldMessages_data();
    void fieldMessages();
    void numberFieldMessages_data();
    void numberFieldMessages();
    void repeatChoiceOfAStoredRule_data();
    void repeatChoiceOfAStoredRule();
    void savingBuildsTheRuleFromTheChoice();
    void savingAMonthlyTaskAnchorsOnItsCurrentDueDate();
    void timeIsWrittenInTheUsersFormatAndFollowsTheDate();
    void summaryFollowsTheFormLive();
    void weekdaysFollowTheWeekStart();
    void subtasksAndPendingTextAreSaved();
    void saveFailuresKeepTheDialogOpen();
};

void TaskEditorTest::newTaskTakesThePagePresets()
{
    EditorFixture f;
    // The list must exist for the preset to be kept; the "gone" preset below is dropped.
    const Record list = f.store.createList(QStringLiteral("Work"));
    f.editor.startNew({ { "listId", list.id() }, { "dueDate", "2024-03-16" } });
    QCOMPARE(f.editor.dialogTitle(), QStringLiteral("New task"));
    QCOMPARE(f.editor.submitText(), QStringLiteral("Add task"));
    QCOMPARE(f.form("listId"), list.id());
    QCOMPARE(f.form("dueDate"), QStringLiteral("2024-03-16"));
    QCOMPARE(f.form("repeat"), QStringLiteral("never"));
    // A new task starts on "never", with the end count field already holding 10.
    QCOMPARE(f.form("endCount"), QStringLiteral("10"));

    // A preset list that is gone falls back to the Inbox.
    f.editor.startNew({ { "listId", "gone" } });
    // An empty listId is the Inbox, which heads the list choices.
    QCOMPARE(f.form("listId"), QString());
    QCOMPARE(
        f.editor.listChoices().first().toMap().value("label").toString(), QStringLiteral("Inbox"));
    // The two choices are the Inbox and the Work list created above.
    QCOMPARE(f.editor.listChoices().size(), 2);
}

void TaskEditorTest::fieldMessages_data()
{
    QTest::addColumn<QVariantMap>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    // A valid dated form; each row changes it in a single field, so exactly one message is
    // expected.
    const QVariantMap dated { { "title", "Pay rent" }, { "dueDate", "2024-03-20" } };
    // Copies the dated base and overwrites it with the row's extra fields.
    const auto with = [&](QVariantMap extra) {
        QVariantMap form = dated;
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            form.insert(it.key(), it.value());
        return form;
    };
    QTest::newRow("blank title") << with({ { "title", "   " } }) << "title"
                                 << "Give the task a title.";
    QTest::newRow("long title") << with({ { "title", QString(201, 'a') } }) << "title"
                                << "Keep the title under 200 characters.";
    QTest::newRow("long notes") << with({ { "notes", QString(5001, 'n') } }) << "notes"
                                << "Notes can be at most 5000 characters.";
    QTest::newRow("time that does not read") << with({ { "time", "25:00" } }) << "time"
                                             << "Use a time like 14:30.";
    // This row and the next start from a form with no date, which is what each message complains
    // about.
    QTest::newRow("time without a date")
        << QVariantMap { { "title", "Call" }, { "time", "14:30" } } << "time"
        << "Pick a date before adding a time.";
    QTest::newRow("repeat without a date")
        << QVariantMap { { "title", "Gym" }, { "repeat", "daily" } } << "repeat"
        << "Repeating tasks need a start date.";
    QTest::newRow("end date missing")
        << with({ { "repeat", "weekly" }, { "endType", "onDate" } }) << "endDate"
        << "Pick an end date.";
    // The end date is one day before the due date of 2024-03-20.
    QTest::newRow("end date before due")
        << with({ { "repeat", "weekly" }, { "endType", "onDate" }, { "endDate", "2024-03-19" } })
        << "endDate"
        << "The end date must be on or after the due date.";
    // Tags t0 to t20 make 21, one over the limit.
    QTest::newRow("too many tags") << with({ { "tags",
        [] {
            QStringList tags;
            for (int i = 0; i < 21; ++i)
                tags << QStringLiteral("t%1").arg(i);
            return tags;
        }() } }) << "tags"
                                   << "Use at most 20 tags.";
    QTest::newRow("long pending subtask")
        << with({ { "newSubtask", QString(201, 's') } }) << "newSubtask"
        << "Keep subtasks under 200 characters.";
}

void TaskEditorTest::fieldMessages()
{
    QFETCH(QVariantMap, form);
    QFETCH(QString, field);
    QFETCH(QString, message);
    EditorFixture f;
    // Each field is set one at a time, as typing in the form would.
    f.editor.startNew();
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        f.editor.set(it.key(), it.value());

    QVERIFY(!f.editor.save());
    QCOMPARE(f.error(field), message);
    // Exactly one message, and nothing is stored when save fails.
    QCOMPARE(f.editor.errors().size(), 1);
    QCOMPARE(f.store.tasks().size(), 0);
}

// An empty message means the typed value must pass validation.
void TaskEditorTest::numberFieldMessages_data()
{
    QTest::addColumn<QString>("endType");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("interval blank") << "never"
                                    << "interval"
                                    << " "
                                    << "Enter a number.";
    QTest::newRow("interval words") << "never"
                                    << "interval"
                                    << "two"
                                    << "Enter a number.";
    // "1,5" is read as a number, just not a whole one, so it gets the second message.
    QTest::newRow("interval fraction") << "never"
                                       << "interval"
                                       << "1,5"
                                       << "Use a whole number.";
    QTest::newRow("interval zero") << "never"
                                   << "interval"
                                   << "0"
                                   << "Use 1 or more.";
    QTest::newRow("interval too big") << "never"
                                      << "interval"
                                      << "366"
                                      << "Use 365 or less.";
    // 365 is the largest interval accepted.
    QTest::newRow("interval at the top") << "never"
                                         << "interval"
                                         << "365"
                                         << "";
    QTest::newRow("count blank") << "afterCount"
                                 << "endCount"
                                 << ""
                                 << "Enter a number.";
    QTest::newRow("count negative") << "afterCount"
                                    << "endCount"
                                    << "-3"
                                    << "Use 1 or more.";
    QTest::newRow("count too big") << "afterCount"
                                   << "endCount"
                                   << "1000"
                                   << "Use 999 or less.";
    // 999 is the largest count accepted.
    QTest::newRow("count at the top") << "afterCount"
                                      << "endCount"
                                      << "999"
                                      << "";
}

void TaskEditorTest::numberFieldMessages()
{
    QFETCH(QString, endType);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    EditorFixture f;
    // A dated custom daily rule is otherwise valid, so only the field under test can produce a
    // message.
    f.editor.startNew({ { "dueDate", "2024-03-15" } });
    f.editor.set(QStringLiteral("title"), QStringLiteral("Stretch"));
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("custom"));
    f.editor.set(QStringLiteral("unit"), QStringLiteral("daily"));
    f.editor.set(QStringLiteral("endType"), endType);
    f.editor.set(field, typed);
    // validate returns true exactly when no message is expected.
    QCOMPARE(f.editor.validate(), message.isEmpty());
    QCOMPARE(f.error(field), message);
}

void TaskEditorTest::repeatChoiceOfAStoredRule_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("endType");
    QTest::addColumn<QString>("endCount");

    // A rule that matches a plain choice shows as that choice; any other interval or extra fields
    // make it "custom".
    QTest::newRow("plain daily") << QVariantMap { { "freq", "daily" }, { "interval", 1 } }
                                 << "daily"
                                 << "1"
                                 << "daily"
                                 << "never"
                                 << "10";
    QTest::newRow("every 2 days") << QVariantMap { { "freq", "daily" }, { "interval", 2 } }
                                  << "custom"
                                  << "2"
                                  << "daily"
                                  << "never"
                                  << "10";
    // Chosen weekdays make the rule custom even with an interval of 1.
    QTest::newRow("weekly on days") << QVariantMap { { "freq", "weekly" }, { "interval", 1 },
        { "weekdays", QVariantList { 1, 5 } } }
                                    << "custom"
                                    << "1"
                                    << "weekly"
                                    << "never"
                                    << "10";
    // A monthly rule anchored on the 15th with a due date of the 15th still shows as plain
    // "monthly"; its count fills endCount.
    QTest::newRow("monthly ending after 3")
        << QVariantMap { { "freq", "monthly" }, { "interval", 1 }, { "anchorDay", 15 },
               { "end", QVariantMap { { "type", "afterCount" }, { "count", 3 } } } }
        << "monthly"
        << "1"
        << "monthly"
        << "afterCount"
        << "3";
}

void TaskEditorTest::repeatChoiceOfAStoredRule()
{
    QFETCH(QVariantMap, rule);
    QFETCH(QString, choice);
    QFETCH(QString, interval);
    QFETCH(QString, unit);
    QFETCH(QString, endType);
    QFETCH(QString, endCount);
    EditorFixture f;
    const Record task
        = f.add({ { "title", "Repeat me" }, { "dueDate", "2024-03-15" }, { "recurrence", rule } });
    QVERIFY(f.editor.startEdit(task.id()));
    QCOMPARE(f.editor.dialogTitle(), QStringLiteral("Edit task"));
    QCOMPARE(f.editor.submitText(), QStringLiteral("Save"));
    QCOMPARE(f.form("repeat"), choice);
    QCOMPARE(f.form("interval"), interval);
    QCOMPARE(f.form("unit"), unit);
    QCOMPARE(f.form("endType"), endType);
    QCOMPARE(f.form("endCount"), endCount);

    // Saved untouched, the rule stays what it was.
    QVERIFY(f.editor.save());
    QCOMPARE(f.store.findTask(task.id()).toVariantMap().value("recurrence"),
        task.toVariantMap().value("recurrence"));
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task saved"));
}

void TaskEditorTest::savingBuildsTheRuleFromTheChoice()
{
    EditorFixture f;
    f.editor.startNew({ { "dueDate", "2024-03-13" } });
    f.editor.set(QStringLiteral("title"), QStringLiteral("Team call"));
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("custom"));
    f.editor.set(QStringLiteral("interval"), QStringLiteral("2"));
    f.editor.set(QStringLiteral("unit"), QStringLiteral("weekly"));
    // Days are toggled 5, 1, 3, 3: toggling 3 twice removes it, leaving 5 and 1.
    f.editor.toggleWeekday(5);
    f.editor.toggleWeekday(1);
    f.editor.toggleWeekday(3);
    f.editor.toggleWeekday(3);
    f.editor.set(QStringLiteral("endType"), QStringLiteral("onDate"));
    f.editor.set(QStringLiteral("endDate"), QStringLiteral("2024-12-31"));
    QVERIFY(f.editor.save());
    QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Task added"));
    const QVariantMap rule
        = f.store.tasks().constFirst().toVariantMap().value("recurrence").toMap();
    QCOMPARE(rule.value("freq").toString(), QStringLiteral("weekly"));
    QCOMPARE(rule.value("interval").toInt(), 2);
    // The weekdays are stored sorted as 1, 5, not in the order they were toggled.
    QCOMPARE(rule.value("weekdays"), QVariant(QVariantList { 1, 5 }));
    // A weekly rule carries no anchorDay.
    QVERIFY(!rule.contains("anchorDay"));
    QCOMPARE(rule.value("end").toMap().value("date").toString(), QStringLiteral("2024-12-31"));

    // A plain choice ignores the custom fields: interval 1, no weekdays.
    const QString id = f.store.tasks().constFirst().id();
    QVERIFY(f.editor.startEdit(id));
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("weekly"));
    QVERIFY(f.editor.save());
    const QVariantMap plain = f.store.findTask(id).toVariantMap().value("recurrence").toMap();
    QCOMPARE(plain.value("interval").toInt(), 1);
    QCOMPARE(plain.value("weekdays"), QVariant(QVariantList {}));

    // "Never" stores no rule.
    QVERIFY(f.editor.startEdit(id));
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("never"));
    QVERIFY(f.editor.save());
    QVERIFY(f.store.findTask(id).toVariantMap().value("recurrence").isNull());
}

void TaskEditorTest::savingAMonthlyTaskAnchorsOnItsCurrentDueDate()
{
    EditorFixture f;
    // The April occurrence of a series begun on the 31st.
    const Record task = f.add(
        { { "title", "Invoice" }, { "dueDate", "2024-04-30" }, { "recurrence", monthlyFrom(31) } });
    QVERIFY(f.editor.startEdit(task.id()));
    QCOMPARE(f.form("repeat"), QStringLiteral("monthly"));
    QVERIFY(f.editor.save());
    const Record saved = f.store.findTask(task.id());
    // Saving anchors the rule on the current due date, so an anchor of 31 becomes 30 from
    // 2024-04-30.
    QCOMPARE(saved.toVariantMap().value("recurrence").toMap().value("anchorDay").toInt(), 30);

    // From then on it repeats on the 30th.
    const TaskStore::Completion done = f.store.toggleComplete(task.id());
    // The new anchor of 30 makes the next occurrence 2024-05-30.
    QCOMPARE(done.next.toVariantMap().value("dueDate").toString(), QStringLiteral("2024-05-30"));
}

void TaskEditorTest::timeIsWrittenInTheUsersFormatAndFollowsTheDate()
{
    EditorFixture f;
    settings::Settings twelveHour;
    twelveHour.timeFormat = QStringLiteral("12h");
    // With the 12-hour setting, both the placeholder and the finished time use that format.
    f.formats.setSettings(twelveHour);
    QCOMPARE(f.editor.timePlaceholder(), QStringLiteral("2:30 PM"));

    f.editor.startNew({ { "dueDate", "2024-03-15" } });
    f.editor.set(QStringLiteral("title"), QStringLiteral("Dentist"));
    f.editor.set(QStringLiteral("time"), QStringLiteral("1430"));
    // finishTime rewrites "1430" as "2:30 PM", while the stored dueTime stays in 24-hour form,
    // "14:30".
    f.editor.finishTime();
    QCOMPARE(f.form("time"), QStringLiteral("2:30 PM"));
    QVERIFY(f.editor.save());
    QCOMPARE(f.store.tasks().constFirst().toVariantMap().value("dueTime").toString(),
        QStringLiteral("14:30"));

    // An existing time shows in the user's format; clearing the date clears it.
    QVERIFY(f.editor.startEdit(f.store.tasks().constFirst().id()));
    QCOMPARE(f.form("time"), QStringLiteral("2:30 PM"));
    f.editor.set(QStringLiteral("time"), QStringLiteral("nonsense"));
    f.editor.finishTime();
    // Text that cannot be read as a time is left as typed.
    QCOMPARE(f.form("time"), QStringLiteral("nonsense"));
    f.editor.set(QStringLiteral("dueDate"), QString());
    // Clearing the date also empties the time field, since a time needs a date.
    QCOMPARE(f.form("time"), QString());
}

void TaskEditorTest::summaryFollowsTheFormLive()
{
    EditorFixture f;
    f.editor.startNew({ { "dueDate", "2024-01-31" } });
    // With repeat on "never" there is no summary.
    QCOMPARE(f.editor.summary(), QString());
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("monthly"));
    // The day in the month comes from the due date, 2024-01-31.
    QCOMPARE(f.editor.summary(),
        QStringLiteral(
            "Every month on day 31. When you complete it, the next one is created automatically."));
    f.editor.set(QStringLiteral("endType"), QStringLiteral("afterCount"));
    f.editor.set(QStringLiteral("endCount"), QStringLiteral("1"));
    // An end after a count of 1 adds ", 1 time" to the summary.
    QCOMPARE(f.editor.summary(),
        QStringLiteral("Every month on day 31, 1 time. When you complete it, the next one is "
                       "created automatically."));
    f.editor.set(QStringLiteral("repeat"), QStringLiteral("custom"));
    f.editor.set(QStringLiteral("interval"), QStringLiteral("x"));
    // An interval that is not a number leaves no rule to describe, so the summary goes blank.
    QCOMPARE(f.editor.summary(), QString());
}

void TaskEditorTest::weekdaysFollowTheWeekStart()
{
    EditorFixture f;
    // Joins the weekday choice labels with spaces, in the order they are offered.
    const auto labels = [&] {
        QStringList result;
        for (const QVariant &choice : f.editor.weekdayChoices())
            result << choice.toMap().value("label").toString();
        return result.join(' ');
    };
    QCOMPARE(labels(), QStringLiteral("Mon Tue Wed Thu Fri Sat Sun"));
    settings::Settings sunday;
    sunday.weekStartsOn = 0;
    f.formats.setSettings(sunday);
    QCOMPARE(labels(), QStringLiteral("Sun Mon Tue Wed Thu Fri Sat"));
    // Sunday keeps day number 7 when it comes first, so the order of the choices does not change
    // the day numbers.
    QCOMPARE(f.editor.weekdayChoices().first().toMap().value("day").toInt(), 7);
}

void TaskEditorTest::subtasksAndPendingTextAreSaved()
{
    EditorFixture f;
    f.editor.startNew();
    f.editor.set(QStringLiteral("title"), QStringLiteral("Pack"));
    f.editor.set(QStringLiteral("newSubtask"), QStringLiteral("  Passport "));
    // The pending text is trimmed, so the first subtask is "Passport".
    f.editor.addSubtask();
    f.editor.set(QStringLiteral("newSubtask"), QStringLiteral("Charger"));
    f.editor.addSubtask();
    // "Socks" is left typed but not added.
    f.editor.set(QStringLiteral("newSubtask"), QStringLiteral("Socks"));
    f.editor.setSubtask(0, QStringLiteral("done"), true);
    f.editor.setSubtask(1, QStringLiteral("title"), QStringLiteral("   "));
    // The blanked row still counts toward the total of 2 until save; one row is done.
    QCOMPARE(f.editor.subtasksTotal(), 2);
    QCOMPARE(f.editor.subtasksDone(), 1);
    QVERIFY(f.editor.save());

    QStringList titles;
    QList<bool> done;
    for (const QVariant &subtask :
        f.store.tasks().constFirst().toVariantMap().value("subtasks").toList()) {
        titles << subtask.toMap().value("title").toString();
        done << subtask.toMap().value("done").toBool();
    }
    // The blanked row is dropped; the text left in "Add a subtask" is added.
    QCOMPARE(titles, QStringList({ "Passport", "Socks" }));
    QCOMPARE(done, QList<bool>({ true, false }));

    f.editor.startEdit(f.store.tasks().constFirst().id());
    f.editor.setSubtask(0, QStringLiteral("title"), QString(201, 'x'));
    QVERIFY(!f.editor.save());
    // A subtask's message sits under the key "subtasks." followed by its index.
    QCOMPARE(f.error("subtasks.0"), QStringLiteral("Keep subtasks under 200 characters."));
    f.editor.removeSubtask(0);
    // Removing the row removes its message too.
    QVERIFY(f.editor.errors().isEmpty());
    QVERIFY(f.editor.save());
}

void TaskEditorTest::saveFailuresKeepTheDialogOpen()
{
    EditorFixture f;
    const Record task = f.add({ { "title", "Original" } });
    QVERIFY(f.editor.startEdit(task.id()));
    f.editor.set(QStringLiteral("title"), QString());
    // An empty title fails validation before any write.
    QVERIFY(!f.editor.save());
    // Typing in the field takes its message away.
    f.editor.set(QStringLiteral("title"), QStringLiteral("Changed"));
    QVERIFY(f.editor.errors().isEmpty());
    f.failWrites();
    // With failing writes the save returns false with an error toast, and the stored title stays
    // "Original".
    QVERIFY(!f.editor.save());
    QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
    QCOMPARE(f.store.findTask(task.id()).text(Title), QStringLiteral("Original"));

    // A task deleted elsewhere cannot be opened.
    EditorFixture g;
    // An unknown id fails to open and shows the not-found text.
    QVERIFY(!g.editor.startEdit(QStringLiteral("gone")));
    QCOMPARE(g.toasts.lastMessage(), QStringLiteral("That task no longer exists."));
}

QTEST_GUILESS_MAIN(TaskEditorTest)
#include "tst_TaskEditor.moc"
