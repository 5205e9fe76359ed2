// The settings store on a real local database: loading and repairing what is
// stored, saving changes, rolling back when the write fails, resetting.

#include "Formats.h"
#include "SettingsStore.h"

#include "Clock.h"
#include "Database.h"
#include "Error.h"
#include "LocalDatabase.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillor;
using namespace quillor::settings;

// Runs the settings store against a real local database in a temporary folder, which init rebuilds
// before each test and cleanup removes after it. Each test builds a SettingsStore over m_db and
// calls load. It then drives update, updateOrError, reset or resetOrError and checks both the
// in-memory record and the stored meta row, read through stored(). failMetaWrites adds SQLite
// triggers through a second connection so that later writes fail, which tests the rollback paths.
// The fixed clock feeds the database and the Formats check.
class TestSettingsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loadWithoutStoredRecord();
    void loadRepairsStoredRecord();
    void loadSurvivesUndecodableBytes();
    void updateIsStored();
    void failedUpdateRollsBack();
    void unusableTimeZoneIsNotSaved();
    void reset();
    void failedResetChangesNothing();
    void formatsFollowTheStore();

private:
    // Makes every write of a meta row fail inside SQLite, as a full disk would.
    void failMetaWrites();
    // Reads the stored settings row. An absent row comes back as an undefined value, while bytes
    // that cannot be decoded make readMeta throw.
    QCborValue stored() const
    {
        return m_db->readMeta(QStringLiteral("settings")).value_or(QCborValue());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Fixed at 22:30 UTC on 1 March 2024, late enough that a zone nine hours ahead is already on 2
    // March.
    FixedClock m_clock { QDateTime(QDate(2024, 3, 1), QTime(22, 30), Qt::UTC) };
    std::unique_ptr<storage::LocalDatabase> m_db;
};

void TestSettingsStore::init()
{
    // Each test gets a new folder, so the database starts empty and no row carries over from an
    // earlier test.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<storage::LocalDatabase>(m_dir->path(), m_clock);
}

void TestSettingsStore::cleanup()
{
    // The database is released before the folder, so the file is closed before its folder is
    // deleted.
    m_db.reset();
    m_dir.reset();
}

void TestSettingsStore::failMetaWrites()
{
    // A second connection to the same file. The triggers it creates are part of the schema, so
    // they also apply to writes made through m_db.
    storage::Database side(m_db->filePath(), storage::Database::Mode::ReadWriteCreate);
    // RAISE(ABORT) cancels the statement with the given message, and there is one trigger for
    // inserting a new row and one for replacing an existing one.
    side.exec("CREATE TRIGGER fail_meta_insert BEFORE INSERT ON meta "
              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
              "CREATE TRIGGER fail_meta_update BEFORE UPDATE ON meta "
              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
}

void TestSettingsStore::loadWithoutStoredRecord()
{
    SettingsStore store(*m_db);
    QSignalSpy loaded(&store, &SettingsStore::loadedChanged);
    // A new store stays unloaded until load is called.
    QVERIFY(!store.isLoaded());

    store.load();
    QVERIFY(store.isLoaded());
    // load announces loadedChanged exactly once and falls back to the default record.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(store.settings(), Settings());
    // Loading writes nothing.
    QVERIFY(!m_db->readMeta(QStringLiteral("settings")).has_value());
}

void TestSettingsStore::loadRepairsStoredRecord()
{
    // The record mixes fields that are kept (theme, autoLockMinutes) with an accent value "red"
    // that repair does not keep and a field that Settings does not know.
    m_db->writeMeta(QStringLiteral("settings"),
        QCborMap { { QStringLiteral("accent"), QStringLiteral("red") },
            { QStringLiteral("theme"), QStringLiteral("dark") },
            { QStringLiteral("autoLockMinutes"), 5 }, { QStringLiteral("legacyField"), true } });
    SettingsStore store(*m_db);
    QSignalSpy changed(&store, &SettingsStore::changed);
    store.load();

    Settings expected;
    expected.theme = QStringLiteral("dark");
    expected.autoLockMinutes = 5;
    QCOMPARE(store.settings(), expected);
    // load emits changed once for the repaired record.
    QCOMPARE(changed.count(), 1);
    // settingsMap exposes the same repaired record by key.
    QCOMPARE(store.settingsMap().value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));

    // A stored value that is not a record at all.
    m_db->writeMeta(QStringLiteral("settings"), QCborValue(QStringLiteral("dark")));
    // Reloading a stored value that is not a map repairs it to the defaults.
    store.load();
    QCOMPARE(store.settings(), Settings());
}

