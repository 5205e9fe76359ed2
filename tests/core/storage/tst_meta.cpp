/*
 * Tests how LocalDatabase stores meta values and how a wrapped vault key converts to and from a
 * meta value. Each test opens a fresh StorageFixture, so every case starts from an empty database
 * in its own temporary folder. Most tests write with writeMeta and then call reopen, so the value
 * is read back from the file and not from the live connection. Damaged rows are planted through
 * the fixture's raw second connection. Wrapped keys are checked for their member order and stored
 * bytes, and for rejection when any one member is altered.
 */
#include "StorageTestSupport.h"

#include "Error.h"
#include "WrappedKeyMeta.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

#include <limits>

using namespace quillor;
using namespace quillor::storage;
using namespace quillor::storage::testing;

namespace {

// Mixes text, integer, boolean, null, a nested map, a double and bytes with a zero inside.
// Comparing the encoded bytes of the whole map then catches any member moved, dropped or changed
// in type.
QCborMap settingsLike()
{
    // Member order is part of the value: not alphabetical on purpose.
    QCborMap map;
    map.insert(QStringLiteral("timeZone"), QStringLiteral("Europe/Amsterdam"));
    map.insert(QStringLiteral("autoLockMinutes"), 15);
    map.insert(QStringLiteral("accent"), QStringLiteral("#0A84FF"));
    map.insert(QStringLiteral("businessEnabled"), false);
    map.insert(QStringLiteral("lastBackupAt"), QCborValue(nullptr));
    QCborMap nested;
    nested.insert(QStringLiteral("z"), 1.0);
    nested.insert(
        QStringLiteral("a"), QCborArray { 1, QStringLiteral("two"), QByteArray("\x00\x03", 2) });
    map.insert(QStringLiteral("nested"), nested);
    return map;
}

// Fresh random bytes on each call, so tests compare against the instance they built and never
// against fixed values. The test below shows that these lengths (16, 12, 48) are accepted, and the
// rejection rows change them by a few bytes.
crypto::WrappedKey sampleWrappedKey()
{
    crypto::WrappedKey key;
    key.salt = crypto::randomBytes(16);
    key.iterations = 600000;
    key.iv = crypto::randomBytes(12);
    key.wrapped = crypto::randomBytes(48);
    return key;
}

} // namespace

class MetaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesRoundTripExactly_data();
    void valuesRoundTripExactly();
    void writeReplacesAndDeleteIgnoresMissing();
    void damagedValueIsAStorageError();
    void wrappedKeyKeepsMembersAndBytes();
    void malformedWrappedKeyIsRejected_data();
    void malformedWrappedKeyIsRejected();
};

void MetaTest::valuesRoundTripExactly_data()
{
    // Edge rows include empty text and bytes, the largest qint64 and 1.0 stored as a double. The
    // type check in the test fails if a whole double comes back as an integer.
    QTest::addColumn<QCborValue>("value");
    QTest::newRow("text") << QCborValue(QStringLiteral("Hello “world” ✓"));
    QTest::newRow("empty text") << QCborValue(QString(""));
    QTest::newRow("integer") << QCborValue(2);
    QTest::newRow("negative integer") << QCborValue(-7);
    QTest::newRow("largest integer") << QCborValue(std::numeric_limits<qint64>::max());
    QTest::newRow("whole number kept a double") << QCborValue(1.0);
    QTest::newRow("fraction") << QCborValue(0.1);
    QTest::newRow("true") << QCborValue(true);
    QTest::newRow("false") << QCborValue(false);
    QTest::newRow("null") << QCborValue(nullptr);
    QTest::newRow("bytes with zeros") << QCborValue(QByteArray("\x00\xff\x00", 3));
    QTest::newRow("empty bytes") << QCborValue(QByteArray(""));
    QTest::newRow("list") << QCborValue(QCborArray { 1, true, QStringLiteral("x") });
    QTest::newRow("record with member order") << QCborValue(settingsLike());
    QTest::newRow("empty record") << QCborValue(QCborMap());
}

void MetaTest::valuesRoundTripExactly()
{
    QFETCH(QCborValue, value);
    StorageFixture f;
    f.db->writeMeta(QStringLiteral("settings"), value);
    // Destroys the LocalDatabase and opens a new one on the same folder, so readMeta must decode
    // what reached the file.
    f.reopen();
    const std::optional<QCborValue> read = f.db->readMeta(QStringLiteral("settings"));
    QVERIFY(read);
    QCOMPARE(read->type(), value.type());
    QCOMPARE(read->toCbor(), value.toCbor()); // same types, same member order, same bytes
    if (value.isMap())
        QCOMPARE(read->toMap().keys(), value.toMap().keys());
    // Meta writes must not add entries to the pending change list.
    QCOMPARE(f.db->pendingChangeCount(), 0);
}

