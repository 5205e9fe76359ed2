// Task and list records: what strict validation refuses and where, the
// normal form of tags, and the tasks made from other tasks.

#include "TaskCopies.h"
#include "TaskTags.h"

#include "Catalogue.h"
#include "TasksTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::tasks;
using namespace quillor::tasks::testing;

class TaskRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void strictValidationNamesTheField_data();
    void strictValidationNamesTheField();
    void lenientReadSkipsATaskWithABrokenRule();
    void listColourIsCheckedAndDefaulted();
    void kindsAreRegisteredInTheCatalogue();
    void tagsAreNormalised_data();
    void tagsAreNormalised();
    void distinctTagsKeepTheFirstWritingInAlphabeticalOrder();
    void duplicateStartsAFreshSeriesWithFreshSubtasks();
    void duplicateTitleIsCutTo200Characters();
};

// Each row holds the fields passed to makeTask, the message strict validation must give, and the
// dotted path of the refused field, where list positions appear as numbers.
void TaskRecordsTest::strictValidationNamesTheField_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("path");

    // A title of spaces only counts as blank, so the check looks past surrounding whitespace.
    QTest::newRow("blank title") << QVariantMap { { "title", "   " } } << "Give the task a title."
                                 << "title";
    // A title of 201 characters is refused, and the failure points at title.
    QTest::newRow("long title") << QVariantMap { { "title", QString(201, u'x') } }
                                << "Keep the title under 200 characters."
                                << "title";
    // Notes of 5001 characters are refused; the message gives 5000 as the most allowed.
    QTest::newRow("long notes") << QVariantMap { { "notes", QString(5001, u'x') } }
                                << "Notes can be at most 5000 characters."
                                << "notes";
    // The path runs through the list: subtasks, position 0, then its title.
    QTest::newRow("long subtask") << QVariantMap { { "subtasks",
        QVariantList { QVariantMap { { "id", "s1" }, { "title", QString(201, u'x') } } } } }
                                  << "Keep subtasks under 200 characters."
                                  << "subtasks.0.title";
    // An interval of 0 lies outside 1 to 365, and the path names the interval inside recurrence.
    QTest::newRow("interval 0") << QVariantMap { { "recurrence", daily(0) } }
                                << "Use a whole number from 1 to 365."
                                << "recurrence.interval";
    // "hourly" is not an accepted frequency, so the failure points at freq, not at the rule as a
    // whole.
    QTest::newRow("unknown frequency")
        << QVariantMap { { "recurrence", QVariantMap { { "freq", "hourly" }, { "interval", 1 } } } }
        << "Choose how often it repeats."
        << "recurrence.freq";
    // Weekdays run from 1 for Monday to 7 for Sunday. The path points at position 1, the 8, not at
    // the whole list.
    QTest::newRow("weekday 8") << QVariantMap { { "recurrence",
        QVariantMap {
            { "freq", "weekly" }, { "interval", 1 }, { "weekdays", QVariantList { 1, 8 } } } } }
                               << "Pick days of the week from Monday to Sunday."
                               << "recurrence.weekdays.1";
    // An afterCount end must count from 1 to 999, so 1000 fails at recurrence.end.count.
    QTest::newRow("count 1000") << QVariantMap { { "recurrence",
        QVariantMap { { "freq", "daily" }, { "interval", 1 },
            { "end", QVariantMap { { "type", "afterCount" }, { "count", 1000 } } } } } }
                                << "Use a whole number from 1 to 999."
                                << "recurrence.end.count";
}

void TaskRecordsTest::strictValidationNamesTheField()
{
    QFETCH(QVariantMap, fields);
    QFETCH(QString, message);
    QFETCH(QString, path);

    // The Error that failureOf gets from makeTask must be a Validation error. Its subKind carries
    // the field path from the row.
    const Error failure = failureOf([&] { makeTask(fields); });
    QCOMPARE(failure.kind(), Error::Kind::Validation);
    QCOMPARE(failure.message(), message);
    QCOMPARE(failure.subKind(), path);
}

