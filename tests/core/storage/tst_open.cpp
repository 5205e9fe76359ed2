/*
 * Checks how LocalDatabase opens its SQLite file. It covers the fixed list of record stores and
 * the schema and settings a new file gets. It covers private permissions on the folder and its
 * files, and upgrades from older user_version numbers that add missing tables without touching
 * rows. It also covers how damaged, missing or unopenable files surface as Error::Kind::Storage
 * instead of ending the process. Most tests build a StorageFixture and inspect the file through
 * RawFile alongside the open database; the rest construct LocalDatabase directly on a temporary
 * folder with a FixedClock.
 */
#include "StorageTestSupport.h"

#include "Error.h"
#include "StoreNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

using namespace quillor;
using namespace quillor::storage;
using namespace quillor::storage::testing;

class OpenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordStoresInTheirFixedOrder();
    void newDatabaseHasEveryStoreAtVersion16();
    void fileAndFolderArePrivate();
    void olderVersionGainsMissingStoresAndKeepsData_data();
    void olderVersionGainsMissingStoresAndKeepsData();
    void newerVersionKeepsItsNumber();
    void committedDataSurvivesReopening();
    void closedDatabaseRefusesWorkUntilOpened();
    void truncatedFileIsAReadErrorNotACrash();
    void unopenableDatabaseThrowsWithThePath_data();
    void unopenableDatabaseThrowsWithThePath();
};

// recordStoreNames() must return exactly this list in exactly this order. Splitting the
// space-separated text gives 49 entries, and the size check catches a list edited without its
// count. The isRecordStore checks show that meta and changes are not record stores and that the
// name match is case-sensitive.
void OpenTest::recordStoresInTheirFixedOrder()
{
    const QStringList expected = QStringLiteral(
        "lists tasks bills payments categories habits journal goals notes noteFolders deadlines "
        "media readingGoals checklistTemplates checklistRuns vehicles vehicleLogs vehicleReminders "
        "bizProfile bizClients bizTimeEntries bizInvoices bizExpenses bizFiles recipes mealPlan "
        "groceryItems careerApplications peActivities courses careerFiles careerSettings "
        "attachments "
        "vaultItems homeMaintenance homeAppliances meters meterReadings homeContracts trips "
        "tripBookings packingTemplates wishItems lifeAreas dreams wheelRatings goalCheckins "
        "futureLetters yearThemes")
                                     .split(QLatin1Char(' '));
    QCOMPARE(expected.size(), 49);
    QCOMPARE(recordStoreNames(), expected);
    QVERIFY(isRecordStore(QStringLiteral("tasks")));
    QVERIFY(!isRecordStore(QStringLiteral("meta")));
    QVERIFY(!isRecordStore(QStringLiteral("changes")));
    QVERIFY(!isRecordStore(QStringLiteral("Tasks")));
}

// A fresh database sits at quilapp.sqlite inside the fixture's folder, carries user_version 16 and
// runs in WAL journal mode. The file must hold exactly 51 tables, and every StoreHistory entry,
// meta and changes included, must be among them.
void OpenTest::newDatabaseHasEveryStoreAtVersion16()
{
    StorageFixture f;
    QCOMPARE(f.db->filePath(), QDir(f.folder()).filePath(QStringLiteral("quilapp.sqlite")));
    RawFile raw = f.raw();
    QCOMPARE(raw.queryInt("PRAGMA user_version"), 16);
    QCOMPARE(raw.queryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), 51);
    for (const StoreIntroduction &store : StoreHistory)
        QVERIFY2(raw.hasTable(store.name), qPrintable(QString(store.name)));
    QCOMPARE(raw.queryText("PRAGMA journal_mode"), QStringLiteral("wal"));
}

// The folder starts readable and searchable by group and others. Opening must narrow it to the
// owner while keeping the owner's execute bit. The database file and its -wal file must end up
// with owner read and write only. The writeMeta call gives the database a write before the -wal
// file is required to exist.
void OpenTest::fileAndFolderArePrivate()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("loose"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    FixedClock clock(startTime());
    LocalDatabase db(folder, clock);
    db.writeMeta(QStringLiteral("deviceId"), QStringLiteral("abc"));

    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto other = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFileInfo folderInfo(folder);
    QVERIFY(folderInfo.permissions() & QFileDevice::ExeOwner);
    // Masking with every group and other bit must leave nothing set on the folder.
    QCOMPARE(folderInfo.permissions() & other, QFileDevice::Permissions());
    for (const QString &suffix : { QString(), QStringLiteral("-wal") }) {
        QFileInfo file(db.filePath() + suffix);
        QVERIFY2(file.exists(), qPrintable(file.filePath()));
        // ExeOwner is in neither mask, so the owner's execute bit on the files is not checked;
        // every other bit is.
        QCOMPARE(file.permissions() & (owner | other), owner);
    }
}