void MetaTest::writeReplacesAndDeleteIgnoresMissing()
{
    StorageFixture f;
    // A key that was never written reads as an empty optional, not as an error.
    QVERIFY(!f.db->readMeta(QStringLiteral("deviceId")));
    f.db->writeMeta(QStringLiteral("deviceId"), QStringLiteral("one"));
    f.db->writeMeta(QStringLiteral("deviceId"), QStringLiteral("two"));
    f.db->writeMeta(QStringLiteral("syncState"), QCborMap());
    QCOMPARE(f.db->readMeta(QStringLiteral("deviceId")),
        std::optional<QCborValue>(QStringLiteral("two")));

    // Deleting a key that does not exist must not throw, and an empty list must delete nothing.
    f.db->deleteMeta({ QStringLiteral("deviceId"), QStringLiteral("never-there") });
    QVERIFY(!f.db->readMeta(QStringLiteral("deviceId")));
    QVERIFY(f.db->readMeta(QStringLiteral("syncState")));
    f.db->deleteMeta({});
    QVERIFY(f.db->readMeta(QStringLiteral("syncState")));
}

void MetaTest::damagedValueIsAStorageError()
{
    StorageFixture f;
    // Goes around writeMeta, so the stored value is not one that LocalDatabase encoded.
    f.raw().exec("INSERT INTO meta VALUES ('settings', x'bf61')"); // a map cut short
    try {
        f.db->readMeta(QStringLiteral("settings"));
        QFAIL("a damaged value was read");
    } catch (const Error &error) {
        QCOMPARE(error.kind(), Error::Kind::Storage);
        // The message must name the key, so a damaged row can be traced from the error alone.
        QVERIFY2(error.message().contains(QStringLiteral("settings")), qPrintable(error.message()));
    }
}

void MetaTest::wrappedKeyKeepsMembersAndBytes()
{
    StorageFixture f;
    const crypto::WrappedKey key = sampleWrappedKey();
    f.db->writeMeta(QStringLiteral("vaultKey"), wrappedKeyToMeta(key));
    f.reopen();

    const QCborValue stored = *f.db->readMeta(QStringLiteral("vaultKey"));
    const QCborMap map = stored.toMap();
    // The stored map starts with "v", which wrappedKeyToMeta adds itself because sampleWrappedKey
    // never sets it. The order must stay v, salt, iterations, iv, wrapped.
    QCOMPARE(map.keys(),
        (QList<QCborValue> { QStringLiteral("v"), QStringLiteral("salt"),
            QStringLiteral("iterations"), QStringLiteral("iv"), QStringLiteral("wrapped") }));
    QVERIFY(map.value(QStringLiteral("salt")).isByteArray());
    QVERIFY(map.value(QStringLiteral("wrapped")).isByteArray());

    const std::optional<crypto::WrappedKey> read = wrappedKeyFromMeta(stored);
    QVERIFY(read);
    QCOMPARE(read->v, 1);
    QCOMPARE(read->salt, key.salt);
    QCOMPARE(read->iterations, 600000);
    QCOMPARE(read->iv, key.iv);
    QCOMPARE(read->wrapped, key.wrapped);
}

void MetaTest::malformedWrappedKeyIsRejected_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QCborValue>("replacement");
    QTest::newRow("salt missing") << "salt" << QCborValue();
    QTest::newRow("salt as text") << "salt" << QCborValue(QStringLiteral("c2FsdA=="));
    QTest::newRow("salt of 15 bytes") << "salt" << QCborValue(QByteArray(15, 'x'));
    QTest::newRow("wrapped of 32 bytes") << "wrapped" << QCborValue(QByteArray(32, 'x'));
    QTest::newRow("iv of 16 bytes") << "iv" << QCborValue(QByteArray(16, 'x'));
    QTest::newRow("iterations as text") << "iterations" << QCborValue(QStringLiteral("600000"));
    QTest::newRow("iterations zero") << "iterations" << QCborValue(0);
    // 1 << 40 is 1,099,511,627,776, far above 600000, and must be refused rather than cut down.
    QTest::newRow("iterations beyond the limit") << "iterations" << QCborValue(qint64(1) << 40);
}

void MetaTest::malformedWrappedKeyIsRejected()
{
    QFETCH(QString, member);
    QFETCH(QCborValue, replacement);
    QCborMap map = wrappedKeyToMeta(sampleWrappedKey()).toMap();
    // A default QCborValue is undefined. The rows use it to mean that the member is removed
    // instead of replaced.
    if (replacement.isUndefined())
        map.remove(member);
    else
        map.insert(member, replacement);
    QVERIFY(!wrappedKeyFromMeta(map));
    // A value that is not a map gives an empty optional rather than an exception.
    QVERIFY(!wrappedKeyFromMeta(QCborValue(QStringLiteral("not a record"))));
}

QTEST_GUILESS_MAIN(MetaTest)
#include "tst_meta.moc"