void TaskRecordsTest::lenientReadSkipsATaskWithABrokenRule()
{
    // The JSON describes a task repeating every 2 weeks on weekdays 1 and 5, ending after 3 times,
    // with UTC timestamps.
    const QByteArray sound
        = R"({"id":"a","title":"Water plants","recurrence":{"freq":"weekly","interval":2,"weekdays":[1,5],"end":{"type":"afterCount","count":3}},"createdAt":"2024-03-01T09:00:00.000Z","updatedAt":"2024-03-01T09:00:00.000Z"})";
    QByteArray broken = sound;
    // Only the interval changes, to 400, which is above 365, so any failure must come from that
    // field.
    broken.replace("\"interval\":2", "\"interval\":400");

    // Reading without an Issue pointer still gives a full record for a sound task.
    const Record task = TaskSchemas::task().read(sound);
    QVERIFY(!task.isNull());
    // ruleOf turns the stored recurrence into a RecurrenceRule. It has a value here because the
    // task repeats.
    const std::optional<RecurrenceRule> rule = TaskSchemas::ruleOf(task);
    QVERIFY(rule.has_value());
    QCOMPARE(rule->interval, 2);
    QCOMPARE(rule->weekdays, QList<int>({ 1, 5 }));
    QCOMPARE(rule->end, RecurrenceEnd::afterCount(3));

    records::Issue issue;
    // The broken record reads as null, and the Issue's path names the field that failed,
    // recurrence.interval.
    QVERIFY(TaskSchemas::task().read(broken, &issue).isNull());
    QCOMPARE(issue.path, QStringLiteral("recurrence.interval"));
}

void TaskRecordsTest::listColourIsCheckedAndDefaulted()
{
    // makeList trims the name "  Work  " to "Work". With no colour given, it stores #0A84FF.
    const Record list = makeList(QStringLiteral("l1"), QStringLiteral("  Work  "));
    QCOMPARE(list.text(ListName), QStringLiteral("Work"));
    QCOMPARE(list.text(ListColor), QStringLiteral("#0A84FF"));

    // Working on a variant map copy lets each check change one field and leave the rest valid.
    QVariantMap bad = list.toVariantMap();
    // A colour name such as "blue" is refused, and the failure's subKind is color.
    bad.insert(QStringLiteral("color"), QStringLiteral("blue"));
    QCOMPARE(failureOf([&] { TaskSchemas::list().fromVariantStrict(bad); }).subKind(),
        QStringLiteral("color"));
    // With a valid hex colour back in place, the 61-character name is the only fault left. So the
    // message must be the name's.
    bad.insert(QStringLiteral("color"), QStringLiteral("#30D158"));
    bad.insert(QStringLiteral("name"), QString(61, u'n'));
    QCOMPARE(failureOf([&] { TaskSchemas::list().fromVariantStrict(bad); }).message(),
        QStringLiteral("Keep the name under 60 characters."));
}

void TaskRecordsTest::kindsAreRegisteredInTheCatalogue()
{
    // After registration, the catalogue returns the same schema objects under the keys tasks and
    // lists.
    TaskSchemas::registerKinds();
    QCOMPARE(records::Catalogue::schema(u"tasks"), TaskSchemas::task());
    QCOMPARE(records::Catalogue::schema(u"lists"), TaskSchemas::list());
}

void TaskRecordsTest::tagsAreNormalised_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("stored");

    // A leading # and outer spaces are removed, and duplicates compare without regard to case. The
    // first writing, "Work" from "#Work", is the one kept.
    QTest::newRow("one tag in three writings")
        << QStringList { "#Work", " work", "WORK  " } << QStringList { "Work" };
    // Tags that are empty once stripped, including a lone "#" and "# ", are dropped.
    QTest::newRow("empty ones dropped") << QStringList { "", "  ", "#", "# " } << QStringList {};
    // Only one leading # is removed, so "##idea" is stored as "#idea".
    QTest::newRow("only one hash dropped") << QStringList { "##idea" } << QStringList { "#idea" };
    // Kept tags stay in order of first appearance. HOME and garden are dropped as repeats of home
    // and Garden.
    QTest::newRow("first writing at its place") << QStringList { "home", "#Garden", "HOME",
        "garden", "errands" } << QStringList { "home", "Garden", "errands" };
    // Case is compared beyond ASCII, so Été, été and ÉTÉ count as one tag.
    QTest::newRow("case beyond ASCII")
        << QStringList { "Été", "été", "ÉTÉ" } << QStringList { "Été" };
}

void TaskRecordsTest::tagsAreNormalised()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, stored);
    QCOMPARE(TaskTags::normalise(written), stored);
}