void TestSettingsStore::loadSurvivesUndecodableBytes()
{
    {
        storage::Database side(m_db->filePath(), storage::Database::Mode::ReadWriteCreate);
        // Puts raw bytes into the row directly, bypassing writeMeta, so readMeta fails to decode
        // them, as the next check confirms.
        side.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('settings', x'ff00ff')");
    }
    QVERIFY_THROWS_EXCEPTION(Error, m_db->readMeta(QStringLiteral("settings")));

    SettingsStore store(*m_db);
    // load treats the unreadable row like a missing one: the store becomes loaded with the
    // defaults instead of throwing.
    store.load();
    QVERIFY(store.isLoaded());
    QCOMPARE(store.settings(), Settings());

    // The next change replaces the damaged row.
    store.update(QCborMap { { QStringLiteral("theme"), QStringLiteral("light") } });
    // stored() works again here because update replaced the row with one that decodes.
    QCOMPARE(Settings::repair(stored()).theme, QStringLiteral("light"));
}

void TestSettingsStore::updateIsStored()
{
    SettingsStore store(*m_db);
    store.load();
    // The spy is created after load, so it counts only the update.
    QSignalSpy changed(&store, &SettingsStore::changed);

    // update also accepts a QVariantMap, and only the fields it names change.
    store.update(QVariantMap { { QStringLiteral("theme"), QStringLiteral("dark") },
        { QStringLiteral("navOrder"), QVariantList { QStringLiteral("finance") } } });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store.settings().theme, QStringLiteral("dark"));
    QCOMPARE(store.settings().navOrder.first(), QStringLiteral("finance"));
    // The repaired order keeps "finance" first and fills in the other known ids, 18 in all.
    QCOMPARE(store.settings().navOrder.size(), 18);
    // The stored row is the whole repaired record.
    QCOMPARE(stored().toMap(), store.settings().toCbor());

    // A second device start reads it back.
    SettingsStore reopened(*m_db);
    reopened.load();
    QCOMPARE(reopened.settings(), store.settings());

    // From QML, success is empty text.
    QCOMPARE(store.updateOrError({ { QStringLiteral("displayName"), QStringLiteral("Anna") } }),
        QString());
    QCOMPARE(store.settings().displayName, QStringLiteral("Anna"));
}

void TestSettingsStore::failedUpdateRollsBack()
{
    SettingsStore store(*m_db);
    store.load();
    // A first successful write leaves a stored row to compare against after the failure.
    store.update(QCborMap { { QStringLiteral("theme"), QStringLiteral("dark") } });
    const Settings before = store.settings();
    const QCborValue storedBefore = stored();

    // The triggers go in after that write, so only the following writes fail.
    failMetaWrites();
    QSignalSpy changed(&store, &SettingsStore::changed);
    try {
        store.update(QCborMap { { QStringLiteral("accent"), QStringLiteral("#30D158") } });
        QFAIL("the failed write was reported as success");
    } catch (const Error &error) {
        // The SQLite abort reaches the caller as an Error of kind Storage.
        QCOMPARE(error.kind(), Error::Kind::Storage);
    }
    QCOMPARE(store.settings(), before);
    // The meta row is unchanged because the aborted write never landed.
    QCOMPARE(stored(), storedBefore);
    // Shown at once, then taken back; the last signal leaves the old record.
    QCOMPARE(changed.count(), 2);

    const QString message
        = store.updateOrError({ { QStringLiteral("accent"), QStringLiteral("#30D158") } });
    QVERIFY(!message.isEmpty());
    QCOMPARE(store.settings(), before);
}