// Each row is a past user_version. The lower the number, the fewer StoreHistory entries the
// hand-built file starts with, and the more tables the open has to add.
void OpenTest::olderVersionGainsMissingStoresAndKeepsData_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("1: before bills and the change log") << 1;
    QTest::newRow("5: change log just added") << 5;
    QTest::newRow("12: before the vault") << 12;
    QTest::newRow("15: one version behind") << 15;
}

// Rebuilds by hand the tables an older version had, taking each StoreHistory entry whose version
// is at most the row's number, then opens the folder with LocalDatabase. The upgrade to 16 must
// add every missing table while the old task row and the meta value survive and no change entries
// appear for them. For version 5, every store introduced at 1 through 5 exists beforehand and the
// rest are created on open.
void OpenTest::olderVersionGainsMissingStoresAndKeepsData()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("quilapp.sqlite"));
    {
        // The schema an older version of the program created.
        RawFile old(path);
        for (const StoreIntroduction &store : StoreHistory) {
            if (store.version > version)
                continue;
            if (store.name == MetaStore)
                old.exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID");
            else if (store.name == ChangesStore)
                old.exec(
                    "CREATE TABLE changes (key TEXT PRIMARY KEY, tbl TEXT NOT NULL, id TEXT NOT "
                    "NULL, deleted INTEGER NOT NULL, at INTEGER NOT NULL) WITHOUT ROWID");
            else
                old.exec("CREATE TABLE \"" + QString(store.name).toUtf8()
                    + "\" (id TEXT PRIMARY KEY, iv BLOB NOT NULL, data BLOB NOT NULL) WITHOUT "
                      "ROWID");
        }
        // These bytes are not real ciphertext; the test only reads them back through readRows,
        // which hands back the stored bytes, so data must still be ffee.
        old.exec("INSERT INTO tasks VALUES ('t1', x'000102030405060708090a0b', x'ffee')");
        old.exec("INSERT INTO meta VALUES ('dataVersion', x'02')"); // CBOR for the integer 2
        // The file carries the older number, so the open sees it as that version rather than as a
        // current one.
        old.exec("PRAGMA user_version = " + QByteArray::number(version));
    }

    FixedClock clock(startTime());
    LocalDatabase db(folder, clock);

    RawFile raw(path);
    QCOMPARE(raw.queryInt("PRAGMA user_version"), 16);
    for (const StoreIntroduction &store : StoreHistory)
        QVERIFY2(raw.hasTable(store.name), qPrintable(QString(store.name)));
    const QList<StoredRow> tasks = db.readRows(QStringLiteral("tasks"));
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first().id, QStringLiteral("t1"));
    QCOMPARE(tasks.first().data, QByteArray::fromHex("ffee"));
    QCOMPARE(db.readMeta(QStringLiteral("dataVersion")), std::optional<QCborValue>(2));
    // The upgrade must not log the pre-existing row as a pending change.
    QCOMPARE(db.pendingChangeCount(), 0);
    // The added stores work like the others.
    db.writeRecords(newKey(), QStringLiteral("yearThemes"), { { QStringLiteral("2024"), "{}" } });
    QCOMPARE(db.readRows(QStringLiteral("yearThemes")).size(), 1);
}

// A file stamped above 16 keeps its number across an open instead of being rewritten to 16.
void OpenTest::newerVersionKeepsItsNumber()
{
    StorageFixture f;
    f.raw().exec("PRAGMA user_version = 17");
    f.reopen();
    QCOMPARE(f.raw().queryInt("PRAGMA user_version"), 17);
}

// The write logs one change entry. After reopening, both the record, decrypted with the same key,
// and that entry are still present, so neither lived only in memory.
void OpenTest::committedDataSurvivesReopening()
{
    StorageFixture f;
    f.db->writeRecords(
        f.key, QStringLiteral("notes"), { { QStringLiteral("n1"), recordJson("n1", "Hello") } });
    f.reopen();
    const StoreContents notes = f.db->readAllRecords(f.key, QStringLiteral("notes"));
    QCOMPARE(
        notes.records, (QList<RecordData> { { QStringLiteral("n1"), recordJson("n1", "Hello") } }));
    QCOMPARE(f.db->pendingChangeCount(), 1);
}