// A gives work and Home. B adds Errands, its home being a repeat. C adds nothing. D adds zebra and
// apple, its WORK being a repeat.
void TaskRecordsTest::distinctTagsKeepTheFirstWritingInAlphabeticalOrder()
{
    const QList<Record> tasks {
        makeTask({ { "title", "A" }, { "tags", QStringList { "work", "Home" } } }),
        makeTask({ { "title", "B" }, { "tags", QStringList { "home", "Errands" } } }),
        makeTask({ { "title", "C" } }),
        makeTask({ { "title", "D" }, { "tags", QStringList { "zebra", "apple", "WORK" } } }),
    };
    // The result is sorted without regard to case: apple, Errands, Home, work, zebra. Each tag
    // keeps its first writing.
    QCOMPARE(
        TaskTags::distinct(tasks), QStringList({ "apple", "Errands", "Home", "work", "zebra" }));
}

void TaskRecordsTest::duplicateStartsAFreshSeriesWithFreshSubtasks()
{
    // The source is a completed, repeating task fourth in its series, with a next occurrence and a
    // done subtask. So every field a duplicate must reset is set.
    const Record task = makeTask({
        { "title", "Water plants" },
        { "notes", "Balcony too" },
        { "listId", "l1" },
        { "priority", "high" },
        { "tags", QStringList { "home" } },
        { "dueDate", "2024-03-10" },
        { "dueTime", "08:30" },
        { "recurrence", daily(2) },
        { "seriesId", "series-1" },
        { "occurrence", 4 },
        { "nextOccurrenceId", "t-next" },
        { "completed", true },
        { "completedAt", "2024-03-10T08:00:00.000Z" },
        { "subtasks",
            QVariantList {
                QVariantMap { { "id", "s1" }, { "title", "Fill can" }, { "done", true } } } },
    });
    // 10:00 UTC on 15 March 2024 in milliseconds since the epoch; the copy's createdAt is stamped
    // with it.
    const qint64 now = QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    // The order 12 and the time are passed in. validateStrict confirms the copy passes strict
    // validation.
    const Record copy = TaskSchemas::task().validateStrict(TaskCopies::duplicate(task, 12, now));

    // The title gets " (copy)" appended and the copy gets its own id.
    QCOMPARE(copy.text(Title), QStringLiteral("Water plants (copy)"));
    QVERIFY(copy.id() != task.id());
    // These fields carry over unchanged, the repeat rule included.
    for (int field : { Notes, ListId, Priority, Tags, DueDate, DueTime, Recurrence })
        QCOMPARE(copy.at(field), task.at(field));
    // The copy starts a series of its own: occurrence 1 and a series id that is not empty and
    // differs from series-1.
    QCOMPARE(copy.integer(Occurrence), 1);
    QVERIFY(!copy.at(SeriesId).isEmptyValue());
    QVERIFY(copy.text(SeriesId) != QStringLiteral("series-1"));
    // Completion and the link to a next occurrence are cleared.
    QCOMPARE(copy.boolean(Completed), false);
    QVERIFY(copy.at(CompletedAt).isNull());
    QVERIFY(copy.at(NextOccurrenceId).isNull());
    // The order comes straight from the argument, 12.
    QCOMPARE(copy.number(Order), 12.0);
    // The time is written as an ISO string with milliseconds and a Z suffix.
    QCOMPARE(copy.text(CreatedAt), QStringLiteral("2024-03-15T10:00:00.000Z"));
    // Subtasks keep their titles but get new ids and are not done.
    const Record subtask = copy.list(Subtasks).at(0).toRecord();
    QCOMPARE(subtask.text(SubtaskTitle), QStringLiteral("Fill can"));
    QVERIFY(subtask.text(SubtaskId) != QStringLiteral("s1"));
    QCOMPARE(subtask.boolean(SubtaskDone), false);

    // A task that does not repeat gets no series.
    const Record plain = TaskCopies::duplicate(makeTask({ { "title", "Plain" } }), 1, now);
    // Without a rule the copy's series id stays null.
    QVERIFY(plain.at(SeriesId).isNull());
}

void TaskRecordsTest::duplicateTitleIsCutTo200Characters()
{
    // 199 a's plus " (copy)", 7 characters, would make 206. Cut to 200, that leaves the 199 a's
    // and one space.
    const Record copy = TaskCopies::duplicate(makeTask({ { "title", QString(199, u'a') } }), 1, 0);
    QCOMPARE(copy.text(Title), QString(199, u'a') + QStringLiteral(" "));

    // 198 a's plus one character outside the basic plane, which is two UTF-16 units, make exactly
    // 200. Cutting the suffixed title at 200 gives back the full title unchanged.
    const QString full = QString(198, u'a') + QStringLiteral("\U0001F331");
    QCOMPARE(TaskCopies::duplicate(makeTask({ { "title", full } }), 1, 0).text(Title), full);
}

QTEST_GUILESS_MAIN(TaskRecordsTest)
#include "tst_TaskRecords.moc"
