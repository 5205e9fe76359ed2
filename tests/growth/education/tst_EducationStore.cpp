// The reminder-task rule branch by branch on a real task store, and the
// education store: activities (hours rounded, 0 refused, order), settings
// merged over the defaults, courses with their renewal reminder (created,
// moved, removed when dropped, kept when completed, undone when the course
// cannot be written), and deletes that take the certificate and the open
// reminder along in one go, with undo.

#include "EducationTestSupport.h"

#include "ReminderTasks.h"
#include "TaskSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::education;
using namespace quillor::education::testing;
using career::ReminderTasks;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;

class EducationStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the state of the existing task, the wanted title and due date, the expected
    // effect on the returned id and the number of open tasks afterwards.
    void reminderRule_data()
    {
        QTest::addColumn<QString>("existing"); // "", "open", "done", "gone"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("result"); // "none", "same", "new"
        QTest::addColumn<int>("openTasks");
        const QDate due(2027, 1, 10);
        QTest::newRow("none, no title") << "" << "" << due << "none" << 0;
        QTest::newRow("none, no date") << "" << "Renew" << QDate() << "none" << 0;
        QTest::newRow("none, wanted: created") << "" << "Renew" << due << "new" << 1;
        QTest::newRow("gone id, wanted: created") << "gone" << "Renew" << due << "new" << 1;
        QTest::newRow("open, no title: deleted") << "open" << "" << due << "none" << 0;
        QTest::newRow("open, no date: deleted") << "open" << "Renew" << QDate() << "none" << 0;
        // The title and due date match the existing task ("Renew", 2027-01-01), so apply returns
        // the same id and changes nothing.
        QTest::newRow("open, same: kept") << "open" << "Renew" << QDate(2027, 1, 1) << "same" << 1;
        // A changed title with a new date updates the existing task in place rather than creating
        // another.
        QTest::newRow("open, moved: updated") << "open" << "Renew soon" << due << "same" << 1;
        // A completed task is kept even when no reminder is wanted, so its id comes back and no
        // task is open.
        QTest::newRow("done, no title: kept") << "done" << "" << due << "same" << 0;
        QTest::newRow("done, same: kept") << "done" << "Renew" << QDate(2027, 1, 1) << "same" << 0;
        // A completed task with a different date is left alone, and a new open task is created
        // next to it.
        QTest::newRow("done, other date: new") << "done" << "Renew" << due << "new" << 1;
    }
    void reminderRule()
    {
        QFETCH(QString, existing);
        QFETCH(QString, title);
        QFETCH(QDate, due);
        QFETCH(QString, result);
        QFETCH(int, openTasks);
        Fixture f;
        QString existingId;
        // "gone" uses an id that matches no task, so apply acts as if there were none.
        if (existing == QLatin1String("gone")) {
            existingId = QStringLiteral("no-such-task");
        } else if (!existing.isEmpty()) {
            existingId = f.tasks.createTask({ { "title", "Renew" }, { "dueDate", "2027-01-01" } }).id();
            if (existing == QLatin1String("done"))
                f.tasks.toggleComplete(existingId);
        }
        // The snapshot taken before apply is what revert must reproduce exactly.
        const QList<Record> before = f.tasks.tasks();
        const ReminderTasks::Applied applied
            = ReminderTasks::apply(f.tasks, existingId, title, due, QStringLiteral("Course expires on 2027-03-01"));
        if (result == QLatin1String("none"))
            QCOMPARE(applied.taskId, QString());
        else if (result == QLatin1String("same"))
            QCOMPARE(applied.taskId, existingId);
        else
            QVERIFY(!applied.taskId.isEmpty() && applied.taskId != existingId);
        // Open tasks are counted over the whole store, so a completed task left in place is not
        // counted.
        int open = 0;
        for (const Record &task : f.tasks.tasks())
            open += task.boolean(tasks::Completed) ? 0 : 1;
        QCOMPARE(open, openTasks);
        if (!applied.taskId.isEmpty()) {
            const Record task = f.tasks.findTask(applied.taskId);
            // Title and due date are checked only on open tasks, because a completed one is kept
            // as it was.
            if (!task.boolean(tasks::Completed)) {
                QCOMPARE(task.text(tasks::Title), title);
                QCOMPARE(task.text(tasks::DueDate), due.toString(Qt::ISODate));
            }
            // A new task is tagged only "career", has no priority, no list and no due time, and
            // carries the notes passed to apply.
            if (result == QLatin1String("new")) {
                QCOMPARE(task.variant(tasks::Tags).toStringList(), QStringList { "career" });
                QCOMPARE(task.text(tasks::Notes), QStringLiteral("Course expires on 2027-03-01"));
                QCOMPARE(task.text(tasks::Priority), QStringLiteral("none"));
                QVERIFY(task.at(tasks::ListId).isEmptyValue());
                QVERIFY(task.at(tasks::DueTime).isEmptyValue());
            }
        }
        // Reverting (the record's own write failed) puts the tasks back.
        ReminderTasks::revert(f.tasks, applied);
        QCOMPARE(f.tasks.tasks(), before);
    }

    void reminderTitleIsCut()
    {
        Fixture f;
        // The 250-character title is cut to 200 characters when the task is stored.
        const QString longTitle(250, QLatin1Char('x'));
        const ReminderTasks::Applied applied = ReminderTasks::apply(f.tasks, {}, longTitle, QDate(2027, 1, 1), {});
        QCOMPARE(f.tasks.findTask(applied.taskId).text(tasks::Title).size(), 200);
        // The same long title again keeps the task.
        QCOMPARE(ReminderTasks::apply(f.tasks, applied.taskId, longTitle, QDate(2027, 1, 1), {}).taskId, applied.taskId);
        QCOMPARE(f.tasks.tasks().size(), 1);
    }

    void activities()
    {
        Fixture f;
        // The title is trimmed, and 1 + 1/3 = 1.333… is rounded to two decimals, 1.33.
        const Record first = f.logged(QStringLiteral("  IFRS webinar "), QStringLiteral("2026-03-01"), 1.0 + 1 / 3.0);
        QCOMPARE(first.text(AF::Activity), QStringLiteral("IFRS webinar"));
        QCOMPARE(first.number(AF::Hours), 1.33);
        // Advancing the clock gives the second activity a later creation time, which decides the
        // order between the two on 2026-03-01.
        f.clock.advanceMs(1000);
        const Record second = f.logged(QStringLiteral("Ethics course"), QStringLiteral("2026-03-01"), 4);
        f.logged(QStringLiteral("Old"), QStringLiteral("2025-03-01"), 2);
        // Newest date first, then newest created.
        QCOMPARE(f.store.activities().first().id(), second.id());
        QCOMPARE(f.store.activities().last().text(AF::Activity), QStringLiteral("Old"));

        // Each of these values is refused with a message: 0, 0.004 (which rounds to 0.00), a
        // negative value and 1000.5; the failing value is reported with the check.
        for (double hours : { 0.0, 0.004, -1.0, 1000.5 }) {
            QVERIFY2(!failureOf([&] { f.logged(QStringLiteral("Zero"), QStringLiteral("2026-01-01"), hours); })
                          .message()
                          .isEmpty(),
                     qPrintable(QString::number(hours)));
        }
        QCOMPARE(failureOf([&] { f.logged(QStringLiteral(" "), QStringLiteral("2026-01-01"), 1); }).message(),
                 QStringLiteral("Describe the activity."));
        QCOMPARE(f.store.activities().size(), 3);

        // An edit that passes only some fields keeps the others and the original creation time.
        const Record edited = f.store.saveActivity(first.id(), { { "hours", 2.5 }, { "category", "Ethics" } });
        QCOMPARE(edited.number(AF::Hours), 2.5);
        QCOMPARE(edited.at(AF::CreatedAt), first.at(AF::CreatedAt));
        QCOMPARE(edited.text(AF::Activity), QStringLiteral("IFRS webinar"));
    }

    void settingsMergeOverDefaults()
    {
        Fixture f;
        f.logged(QStringLiteral("Old"), QStringLiteral("2024-03-01"), 2);
        // No settings record exists yet, and settings() still reports 2024, the year of the only
        // logged activity.
        QVERIFY(f.store.storedSettings().isNull());
        QCOMPARE(f.store.settings().cycleStartYear, 2024);
        // The record is saved under the fixed id "pe", and fields left out come from the defaults,
        // such as the 120-hour cycle target.
        const Record saved = f.store.saveSettings({ { "yearlyTargetHours", 0 } });
        QCOMPARE(saved.id(), QStringLiteral("pe"));
        QCOMPARE(saved.number(growth::CareerSettingsField::YearlyTargetHours), 0.0);
        QCOMPARE(saved.integer(growth::CareerSettingsField::CycleStartYear), 2024);
        QCOMPARE(saved.number(growth::CareerSettingsField::CycleTargetHours), 120.0);
        // The second save merges over the stored record: the yearly 0 stays and the creation time
        // is kept.
        const Record again = f.store.saveSettings({ { "cycleYears", 1 } });
        QCOMPARE(again.number(growth::CareerSettingsField::YearlyTargetHours), 0.0);
        QCOMPARE(again.at(growth::CareerSettingsField::CreatedAt), saved.at(growth::CareerSettingsField::CreatedAt));
        QCOMPARE(failureOf([&] { f.store.saveSettings({ { "cycleYears", 11 } }); }).message(),
                 QStringLiteral("A cycle is 1 to 10 years."));
    }

    void courseReminders()
    {
        Fixture f;
        // No lead time is given, so the task is due 60 days before the expiry: 2026-09-30 gives
        // 2026-08-01.
        Record course = f.store.saveCourse({}, { { "title", " Scrum Master " }, { "kind", "certification" },
                                                 { "expiryDate", "2026-09-30" } });
        QCOMPARE(course.text(CF::Title), QStringLiteral("Scrum Master"));
        const QString taskId = course.text(CF::ReminderTaskId);
        Record task = f.tasks.findTask(taskId);
        QCOMPARE(task.text(tasks::Title), QStringLiteral("Renew Scrum Master"));
        QCOMPARE(task.text(tasks::DueDate), QStringLiteral("2026-08-01"));
        QCOMPARE(task.text(tasks::Notes), QStringLiteral("Certification expires on 2026-09-30"));

        // A new expiry moves the same task.
        course = f.store.saveCourse(course.id(), { { "expiryDate", "2027-09-30" }, { "remindDaysBefore", 30 } });
        QCOMPARE(course.text(CF::ReminderTaskId), taskId);
        QCOMPARE(f.tasks.findTask(taskId).text(tasks::DueDate), QStringLiteral("2027-08-31"));

        // Completed: progress 100 whatever was asked; the reminder stays.
        course = f.store.saveCourse(course.id(), { { "status", "completed" }, { "progress", 40 } });
        QCOMPARE(course.integer(CF::Progress), 100);
        QCOMPARE(course.text(CF::ReminderTaskId), taskId);

        // Dropped: the open reminder goes.
        course = f.store.saveCourse(course.id(), { { "status", "dropped" } });
        QVERIFY(course.at(CF::ReminderTaskId).isEmptyValue());
        QVERIFY(f.tasks.findTask(taskId).isNull());
    }

    // The bad link is refused before any task is written, so neither a course nor a task is left
    // behind.
    void invalidCourseChangesNoTask()
    {
        Fixture f;
        QCOMPARE(failureOf([&] {
                     f.store.saveCourse({}, { { "title", "Cert" }, { "expiryDate", "2027-01-01" }, { "link", "ftp://x" } });
                 }).message(),
                 QStringLiteral("Links start with https:// or http://"));
        QVERIFY(f.tasks.tasks().isEmpty());
        QVERIFY(f.store.courses().isEmpty());
    }

    void deleteTakesFileAndReminderAlong()
    {
        Fixture f;
        const Record certificate = f.file(QStringLiteral("scrum.pdf"));
        // No kind is set here, yet the expiry date alone is enough for a reminder task to be
        // created.
        const Record course = f.store.saveCourse({}, { { "title", "Scrum Master" }, { "expiryDate", "2027-09-30" },
                                                       { "certificateFileId", certificate.id() } });
        const QString taskId = course.text(CF::ReminderTaskId);
        QVERIFY(!taskId.isEmpty());

        // The returned Removed value holds the course, its certificate file and its open task, so
        // restoreRemoved can put all three back.
        const EducationStore::Removed removed = f.store.deleteCourse(course.id());
        QVERIFY(f.store.courses().isEmpty());
        QVERIFY(f.files.items().isEmpty());
        QVERIFY(f.tasks.findTask(taskId).isNull());

        f.store.restoreRemoved(removed);
        QCOMPARE(f.store.courses().first(), course);
        QCOMPARE(f.files.items().first(), certificate);
        QVERIFY(!f.tasks.findTask(taskId).isNull());

        // A completed reminder stays when the course goes; an activity
        // takes its certificate.
        f.tasks.toggleComplete(taskId);
        f.store.deleteCourse(course.id());
        QVERIFY(!f.tasks.findTask(taskId).isNull());
        const Record activity = f.logged(QStringLiteral("Audit day"), QStringLiteral("2026-05-01"), 8,
                                         { { "certificateFileId", certificate.id() } });
        f.store.deleteActivity(activity.id());
        QVERIFY(f.files.items().isEmpty());
    }

    void lockedAndMissing()
    {
        Fixture f;
        QCOMPARE(failureOf([&] { f.store.deleteActivity(QStringLiteral("nope")); }).message(),
                 QStringLiteral("That activity no longer exists."));
        // After reset, writes fail with the Locked kind instead of a validation message.
        f.store.reset();
        QCOMPARE(failureOf([&] { f.logged(QStringLiteral("x"), QStringLiteral("2026-01-01"), 1); }).kind(),
                 Error::Kind::Locked);
    }
};

QTEST_GUILESS_MAIN(EducationStoreTest)
#include "tst_EducationStore.moc"
