// The backup file: plain and sealed round trips, the import plan's counts
// and labels, and every file that must be refused with its own message
// while nothing changes.

#include "PortabilityTestSupport.h"

#include "Catalogue.h"
#include "Error.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

namespace {

// Tests the backup file end to end: a plain export must have its members in a fixed order and read
// back unchanged, a sealed export must open only with its password, and each malformed file must
// fail with its own message. It also checks that skipped records are listed, that import plans
// count and label each kind in merge and replace modes, and that the size limit spares Quillor's
// own files. Helpers build plain backups from a populated Fixture, wrap raw data text in a minimal
// version-1 envelope, and turn a read failure into the message a user would see.
const QString Exported = QStringLiteral("2026-12-15T09:00:00.000Z");

// Exports every store and the settings of the fixture, always stamped with Exported, so the header
// bytes are predictable.
QByteArray plainBackup(const Fixture &f)
{
    return BackupFile::writePlain(f.all.snapshotAll(), f.settings.settings(), Exported);
}

// Takes the bytes by value so they can be moved into readBytes; an error of any kind other than
// BackupFile becomes a placeholder text, so a wrong kind shows up as a message mismatch.
QString fileMessage(QByteArray bytes)
{
    const Error error = failureOf([&] { BackupFile::readBytes(std::move(bytes)); });
    return error.kind() == Error::Kind::BackupFile ? error.message() : QStringLiteral("<not a file error>");
}

QByteArray backupWith(const QByteArray &data, const QByteArray &extra = {})
{
    // The extra text lands after the data value and before the closing brace, so a caller can add
    // members or stray characters there.
    return "{\"format\":\"quillor-backup\",\"version\":1,\"exportedAt\":\"2026-12-15T09:00:00.000Z\",\"data\":" + data
        + extra + "}";
}

} // namespace

class BackupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plainBackupHasItsMembersInOrderAndReadsBack()
    {
        Fixture f;
        f.populate();
        const QByteArray bytes = plainBackup(f);
        // The prefix fixes the member order: format, version, appVersion, exportedAt, then data
        // opening with the lists section.
        QVERIFY(bytes.startsWith("{\"format\":\"quillor-backup\",\"version\":1,\"appVersion\":\"0.1.0\",\"exportedAt\":\"2026-12-15T09:00:00.000Z\",\"data\":{\"lists\":["));
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        // The data object holds one member per catalogue kind, even for kinds with no records.
        QCOMPARE(root.value("data").toObject().size(), records::Catalogue::KindCount);
        QCOMPARE(root.value("settings").toObject().value("timeZone").toString(), QStringLiteral("Europe/Amsterdam"));

        const ParsedImport parsed = parse(bytes);
        QCOMPARE(Fixture::json(parsed.data), f.current());
        QCOMPARE(parsed.exportedAt, std::optional<QString>(Exported));
        QVERIFY(parsed.settings.has_value());
        QVERIFY(parsed.problems.isEmpty());
        // The same device has everything already.
        const ImportPlan plan = planImport(f.all.snapshotAll(), parsed, ImportMode::Merge);
        QVERIFY(plan.isEmpty());
        QVERIFY(plan.write.isEmpty());
        // The populated fixture has two tasks, and both are equal to the copies in the file.
        QCOMPARE(plan.counts.value("tasks").unchanged, 2);
        // With a byte-order mark in front it reads the same.
        QCOMPARE(Fixture::json(parse("\xEF\xBB\xBF" + bytes).data), f.current());
    }

    void sealedBackupNeedsItsPassword()
    {
        Fixture f;
        f.populate();
        // The last argument appears as the kdf iteration count in the header checked next.
        const QByteArray sealed = BackupFile::seal(plainBackup(f), QStringLiteral("backup pass"), Exported, 1000);
        QVERIFY(sealed.startsWith("{\"format\":\"quillor-backup-encrypted\",\"version\":1,\"exportedAt\":\"2026-12-15T09:00:00.000Z\",\"kdf\":{\"name\":\"PBKDF2\",\"hash\":\"SHA-256\",\"iterations\":1000,\"salt\":\""));
        // A task title from the fixture must not appear in the sealed bytes.
        QVERIFY(!sealed.contains("Water the plants"));

        // A sealed file is recognised without a password: the outcome carries the sealed members
        // and no parsed import until openSealed is called.
        BackupFile::Outcome outcome = BackupFile::readBytes(sealed);
        QVERIFY(!outcome.parsed);
        QVERIFY(outcome.sealed);
        QCOMPARE(outcome.sealed->exportedAt, std::optional<QString>(Exported));
        // A wrong password fails with its own error kind, not with a file error.
        QCOMPARE(failureOf([&] { BackupFile::openSealed(*outcome.sealed, QStringLiteral("wrong pass")); }).kind(),
                 Error::Kind::WrongPassword);
        const ParsedImport parsed = BackupFile::openSealed(*outcome.sealed, QStringLiteral("backup pass"));
        QCOMPARE(Fixture::json(parsed.data), f.current());

        // Damaged or cut off: refused before any password is asked for.
        const QString damaged = QStringLiteral("This encrypted backup is damaged and cannot be opened.");
        // Each copy below alters one member of the sealed header or payload, and each must be
        // refused as damaged by readBytes alone.
        QByteArray noIterations = sealed;
        noIterations.replace("\"iterations\":1000", "\"iterations\":0");
        QCOMPARE(fileMessage(noIterations), damaged);
        QByteArray otherCipher = sealed;
        otherCipher.replace("\"length\":256", "\"length\":128");
        QCOMPARE(fileMessage(otherCipher), damaged);
        QByteArray badBase64 = sealed;
        badBase64.replace("\"data\":\"", "\"data\":\"*");
        QCOMPARE(fileMessage(badBase64), damaged);
        // Cut in half, the file is no longer JSON at all, so the generic not-JSON message wins
        // over the damaged one.
        QCOMPARE(fileMessage(sealed.left(sealed.size() / 2)),
                 QStringLiteral("This file isn't a Quillor backup (it isn't valid JSON)."));
        // A truncated payload that still parses fails authentication.
        BackupFile::Outcome cut = BackupFile::readBytes(sealed);
        // Dropping the last 40 characters of the payload leaves well-formed text, so only the
        // password check catches it, and it reports WrongPassword.
        cut.sealed->members.data.chop(40);
        QCOMPARE(failureOf([&] { BackupFile::openSealed(*cut.sealed, QStringLiteral("backup pass")); }).kind(),
                 Error::Kind::WrongPassword);
    }

    void filesThatAreNoBackupAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notJson = QStringLiteral("This file isn't a Quillor backup (it isn't valid JSON).");
        const QString notBackup = QStringLiteral("This file isn't a Quillor backup.");
        const QString newer = QStringLiteral("This backup was made by a newer version of Quillor. Update the app first.");
        const QString noData = QStringLiteral("This backup has no data in it.");
        // An empty file counts as invalid JSON, not as a missing backup.
        QTest::newRow("empty") << QByteArray() << notJson;
        QTest::newRow("not json") << QByteArray("hello") << notJson;
        QTest::newRow("broken json") << QByteArray("{\"format\":\"quillor-backup\",\"version\":1,\"data\":{\"tasks\":[") << notJson;
        // The extra "} x" closes the object early and leaves text after it, so the document as a
        // whole is not valid JSON.
        QTest::newRow("trailing garbage") << backupWith("{}", "} x") << notJson;
        // A stray 0xFF byte inside a string makes the text invalid UTF-8, which is refused as
        // invalid JSON.
        QTest::newRow("invalid utf-8") << QByteArray("{\"format\":\"quillor-backup\xff\"}") << notJson;
        QTest::newRow("another program") << QByteArray("{\"name\":\"my-app\",\"version\":\"1.0.0\"}") << notBackup;
        QTest::newRow("a list") << QByteArray("[1,2,3]") << notBackup;
        QTest::newRow("version 2") << QByteArray("{\"format\":\"quillor-backup\",\"version\":2,\"data\":{}}") << newer;
        // The version must be the number 1; the text "1" gets the same message as version 2.
        QTest::newRow("version as text") << QByteArray("{\"format\":\"quillor-backup\",\"version\":\"1\",\"data\":{}}") << newer;
        QTest::newRow("no data") << QByteArray("{\"format\":\"quillor-backup\",\"version\":1}") << noData;
        QTest::newRow("data a list") << QByteArray("{\"format\":\"quillor-backup\",\"version\":1,\"data\":[]}") << noData;
        // A sealed envelope without its kdf member is refused as damaged before any password is
        // asked for.
        QTest::newRow("sealed without kdf") << QByteArray("{\"format\":\"quillor-backup-encrypted\",\"version\":1,\"cipher\":{},\"data\":\"AA==\"}")
                                           << QStringLiteral("This encrypted backup is damaged and cannot be opened.");
    }
    void filesThatAreNoBackupAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(fileMessage(bytes), message);
    }

    void damagedRecordsAreSkippedAndListed()
    {
        // Seven invalid tasks: all skipped, five listed; a section that is no
        // list is named; data before the format member is read all the same.
        QByteArray tasks = "[";
        // Each of the seven tasks has an empty title, so all of them fail validation.
        for (int i = 0; i < 7; ++i)
            tasks += "{\"id\":\"t" + QByteArray::number(i) + "\",\"title\":\"\"},";
        tasks += "{\"id\":\"ok\",\"title\":\"Fine\",\"createdAt\":\"2026-01-01T00:00:00.000Z\",\"updatedAt\":\"2026-01-01T00:00:00.000Z\"},";
        // A second record with the id "ok" follows the valid one; only the first copy, titled
        // "Fine", is kept.
        tasks += "{\"id\":\"ok\",\"title\":\"Second copy\",\"createdAt\":\"2026-01-01T00:00:00.000Z\",\"updatedAt\":\"2026-01-01T00:00:00.000Z\"},";
        tasks += "3]";
        // The settings carry one valid field and one of the wrong type, so they are repaired field
        // by field.
        const QByteArray bytes = "{\"data\":{\"habits\":{\"oops\":1},\"tasks\":" + tasks
            + "},\"format\":\"quillor-backup\",\"version\":1,\"settings\":{\"theme\":\"dark\",\"autoLockMinutes\":\"soon\"}}";
        const ParsedImport parsed = parse(bytes);
        QCOMPARE(parsed.data.value("tasks").size(), 1);
        QCOMPARE(parsed.data.value("tasks").first().text(1), QStringLiteral("Fine"));
        QCOMPARE(parsed.skipped.value("tasks"), 8);
        QCOMPARE(parsed.skippedTotal(), 8);
        // Five task problems plus the one for the habits section.
        QCOMPARE(parsed.problems.size(), 6);
        QCOMPARE(parsed.problems.first(), QStringLiteral("Tasks #1: title is invalid."));
        QCOMPARE(parsed.problems.at(4), QStringLiteral("Tasks #5: title is invalid."));
        QCOMPARE(parsed.problems.last(), QStringLiteral("The habits section is not a list and was ignored."));
        QCOMPARE(parsed.unreadableSections, QStringList { "habits" });
        QVERIFY(!parsed.exportedAt);
        // Settings are repaired field by field.
        QCOMPARE(parsed.settings->theme, QStringLiteral("dark"));
        // The unreadable "soon" is replaced by 15 while the valid theme is kept.
        QCOMPARE(parsed.settings->autoLockMinutes, 15);
    }

    void plansCountAndLabelKindByKind()
    {
        Fixture f;
        f.populate();
        const RecordsByKind before = f.all.snapshotAll();
        ParsedImport parsed = parse(plainBackup(f));
        // The file: one task edited later, one task edited at the same moment
        // with other content, a task the device does not have; one task gone.
        QList<Record> tasks = parsed.data.value("tasks");
        Record later = tasks[0];
        later.set(u"title", QStringLiteral("Water the plants twice"));
        later.set(u"updatedAt", QStringLiteral("2026-12-15T10:00:00.000Z"));
        Record sameTime = tasks[1];
        sameTime.set(u"title", QStringLiteral("Same moment, other text"));
        Record added = tasks[0];
        added.set(u"id", QStringLiteral("new-task"));
        parsed.data.insert("tasks", { later, sameTime, added });
        parsed.data.remove("habits");

        const ImportPlan merge = planImport(before, parsed, ImportMode::Merge);
        // The task edited later is updated, the equal-time copy with other text stays unchanged,
        // and the new id is added.
        QCOMPARE(merge.counts.value("tasks").added, 1);
        QCOMPARE(merge.counts.value("tasks").updated, 1);
        QCOMPARE(merge.counts.value("tasks").unchanged, 1);
        QCOMPARE(merge.counts.value("tasks").removed, 0);
        QCOMPARE(merge.write.value("tasks").size(), 2); // the equal-time copy is not written
        // Habits were taken out of the file, and in a merge a kind missing from the file gets no
        // counts at all.
        QVERIFY(!merge.counts.contains("habits"));
        QCOMPARE(importTexts::merged(merge), QStringLiteral("Imported 1 new and 1 updated items"));

        const ImportPlan replace = planImport(before, parsed, ImportMode::Replace);
        // In a replace the equal-time copy with other text counts as updated too, so all three
        // file tasks are written.
        QCOMPARE(replace.counts.value("tasks").updated, 2);
        // The file has no habits and the device has one, so a replace removes it.
        QCOMPARE(replace.counts.value("habits").removed, 1);
        QCOMPARE(replace.totalRemoved(), 1);
        QCOMPARE(replace.write.value("tasks").size(), 3);

        // A section that could not be read keeps the device's records in a replace.
        parsed.unreadableSections = { "habits" };
        const ImportPlan keeping = planImport(before, parsed, ImportMode::Replace);
        // Listing habits as unreadable moves them into keep, so the replace removes nothing.
        QCOMPARE(keeping.keep, QStringList { "habits" });
        QCOMPARE(keeping.totalRemoved(), 0);
    }

    void labelsHaveTheirSingularForms_data()
    {
        // Each row gives a store name and the labels expected for a count of 1 and a count of 3.
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("many");
        QTest::newRow("wishes") << "wishItems" << "wish" << "wishes";
        QTest::newRow("letters") << "futureLetters" << "letter to your future self" << "letters to your future self";
        QTest::newRow("fuel") << "vehicleLogs" << "fuel or charging entry" << "fuel and charging entries";
        QTest::newRow("journal") << "journal" << "journal entry" << "journal entries";
        QTest::newRow("categories") << "categories" << "category" << "categories";
        QTest::newRow("activities") << "peActivities" << "education activity" << "education activities";
        // The settings kind has one label for both counts.
        QTest::newRow("settings") << "careerSettings" << "career settings" << "career settings";
        QTest::newRow("media") << "media" << "reading & media item" << "reading & media items";
    }
    void labelsHaveTheirSingularForms()
    {
        QFETCH(QString, store);
        QFETCH(QString, one);
        QFETCH(QString, many);
        QCOMPARE(importTexts::label(store, 1), one);
        QCOMPARE(importTexts::label(store, 3), many);
    }

    void restoredTextListsTheFileKinds()
    {
        ParsedImport parsed;
        // A default ParsedImport has no data, which gives the "nothing" text.
        QCOMPARE(importTexts::restored(parsed), QStringLiteral("Restored nothing"));
        Fixture f;
        f.populate();
        parsed = parse(plainBackup(f));
        // Categories are taken out so that the sentence lists only the five remaining kinds,
        // joined with a final "and".
        parsed.data.remove("categories");
        QCOMPARE(importTexts::restored(parsed),
                 QStringLiteral("Restored 1 task list, 2 tasks, 1 bill, 1 payment and 1 habit"));
        // With a single kind the sentence has no list separators.
        parsed.data = { { "tasks", parsed.data.value("tasks") } };
        QCOMPARE(importTexts::restored(parsed), QStringLiteral("Restored 2 tasks"));
    }

    void fileSizeLimits()
    {
        QTemporaryDir dir;
        // Another program's file over 200 MiB is refused before it is read.
        const QString big = dir.filePath("big.json");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[");
            // The file is one byte over the limit; the bytes past "[" are filled in by resize.
            QVERIFY(file.resize(BackupFile::OtherFileLimit + 1));
        }
        const Error tooBig = failureOf([&] { BackupFile::readFile(big); });
        QCOMPARE(tooBig.message(), QStringLiteral("That file is too big to be a Quillor backup."));
        // Exactly at the limit it is read (and found to be no JSON).
        {
            QFile file(big);
            QVERIFY(file.resize(BackupFile::OtherFileLimit));
        }
        QCOMPARE(failureOf([&] { BackupFile::readFile(big); }).message(),
                 QStringLiteral("This file isn't a Quillor backup (it isn't valid JSON)."));
        // looksOwn accepts both backup formats, a byte-order mark followed by a space, and a file
        // starting with the SQLite header; JSON from another program is not accepted.
        QVERIFY(BackupFile::looksOwn("{\"format\":\"quillor-backup-encrypted\",\"version\":1}"));
        QVERIFY(BackupFile::looksOwn("{\"format\":\"quillor-backup\",\"version\":1}"));
        QVERIFY(BackupFile::looksOwn("\xEF\xBB\xBF {\"format\":\"quillor-backup\""));
        QVERIFY(BackupFile::looksOwn("SQLite format 3"));
        QVERIFY(!BackupFile::looksOwn("{\"name\":\"x\"}"));
    }

    void ownBackupsOverTheLimitAreRead()
    {
        // A backup Quillor made is read back whatever its size: 300 MiB of
        // tasks with long notes, over the limit for other files.
        QTemporaryDir dir;
        const QString path = dir.filePath("big-backup.json");
        // Each task is about 5,110 bytes of JSON, so 63,000 of them come to about 322 million
        // bytes, above 300 MiB (314,572,800 bytes) and above OtherFileLimit.
        const QByteArray notes(4990, 'n');
        const int count = 63000;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"format\":\"quillor-backup\",\"version\":1,\"appVersion\":\"0.1.0\","
                       "\"exportedAt\":\"2026-12-15T09:00:00.000Z\",\"data\":{\"tasks\":[");
            for (int i = 0; i < count; ++i) {
                // Only the first record has no leading comma, so the array stays valid JSON.
                file.write((i ? ",{\"id\":\"t" : "{\"id\":\"t") + QByteArray::number(i) + "\",\"title\":\"Task\",\"notes\":\"" + notes
                           + "\",\"createdAt\":\"2026-01-01T00:00:00.000Z\",\"updatedAt\":\"2026-01-01T00:00:00.000Z\"}");
            }
            file.write("]}}");
        }
        QVERIFY(QFileInfo(path).size() > 300LL * 1024 * 1024);
        const BackupFile::Outcome outcome = BackupFile::readFile(path);
        QVERIFY(outcome.parsed);
        // Every record was read, and the last one keeps its 4990-character text, so nothing was
        // cut off at the end.
        QCOMPARE(outcome.parsed->data.value("tasks").size(), count);
        QCOMPARE(outcome.parsed->data.value("tasks").last().text(2).size(), notes.size());
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(BackupTest)
#include "tst_Backup.moc"
