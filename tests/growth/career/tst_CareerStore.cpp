// The job search on real stores: applications created first in their
// column, cards moved (orders, stage dates, the reminder task following the
// stage), the reminder kept in step through updates, deletes that take
// the files and the open reminder along in one transaction (and come back
// with undo, also after a reload), career files (the 10 MB limit checked
// before reading, safe download names) and the dialog's checks and files
// through the page.

#include "CareerPage.h"
#include "CareerStore.h"

#include "Crypto.h"
#include "Error.h"
#include "FailureOf.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Toasts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillor;
using namespace quillor::career;
using records::Record;
using quillor::testing::failureOf;
namespace AP = growth::ApplicationField;

namespace {

// Wires a real database in a temporary directory, a task store and a career store to one fixed
// clock, with a page over the career store. Members are built in declaration order. dir comes
// before db, whose path comes from dir, and clock comes before formats and db. The task store
// comes before the career store that takes it, and both stores and toasts come before the page.
// The constructor body then loads both stores with the vault key.
struct Fixture {
    Fixture()
        : formats(clock, settingsWith())
    {
        tasks.load(key);
        store.load(key);
    }
    static settings::Settings settingsWith()
    {
        settings::Settings s;
        // Dutch number formatting: a dot groups thousands and a comma marks decimals. The amount
        // checks and stored cents below depend on this.
        s.numberLocale = QStringLiteral("nl-NL");
        return s;
    }

    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    // The key is made once per fixture and reused by reload, so reading back needs no new key.
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    settings::Formats formats;
    tasks::TaskStore tasks { *db, clock, formats };
    CareerStore store { *db, clock, formats, tasks };
    Toasts toasts;
    CareerPage page { store, toasts };

    // Creates an application with the given company plus extra fields. The clock moves on by one
    // second before each one, so records made in a row get distinct timestamps.
    Record add(const QString &company, const QVariantMap &more = {})
    {
        QVariantMap fields { { "company", company } };
        fields.insert(more);
        clock.advanceMs(1000);
        return store.createApplication(fields);
    }
    // Company names of one stage in the order applications() returns. The tests read this as the
    // column's order from top to bottom.
    QStringList column(const QString &stage) const
    {
        QStringList names;
        for (const Record &application : store.applications())
            if (application.text(AP::Stage) == stage)
                names << application.text(AP::Company);
        return names;
    }
    // Tasks carrying exactly the one tag career, counted as the applications' reminders.
    QList<Record> careerTasks() const
    {
        QList<Record> found;
        for (const Record &task : tasks.tasks())
            if (task.list(tasks::Tags).size() == 1 && task.list(tasks::Tags).first().toString() == QLatin1String("career"))
                found << task;
        return found;
    }
    // Makes a file of the given size by resizing an empty one. It returns an empty path if the
    // file cannot be opened or sized.
    QString writeFile(const QString &name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            return QString();
        return path;
    }
    // Everything as stored on disk: both stores read back.
    void reload()
    {
        tasks.load(key);
        store.load(key);
    }
};

} // namespace

class CareerStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newApplicationsComeFirstInTheirColumn()
    {
        Fixture f;
        // Spaces around the company are trimmed before storing.
        f.add(QStringLiteral("  Canal Analytics "));
        f.add(QStringLiteral("Rijks Data"));
        // Each new application goes on top of Saved, so the second one made is listed first.
        QCOMPARE(f.column(QStringLiteral("saved")), (QStringList { "Rijks Data", "Canal Analytics" }));
        // New cards take orders -1, -2 and so on, so the newest has the lowest order.
        QCOMPARE(f.store.applications().first().number(AP::Order), -2.0);
        // failureOf runs the call and hands back the error it raised. Both a blank company and an
        // unknown id are refused.
        QCOMPARE(failureOf([&] { f.add(QStringLiteral("   ")); }).message(), QStringLiteral("Enter the company name."));
        QCOMPARE(failureOf([&] { f.store.updateApplication(QStringLiteral("gone"), {}); }).message(),
                 QStringLiteral("That application no longer exists."));
        // Neither failure stored anything: there are still just the two applications.
        QCOMPARE(f.store.applications().size(), 2);
    }

    void movingCards()
    {
        Fixture f;
        const Record a = f.add(QStringLiteral("A"));
        const Record b = f.add(QStringLiteral("B"));
        const Record c = f.add(QStringLiteral("C"));
        // Saved -> Interview with no dates: both dates become today, a
        // column of one keeps the card's own order.
        const Record moved = f.store.moveApplication(a.id(), QStringLiteral("interview"), f.store.today());
        QCOMPARE(moved.text(AP::AppliedDate), QStringLiteral("2026-12-15"));
        QCOMPARE(moved.text(AP::ResponseDate), QStringLiteral("2026-12-15"));
        QCOMPARE(moved.number(AP::Order), a.number(AP::Order));
        // Back to Saved keeps both dates; at the end of the column.
        const Record back = f.store.moveApplication(a.id(), QStringLiteral("saved"), QDate(2026, 12, 20));
        QCOMPARE(back.text(AP::AppliedDate), QStringLiteral("2026-12-15"));
        QCOMPARE(back.text(AP::ResponseDate), QStringLiteral("2026-12-15"));
        QCOMPARE(f.column(QStringLiteral("saved")), (QStringList { "C", "B", "A" }));
        // Before the first card (order -3): order -4; between -3 and -2: -2.5.
        QCOMPARE(f.store.moveApplication(a.id(), QStringLiteral("saved"), f.store.today(), c.id()).number(AP::Order), -4.0);
        QCOMPARE(f.store.moveApplication(a.id(), QStringLiteral("saved"), f.store.today(), b.id()).number(AP::Order), -2.5);
        // Orders are now C -3, A -2.5 and B -2.
        QCOMPARE(f.column(QStringLiteral("saved")), (QStringList { "C", "A", "B" }));
        // A drop onto itself changes nothing.
        const Record before = f.store.findApplication(a.id());
        // Dropping a card before itself returns the record unchanged and ignores the requested
        // stage too.
        QCOMPARE(f.store.moveApplication(a.id(), QStringLiteral("offer"), f.store.today(), a.id()), before);
        QCOMPARE(f.store.findApplication(a.id()), before);
    }

    void reminderFollowsTheApplication()
    {
        Fixture f;
        const Record created = f.add(QStringLiteral("Canal Analytics"),
                                     { { "role", "Data Analyst" }, { "stage", "applied" },
                                       { "nextAction", "Send thank-you email" }, { "nextActionDate", "2026-12-18" } });
        QCOMPARE(f.careerTasks().size(), 1);
        Record task = f.careerTasks().first();
        // The application keeps its reminder task's id; the update below moves that same task
        // instead of making a second one.
        QCOMPARE(created.text(AP::ReminderTaskId), task.id());
        QCOMPARE(task.text(tasks::Title), QStringLiteral("Send thank-you email (Canal Analytics)"));
        // Title and notes follow the reminder rules: the action plus the company, and the role at
        // the company.
        QCOMPARE(task.text(tasks::Notes), QStringLiteral("Job application: Data Analyst at Canal Analytics"));
        QCOMPARE(task.text(tasks::DueDate), QStringLiteral("2026-12-18"));
        // The reminder sits in no task list.
        QVERIFY(task.text(tasks::ListId).isEmpty());

        // A new date moves the same task.
        f.store.updateApplication(created.id(), { { "nextActionDate", "2026-12-19" } });
        QCOMPARE(f.careerTasks().size(), 1);
        QCOMPARE(f.careerTasks().first().text(tasks::DueDate), QStringLiteral("2026-12-19"));

        // Completed, then saved without changes: the completed task stays.
        f.tasks.toggleComplete(task.id());
        f.store.updateApplication(created.id(), { { "notes", "Went well" } });
        QCOMPARE(f.store.findApplication(created.id()).text(AP::ReminderTaskId), task.id());
        QVERIFY(f.tasks.findTask(task.id()).boolean(tasks::Completed));
        f.tasks.toggleComplete(task.id());

        // Rejected by a move: the open task goes.
        const Record rejected = f.store.moveApplication(created.id(), QStringLiteral("rejected"), f.store.today());
        QVERIFY(f.careerTasks().isEmpty());
        // The application's link is cleared along with the task.
        QVERIFY(rejected.at(AP::ReminderTaskId).isEmptyValue());
        // Reopened: a fresh task.
        f.store.moveApplication(created.id(), QStringLiteral("interview"), f.store.today());
        QCOMPARE(f.careerTasks().size(), 1);
    }

    void deleteTakesFilesAndOpenReminderAlong()
    {
        Fixture f;
        // Files stored straight from bytes, with a name and a type; only the first two get linked.
        const Record cv = f.store.storeFileBytes(QStringLiteral("cv.pdf"), QStringLiteral("application/pdf"), "abc");
        const Record letter = f.store.storeFileBytes(QStringLiteral("letter.pdf"), QString(), "de");
        const Record kept = f.store.storeFileBytes(QStringLiteral("other.pdf"), QString(), "f");
        // A next-action date without action text is enough to get a reminder task.
        const Record application = f.add(QStringLiteral("Canal"), { { "cvFileId", cv.id() },
                                                                    { "coverLetterFileId", letter.id() },
                                                                    { "nextActionDate", "2026-12-20" } });
        const QString taskId = application.text(AP::ReminderTaskId);
        QVERIFY(!taskId.isEmpty());

        // Removed holds what the delete took out, and restoreRemoved puts it back.
        const CareerStore::Removed removed = f.store.deleteApplications({ application.id() });
        QVERIFY(f.store.applications().isEmpty());
        // Only the unlinked file is left.
        QCOMPARE(f.store.items(CareerStore::Files), (QList<Record> { kept }));
        QVERIFY(f.tasks.findTask(taskId).isNull());
        // Reading both stores back from disk shows that the delete reached storage, for the
        // application and the task alike.
        f.reload();
        QVERIFY(f.store.applications().isEmpty());
        QVERIFY(f.tasks.findTask(taskId).isNull());

        f.store.restoreRemoved(removed);
        f.reload();
        // The restored application equals the one first created, and all three files and the task
        // return after another reload.
        QCOMPARE(f.store.findApplication(application.id()), application);
        QCOMPARE(f.store.items(CareerStore::Files).size(), 3);
        QVERIFY(!f.tasks.findTask(taskId).isNull());

        // A completed reminder is not the application's to delete; a
        // missing id fails and deletes nothing.
        f.tasks.toggleComplete(taskId);
        // One missing id fails the whole call, so the existing application is not deleted either.
        QCOMPARE(failureOf([&] { f.store.deleteApplications({ application.id(), QStringLiteral("gone") }); }).message(),
                 QStringLiteral("That application no longer exists."));
        QVERIFY(!f.store.findApplication(application.id()).isNull());
        // Deleting now succeeds but leaves the completed reminder in place.
        f.store.deleteApplications({ application.id() });
        QVERIFY(!f.tasks.findTask(taskId).isNull());
    }

    void writesNeedTheKey()
    {
        Fixture f;
        const Record application = f.add(QStringLiteral("Canal"));
        // reset on both stores drops the key they were loaded with. Creating and deleting then
        // fail with the Locked kind.
        f.store.reset();
        f.tasks.reset();
        QCOMPARE(failureOf([&] { f.add(QStringLiteral("Later")); }).kind(), Error::Kind::Locked);
        QCOMPARE(failureOf([&] { f.store.deleteApplications({ application.id() }); }).kind(), Error::Kind::Locked);
    }

    void filesOverTenMegabytesAreRefusedBeforeReading()
    {
        Fixture f;
        // One file sits exactly at CareerFiles::Limit and one is a byte over. The name with spaces
        // and parentheses appears in the message as given.
        const QString limit = f.writeFile(QStringLiteral("exactly.pdf"), CareerFiles::Limit);
        const QString over = f.writeFile(QStringLiteral("cv (final).pdf"), CareerFiles::Limit + 1);
        QVERIFY(!limit.isEmpty() && !over.isEmpty());
        const Error error = failureOf([&] { f.store.storeFile(over); });
        QCOMPARE(error.message(), QStringLiteral("“cv (final).pdf” is larger than 10 MB. Choose a smaller file."));
        // The refused file left nothing in the store.
        QVERIFY(f.store.items(CareerStore::Files).isEmpty());
        const Record stored = f.store.storeFile(limit);
        // The limit itself is allowed, and the stored size is the file's byte count.
        QCOMPARE(stored.integer(growth::CareerFileField::Size), CareerFiles::Limit);
        QCOMPARE(stored.text(growth::CareerFileField::Name), QStringLiteral("exactly.pdf"));
    }

    void downloadsUseASafeNameAndTheStoredBytes()
    {
        Fixture f;
        // The explicit length keeps the bytes after the embedded zero byte, which a plain C string
        // would cut off.
        const QByteArray bytes("%PDF-1.4 \x00\x01 binary", 20);
        // The name is made of parent-directory steps, both slash kinds, a leading dot and a
        // newline.
        const Record file = f.store.storeFileBytes(QStringLiteral("../..\\.hidden/cv\n.pdf"), QString(), bytes);
        // An empty type is stored as application/octet-stream.
        QCOMPARE(file.text(growth::CareerFileField::Type), QStringLiteral("application/octet-stream"));
        const QString safe = CareerFiles::safeName(file.text(growth::CareerFileField::Name));
        QVERIFY(!safe.contains(u'/') && !safe.contains(u'\\') && !safe.contains(u'\n') && !safe.startsWith(u'.'));
        // The newline became an underscore, and the last part of the name survives.
        QVERIFY(safe.endsWith(QStringLiteral("cv_.pdf")));

        const QString target = f.dir.filePath(safe);
        // download writes the stored bytes to a local file URL, and reading the file back gives
        // the same 20 bytes.
        QVERIFY(f.page.download(file.id(), QUrl::fromLocalFile(target)));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);

        // An empty id passed along with the real one causes no failure.
        f.store.deleteFiles({ file.id(), QString() });
        // Downloading a deleted file returns false and gives the reason in a toast.
        QVERIFY(!f.page.download(file.id(), QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("again.pdf")))));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("That file is no longer there."));
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QVariantMap>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QVariantMap base { { "company", "Canal" } };
        // Builds a form from the valid base plus the fields a row wants to break.
        const auto with = [&](const QVariantMap &more) {
            QVariantMap form = base;
            form.insert(more);
            return form;
        };
        QTest::newRow("blank company") << QVariantMap { { "company", "  " } } << "company" << "Enter the company name.";
        // Amounts follow the fixture's Dutch format, so 5.000 reads as five thousand and 4.500 as
        // four and a half thousand.
        QTest::newRow("range upside down") << with({ { "salaryFrom", "5.000" }, { "salaryTo", "4.500" } }) << "salaryTo"
                                           << "The top of the range is lower than the bottom.";
        QTest::newRow("unreadable from") << with({ { "salaryFrom", "lots" } }) << "salaryFrom"
                                         << "Enter an amount like 4.500 or 4500,00.";
        // Each amount field's message carries its own example.
        QTest::newRow("unreadable to") << with({ { "salaryTo", "12,3,4" } }) << "salaryTo"
                                       << "Enter an amount like 5.500 or 5500,00.";
        // A link needs an http or https scheme. The last row shows the scheme is accepted in upper
        // case too.
        QTest::newRow("bare host name") << with({ { "link", "canal.nl/jobs" } }) << "link"
                                        << "Links start with https:// or http://";
        QTest::newRow("reply before applying") << with({ { "appliedDate", "2026-12-10" }, { "responseDate", "2026-12-09" } })
                                               << "responseDate" << "The reply cannot be before the date you applied.";
        // An empty field marks a row that must pass, with both amount formats, grouped and with a
        // decimal comma, accepted.
        QTest::newRow("fine") << with({ { "link", "HTTPS://canal.nl" }, { "salaryFrom", "4.500" }, { "salaryTo", "5500,00" } })
                              << "" << "";
    }
    void dialogChecks()
    {
        QFETCH(QVariantMap, form);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        const QVariantMap errors = f.page.errors(form);
        if (field.isEmpty()) {
            // On failure the message lists the fields that reported errors.
            QVERIFY2(errors.isEmpty(), qPrintable(errors.keys().join(u',')));
            return;
        }
        QCOMPARE(errors.value(field).toString(), message);
        // save runs the same checks, refuses the form and stores nothing.
        QVERIFY(!f.page.save(QString(), form));
        QVERIFY(f.store.applications().isEmpty());
    }

    void dialogSavesWithStageDatesAndAmounts()
    {
        Fixture f;
        // New in Offer: applied today, no reply date.
        QVariantMap form = f.page.form(QString(), QStringLiteral("offer"));
        form.insert({ { "company", " Canal " }, { "salaryFrom", "4.500" }, { "salaryTo", "5500,50" } });
        QVERIFY(f.page.save(QString(), form));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Application at Canal added"));
        const Record offer = f.store.applications().first();
        QCOMPARE(offer.text(AP::AppliedDate), QStringLiteral("2026-12-15"));
        QVERIFY(offer.at(AP::ResponseDate).isEmptyValue());
        // 4.500 is 4500, stored as 450000 cents; 5500,50 becomes 550050 cents.
        QCOMPARE(offer.integer(AP::SalaryMinCents), 450000);
        QCOMPARE(offer.integer(AP::SalaryMaxCents), 550050);
        // Shown back with two decimals, no grouping.
        QVariantMap again = f.page.form(offer.id());
        QCOMPARE(again.value("salaryFrom").toString(), QStringLiteral("4500,00"));
        QCOMPARE(again.value("salaryTo").toString(), QStringLiteral("5500,50"));

        // An existing one whose stage changes gets the stage dates.
        QVariantMap saved = f.page.form(QString());
        saved.insert("company", "Rijks");
        QVERIFY(f.page.save(QString(), saved));
        const QString id = f.store.applications().first().id();
        QVariantMap edit = f.page.form(id);
        edit.insert("stage", "interview");
        QVERIFY(f.page.save(id, edit));
        QCOMPARE(f.toasts.lastMessage(), QStringLiteral("Application saved"));
        QCOMPARE(f.store.findApplication(id).text(AP::AppliedDate), QStringLiteral("2026-12-15"));
        QCOMPARE(f.store.findApplication(id).text(AP::ResponseDate), QStringLiteral("2026-12-15"));
    }

    void dialogFiles()
    {
        Fixture f;
        const QString cvPath = f.writeFile(QStringLiteral("cv.pdf"), 2000);
        const QString letterPath = f.writeFile(QStringLiteral("letter.pdf"), 100);
        // Counts the career files stored at the moment.
        const auto files = [&] { return f.store.items(CareerStore::Files).size(); };

        // Cancelling after attaching a CV leaves no file behind.
        QVariantMap form = f.page.form(QString());
        // attach stores the file at once and answers with a map holding "file", so cancelling is
        // what removes it.
        QVERIFY(f.page.attach(QUrl::fromLocalFile(cvPath)).contains(QStringLiteral("file")));
        QCOMPARE(files(), 1);
        f.page.cancel();
        QCOMPARE(files(), 0);

        // Saved with a CV: kept.
        form = f.page.form(QString());
        const QVariantMap cv = f.page.attach(QUrl::fromLocalFile(cvPath)).value("file").toMap();
        // 2000 bytes is about 1.95 KB, shown rounded as 2 KB.
        QCOMPARE(cv.value("sizeText").toString(), QStringLiteral("2 KB"));
        form.insert({ { "company", "Canal" }, { "cvFileId", cv.value("id") } });
        QVERIFY(f.page.save(QString(), form));
        const QString id = f.store.applications().first().id();
        QCOMPARE(files(), 1);

        // Replaced by another, then cancelled: the old CV stays, the upload goes.
        form = f.page.form(id);
        const QVariantMap other = f.page.attach(QUrl::fromLocalFile(letterPath)).value("file").toMap();
        form.insert("cvFileId", other.value("id"));
        // The new upload is stored alongside the saved CV until the dialog ends.
        QCOMPARE(files(), 2);
        f.page.cancel();
        // Cancel removes only what was uploaded since the form opened; the CV linked by the saved
        // application stays.
        QCOMPARE(files(), 1);
        QVERIFY(!f.store.findFile(cv.value("id").toString()).isNull());

        // Unlinked: the file stays until the application is stored.
        form = f.page.form(id);
        form.insert("cvFileId", QString());
        QVERIFY(!f.store.findFile(cv.value("id").toString()).isNull());
        // Saving without the CV link deletes the file that no application uses any more.
        QVERIFY(f.page.save(id, form));
        QCOMPARE(files(), 0);
        QVERIFY(f.store.findApplication(id).at(AP::CvFileId).isEmptyValue());

        // A failed upload reports why and stores nothing.
        f.page.form(id);
        const QString big = f.writeFile(QStringLiteral("huge.pdf"), CareerFiles::Limit + 1);
        // A refused upload answers with an "error" entry carrying the store's message instead of a
        // "file" entry.
        QCOMPARE(f.page.attach(QUrl::fromLocalFile(big)).value("error").toString(),
                 QStringLiteral("“huge.pdf” is larger than 10 MB. Choose a smaller file."));
        QCOMPARE(files(), 0);
    }

    void boardAndStats()
    {
        Fixture f;
        // With no applications the subtitle is the module's plain description.
        QCOMPARE(f.page.subtitle(), QStringLiteral("Job applications, education and courses"));
        f.add(QStringLiteral("Canal"), { { "stage", "applied" }, { "appliedDate", "2026-12-01" },
                                        { "nextAction", "Call Anna" }, { "nextActionDate", "2026-12-14" } });
        f.add(QStringLiteral("Rijks"), { { "stage", "rejected" }, { "appliedDate", "2026-11-01" } });
        // Only the applied one is open; the rejected one is not counted.
        QCOMPARE(f.page.subtitle(), QStringLiteral("1 open application"));
        const QVariantList columns = f.page.columns();
        // Six columns, one per stage; index 1 is Applied and index 4 is Rejected.
        QCOMPARE(columns.size(), 6);
        const QVariantMap applied = columns.at(1).toMap();
        QCOMPARE(applied.value("label").toString(), QStringLiteral("Applied"));
        QCOMPARE(applied.value("count").toInt(), 1);
        const QVariantMap card = applied.value("cards").toList().first().toMap();
        QCOMPARE(card.value("nextText").toString(), QStringLiteral("Call Anna · ") + f.formats.relativeDay("2026-12-14"));
        // The next action's date was the day before today, so the card marks it overdue.
        QVERIFY(card.value("nextOverdue").toBool());
        QCOMPARE(card.value("appliedText").toString(), QStringLiteral("Applied ") + f.formats.date("2026-12-01"));
        // A closed application shows no next step.
        const QVariantMap rejected = columns.at(4).toMap().value("cards").toList().first().toMap();
        QVERIFY(rejected.value("nextText").toString().isEmpty());

        // Two were applied for, the one reply is the rejection, and no record has both dates, so
        // the average shows a dash.
        const QVariantMap stats = f.page.stats();
        QCOMPARE(stats.value("applied").toInt(), 2);
        QCOMPARE(stats.value("rateText").toString(), QStringLiteral("50%"));
        QCOMPARE(stats.value("rateDetail").toString(), QStringLiteral("1 of 2 replied"));
        QCOMPARE(stats.value("averageText").toString(), QStringLiteral("–"));
        const QVariantList months = stats.value("months").toList();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.last().toMap().value("initial").toString(), QStringLiteral("D"));
        // Months end with December. November and December hold one application each and both get
        // share 0.8, while the empty October gets 0.
        QCOMPARE(months.last().toMap().value("share").toDouble(), 0.8);
        QCOMPARE(months.at(10).toMap().value("share").toDouble(), 0.8);
        QCOMPARE(months.at(9).toMap().value("share").toDouble(), 0.0);

        // page.move returns true and toasts the new column. The target is whichever application
        // the store lists last.
        QVERIFY(f.page.move(f.store.applications().last().id(), QStringLiteral("interview")));
        QVERIFY(f.toasts.lastMessage().endsWith(QStringLiteral(" moved to Interview")));
    }
};

QTEST_GUILESS_MAIN(CareerStoreTest)
#include "tst_CareerStore.moc"