void TestSettingsStore::unusableTimeZoneIsNotSaved()
{
    SettingsStore store(*m_db);
    store.load();
    for (const QCborValue &zone :
        { QCborValue(QStringLiteral("Mars/Olympus")), QCborValue(QString()), QCborValue(3) }) {
        try {
            // theme is included to show that a bad zone rejects the whole update, not just that
            // one field.
            store.update(QCborMap { { QStringLiteral("timeZone"), zone },
                { QStringLiteral("theme"), QStringLiteral("dark") } });
            QFAIL("an unusable zone was accepted");
        } catch (const Error &error) {
            QCOMPARE(error.kind(), Error::Kind::Validation);
            // subKind names the field that failed.
            QCOMPARE(error.subKind(), QStringLiteral("timeZone"));
        }
        QCOMPARE(store.settings(), Settings());
        // Validation fails before anything is written, so no row exists yet.
        QVERIFY(!m_db->readMeta(QStringLiteral("settings")).has_value());
    }

    store.update(QCborMap { { QStringLiteral("timeZone"), QStringLiteral("Asia/Tokyo") } });
    QCOMPARE(store.settings().timeZone, QStringLiteral("Asia/Tokyo"));

    // A stored zone this device does not know is kept, and other changes
    // (even ones that repeat the whole record) still save.
    m_db->writeMeta(QStringLiteral("settings"),
        QCborMap { { QStringLiteral("timeZone"), QStringLiteral("Mars/Olympus") } });
    store.load();
    QCOMPARE(store.settings().timeZone, QStringLiteral("Mars/Olympus"));
    Settings wanted = store.settings();
    wanted.theme = QStringLiteral("light");
    // wanted still carries the unknown zone. The update passes anyway, although the same zone was
    // rejected above when it came in as a new value.
    store.update(wanted.toCbor());
    QCOMPARE(store.settings(), wanted);
}

void TestSettingsStore::reset()
{
    SettingsStore store(*m_db);
    store.load();
    // Sets a few non-default fields so the reset has something to clear.
    store.update(QCborMap { { QStringLiteral("theme"), QStringLiteral("dark") },
        { QStringLiteral("businessEnabled"), false },
        { QStringLiteral("lastBackupAt"), QStringLiteral("2024-03-01T10:00:00.000Z") } });
    const Settings previous = store.settings();

    store.reset();
    QCOMPARE(store.settings(), Settings());
    // Reset stores the default record as a row rather than deleting the row.
    QCOMPARE(stored().toMap(), Settings().toCbor());

    // Undo of a reset writes the previous record back.
    store.update(previous.toCbor());
    QCOMPARE(store.settings(), previous);
}

void TestSettingsStore::failedResetChangesNothing()
{
    SettingsStore store(*m_db);
    store.load();
    store.update(QCborMap { { QStringLiteral("theme"), QStringLiteral("dark") } });
    const Settings before = store.settings();

    failMetaWrites();
    QSignalSpy changed(&store, &SettingsStore::changed);
    // resetOrError returns a non-empty message when the write fails.
    QVERIFY(!store.resetOrError().isEmpty());
    QCOMPARE(store.settings(), before);
    // Unlike a failed update, a failed reset emits no changed signal at all.
    QCOMPARE(changed.count(), 0);
    // The stored row still repairs to the record from before the reset.
    QCOMPARE(Settings::repair(stored()), before);
}

void TestSettingsStore::formatsFollowTheStore()
{
    SettingsStore store(*m_db);
    store.load();
    // Formats takes the zone and date format from the store and the current time from the clock.
    Formats formats(m_clock, store);
    QCOMPARE(formats.today(), QStringLiteral("2024-03-01")); // 23:30 in Amsterdam
    QSignalSpy today(&formats, &Formats::todayChanged);

    store.update(QCborMap { { QStringLiteral("timeZone"), QStringLiteral("Asia/Tokyo") },
        { QStringLiteral("dateFormat"), QStringLiteral("d MMM yyyy") } });
    // The new zone moves today across midnight, so todayChanged fires once for the single update
    // that sets both fields.
    QCOMPARE(today.count(), 1);
    // Tokyo is nine hours ahead of UTC, so 22:30 UTC is 07:30 on 2 March there.
    QCOMPARE(formats.today(), QStringLiteral("2024-03-02"));
    // date renders an ISO date with the stored pattern "d MMM yyyy".
    QCOMPARE(formats.date(formats.today()), QStringLiteral("2 Mar 2024"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