// 3000 records of about 300 characters each make the checkpointed file exceed 1,000,000 bytes.
// Cutting it to half plus 1000 bytes therefore removes real pages, not slack.
void OpenTest::truncatedFileIsAReadErrorNotACrash()
{
    StorageFixture f;
    QList<RecordData> records;
    for (int i = 0; i < 3000; ++i) {
        const QString id = QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0'));
        records.append({ id, recordJson(id, QString(300, QLatin1Char('x'))) });
    }
    f.db->writeRecords(f.key, QStringLiteral("notes"), records);
    const QString path = f.db->filePath();
    f.db.reset(); // closing checkpoints the log into the file
    QFile file(path);
    const qint64 full = file.size();
    QVERIFY(full > 1000000);
    QVERIFY(file.resize(full / 2 + 1000));

    // Whether opening already notices or the first read does, the damage is
    // a storage error the gate can show, never the end of the process.
    const auto readFails = [&] {
        try {
            if (!f.db)
                f.reopen();
            f.db->readAllRecords(f.key, QStringLiteral("notes"));
        } catch (const Error &error) {
            return error.kind() == Error::Kind::Storage;
        }
        return false;
    };
    QVERIFY(readFails());

    // Cut short while open, after a read mapped the whole file.
    QVERIFY(file.resize(full));
    // Removing the file makes the next reopen create a new database. It is filled with the same
    // records, closed, reopened and read back in full, so the second truncation hits an open
    // connection whose earlier full read succeeded.
    QFile::remove(path);
    f.reopen();
    f.db->writeRecords(f.key, QStringLiteral("notes"), records);
    f.db.reset();
    f.reopen();
    QCOMPARE(f.db->readAllRecords(f.key, QStringLiteral("notes")).records.size(), records.size());
    QVERIFY(QFile(path).resize(QFile(path).size() / 2 + 1000));
    QVERIFY(readFails());
}

// A LocalDatabase built from a clock alone starts closed, and both writes and reads throw until an
// open succeeds.
void OpenTest::closedDatabaseRefusesWorkUntilOpened()
{
    QTemporaryDir dir;
    FixedClock clock(startTime());
    LocalDatabase db(clock);
    QVERIFY(!db.isOpen());
    try {
        db.writeMeta(QStringLiteral("deviceId"), QStringLiteral("d"));
        QFAIL("a closed database took a write");
    } catch (const Error &error) {
        QCOMPARE(error.kind(), Error::Kind::Storage);
    }
    QVERIFY_THROWS_EXCEPTION(Error, db.readMeta(QStringLiteral("deviceId")));

    // A failed open leaves it closed; a later one works.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QVERIFY_THROWS_EXCEPTION(Error, db.open(blocker.fileName()));
    QVERIFY(!db.isOpen());
    db.open(dir.filePath(QStringLiteral("data")));
    QVERIFY(db.isOpen());
    db.writeMeta(QStringLiteral("deviceId"), QStringLiteral("d"));
    QCOMPARE(
        db.readMeta(QStringLiteral("deviceId")), std::optional<QCborValue>(QStringLiteral("d")));
}

// Each row names one way the folder or file is made unusable before opening; needsPermissions
// marks the rows that rely on file mode bits.
void OpenTest::unopenableDatabaseThrowsWithThePath_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("a folder in place of the file") << "folder" << false;
    QTest::newRow("a file that is not SQLite") << "garbage" << false;
    QTest::newRow("a file in place of the folder") << "fileAsFolder" << false;
    QTest::newRow("a full disk") << "diskFull" << false;
    QTest::newRow("an unreadable file") << "unreadable" << true;
    QTest::newRow("a read-only file") << "readOnly" << true;
}

// The first branch either puts a plain file where the folder belongs or creates the folder; the
// second damages the database path itself. For unreadable and readOnly, a real database is created
// and closed first, then its mode is set to no bits or to owner read only.
void OpenTest::unopenableDatabaseThrowsWithThePath()
{
    QFETCH(QString, damage);
    QFETCH(bool, needsPermissions);
    // The superuser is not bound by mode bits, so those rows would open successfully and fail the
    // test.
    if (needsPermissions && ::geteuid() == 0)
        QSKIP("Permissions do not bind the superuser.");

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    const QString path = QDir(folder).filePath(QStringLiteral("quilapp.sqlite"));
    if (damage == QLatin1String("fileAsFolder")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    if (damage == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (damage == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else if (damage == QLatin1String("unreadable") || damage == QLatin1String("readOnly")) {
        {
            FixedClock clock(startTime());
            LocalDatabase db(folder, clock);
        }
        QFile::setPermissions(path,
            damage == QLatin1String("readOnly") ? QFileDevice::ReadOwner
                                                : QFileDevice::Permissions());
    }

    FixedClock clock(startTime());
    // For diskFull, a FileSizeLimit of 0 is held while the constructor runs. It is reset straight
    // after in both branches, before QFAIL returns or the message checks run, so the limit never
    // outlives the attempt.
    std::optional<FileSizeLimit> full;
    if (damage == QLatin1String("diskFull"))
        full.emplace(0);
    try {
        LocalDatabase db(folder, clock);
        full.reset();
        QFAIL("the database opened");
    } catch (const Error &error) {
        full.reset();
        QCOMPARE(error.kind(), Error::Kind::Storage);
        // Whatever the cause, the message starts with the fixed phrase and contains the full
        // database path, even when the folder itself is what failed.
        QVERIFY2(error.message().startsWith(QStringLiteral("Could not open the database at ")),
            qPrintable(error.message()));
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(OpenTest)
#include "tst_open.moc"
