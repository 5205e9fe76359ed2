// Record encryption under the vault key: the stored row's layout, tampering,
// and the bulk RecordCipher.

#include "Crypto.h"
#include "CryptoTestSupport.h"
#include "ReferenceCrypto.h"

#include <QSet>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace quillor;
using namespace quillor::crypto;
using quillor::crypto::test::errorOf;
using quillor::crypto::test::flipped;
using quillor::crypto::test::hex;

namespace {

// Checks that vault-key record encryption stores each row as a 12-byte IV plus AES-256-GCM
// ciphertext and a 16-byte tag, with the context's UTF-8 as associated data. Rows are written and
// read both through the library and through the independent reference implementation. Two library
// paths are compared throughout: the one-shot encryptRecord/decryptRecord functions, which take a
// VaultKey and a QString context, and a RecordCipher built from a shared VaultKeyPtr, which takes
// associated-data bytes. RawKey is the one 32-byte key every test builds its VaultKey from, so the
// reference calls can use the same bytes.
const QByteArray RawKey =
    hex("c0ffee0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d");

// Every VaultKey in these tests comes from here, so the library and the reference always see
// identical raw key bytes.
VaultKeyPtr keyFrom(QByteArray raw)
{
    return VaultKey::fromRawBytes(raw);
}

} // namespace

class CryptoRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedRowLayoutIsReadableIndependently_data();
    void storedRowLayoutIsReadableIndependently();
    void everyEncryptionHasAFreshIv();
    void tamperedRowDoesNotDecrypt_data();
    void tamperedRowDoesNotDecrypt();
    void recordCipherMixesEncryptionAndDecryption();
    void recordCiphersOnSeveralThreadsNeverShareAnIv();
    void recordCipherNeedsAKey();
};

void CryptoRecordsTest::storedRowLayoutIsReadableIndependently_data()
{
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<QString>("context");

    QTest::newRow("task row") << QByteArray(R"({"id":"3f1c","title":"Pay rent","done":false})")
                              << QStringLiteral("tasks:3f1c");
    QTest::newRow("sync configuration") << QByteArray(R"({"url":"https://sync.example"})")
                                        << QStringLiteral("meta:syncConfig");
    // The whole context, second colon included, must be the associated data, or the reference
    // decrypt below fails.
    QTest::newRow("id with a colon") << QByteArray(R"({"id":"a:b"})") << QStringLiteral("notes:a:b");
    // The context is encoded as UTF-8 on both sides, so a non-ASCII context only round-trips if
    // the library encodes it the same way.
    QTest::newRow("text outside ASCII")
        << QStringLiteral(R"({"id":"é","title":"Crème brûlée 🍮"})").toUtf8()
        << QStringLiteral("recipes:\u00e9");
    // Empty plaintext gives data of exactly the tag: 0 + 16 = 16 bytes.
    QTest::newRow("empty plaintext") << QByteArray() << QStringLiteral("journal:2024-05-01");
}

void CryptoRecordsTest::storedRowLayoutIsReadableIndependently()
{
    QFETCH(QByteArray, plaintext);
    QFETCH(QString, context);
    const VaultKeyPtr key = keyFrom(RawKey);
    const QByteArray aad = context.toUtf8();

    // iv: 12 bytes; data: AES-256-GCM ciphertext || 16-byte tag; associated
    // data: the context's UTF-8. Both writers give that layout.
    RecordCipher cipher(key);
    // One layout is checked for both writers: encryptRecord takes the QString context, while the
    // cipher takes the already encoded bytes.
    const EncryptedRecord written[] = {
        encryptRecord(*key, plaintext, context),
        cipher.encrypt(plaintext, aad),
    };
    for (const EncryptedRecord &row : written) {
        QCOMPARE(row.iv.size(), 12);
        QCOMPARE(row.data.size(), plaintext.size() + 16);
        // value_or turns a reference failure into a string that differs from every plaintext row
        // here, so the failure shows as a mismatch rather than an empty optional.
        QCOMPARE(reference::gcmDecrypt(RawKey, row.iv, row.data, aad).value_or("(failed)"),
                 plaintext);
    }

    // A row written from the layout alone is read by both readers.
    const QByteArray iv = reference::randomBytes(12);
    // The IV comes from the reference's generator, so both readers must take the IV from the row
    // itself.
    const EncryptedRecord row{iv, reference::gcmEncrypt(RawKey, iv, plaintext, aad)};
    QCOMPARE(decryptRecord(*key, row, context), plaintext);
    QByteArray out;
    QVERIFY(cipher.decrypt(row, aad, out));
    QCOMPARE(out, plaintext);
}

void CryptoRecordsTest::everyEncryptionHasAFreshIv()
{
    const VaultKeyPtr key = keyFrom(RawKey);
    const QByteArray plaintext(R"({"id":"a"})");
    // Same key, plaintext and context twice: only a fresh IV can make the rows differ, and a
    // different IV changes the GCM output too.
    const EncryptedRecord first = encryptRecord(*key, plaintext, QStringLiteral("tasks:a"));
    const EncryptedRecord second = encryptRecord(*key, plaintext, QStringLiteral("tasks:a"));
    QVERIFY(first.iv != second.iv);
    QVERIFY(first.data != second.data);

    // Well past several IV batches of the bulk cipher.
    RecordCipher cipher(key);
    QSet<QByteArray> ivs;
    // A set of size 2000 means no IV repeated within one cipher, and none may equal the two IVs
    // from the free function.
    for (int i = 0; i < 2000; ++i)
        ivs.insert(cipher.encrypt(plaintext, "tasks:a").iv);
    QCOMPARE(ivs.size(), 2000);
    QVERIFY(!ivs.contains(first.iv) && !ivs.contains(second.iv));
}

void CryptoRecordsTest::tamperedRowDoesNotDecrypt_data()
{
    QTest::addColumn<QByteArray>("rawKey");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("context");

    // Every row starts from one reference-encrypted row and changes exactly one thing: a byte, the
    // context, a length or the key.
    const QString context = QStringLiteral("tasks:3f1c");
    const QByteArray plaintext(R"({"id":"3f1c","title":"Pay rent"})");
    const QByteArray iv = reference::randomBytes(12);
    const QByteArray data = reference::gcmEncrypt(RawKey, iv, plaintext, context.toUtf8());

    QTest::newRow("first ciphertext byte") << RawKey << iv << flipped(data, 0) << context;
    // GCM ciphertext is as long as the plaintext, so index plaintext.size() - 1 is the last
    // ciphertext byte and everything after it is tag.
    QTest::newRow("last ciphertext byte")
        << RawKey << iv << flipped(data, plaintext.size() - 1) << context;
    QTest::newRow("tag byte") << RawKey << iv << flipped(data, data.size() - 1) << context;
    QTest::newRow("iv byte") << RawKey << flipped(iv, 0) << data << context;
    QTest::newRow("moved to another id") << RawKey << iv << data << QStringLiteral("tasks:3f1d");
    QTest::newRow("moved to another store") << RawKey << iv << data << QStringLiteral("lists:3f1c");
    QTest::newRow("no context") << RawKey << iv << data << QString();
    QTest::newRow("data cut short") << RawKey << iv << data.left(data.size() - 1) << context;
    // 15 bytes cannot even hold the 16-byte tag; the empty row is the extreme of the same case.
    QTest::newRow("data shorter than a tag") << RawKey << iv << data.left(15) << context;
    QTest::newRow("data empty") << RawKey << iv << QByteArray() << context;
    QTest::newRow("iv of 11 bytes") << RawKey << iv.left(11) << data << context;
    // The right 12 bytes plus four zeros, so only the length is wrong.
    QTest::newRow("iv of 16 bytes") << RawKey << iv + QByteArray(4, '\0') << data << context;
    // Byte 31 is the last of the 32-byte key, giving a different key for the same row.
    QTest::newRow("another key") << flipped(RawKey, 31) << iv << data << context;
}

void CryptoRecordsTest::tamperedRowDoesNotDecrypt()
{
    QFETCH(QByteArray, rawKey);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, data);
    QFETCH(QString, context);
    const VaultKeyPtr key = keyFrom(rawKey);

    // An unreadable row is a general error for the caller to count, never
    // the wrong-password error.
    const auto error = errorOf([&] { decryptRecord(*key, {iv, data}, context); });
    QVERIFY(error);
    QCOMPARE(error->kind(), Error::Kind::General);

    RecordCipher cipher(key);
    // Pre-filled so the check below proves that a failed decrypt clears the output rather than
    // leaving the old record in it.
    QByteArray out("previous record");
    QVERIFY(!cipher.decrypt({iv, data}, context.toUtf8(), out));
    QVERIFY(out.isEmpty());
}

void CryptoRecordsTest::recordCipherMixesEncryptionAndDecryption()
{
    // One context serves both directions, row after row, and a failed
    // decryption leaves it usable.
    const VaultKeyPtr key = keyFrom(RawKey);
    RecordCipher cipher(key);
    QByteArray out;
    for (int i = 0; i < 50; ++i) {
        const QByteArray plaintext = QByteArray(R"({"id":")") + QByteArray::number(i) + "\"}";
        const QByteArray context = "tasks:" + QByteArray::number(i);
        const EncryptedRecord row = cipher.encrypt(plaintext, context);
        // Contexts run from tasks:0 to tasks:49 and are never tasks:x, so this read always fails;
        // the next read on the same cipher must still succeed.
        QVERIFY(!cipher.decrypt(row, "tasks:x", out));
        QVERIFY(cipher.decrypt(row, context, out));
        QCOMPARE(out, plaintext);
        // The free function must read what the cipher wrote, with the context converted back from
        // UTF-8.
        QCOMPARE(decryptRecord(*key, row, QString::fromUtf8(context)), plaintext);
    }

    // The cipher keeps working after the key handle itself is dropped (lock
    // while a worker finishes); the handle's page is wiped regardless.
    std::weak_ptr<const VaultKey> weak;
    std::unique_ptr<RecordCipher> outliving;
    {
        const VaultKeyPtr shortLived = keyFrom(RawKey);
        weak = shortLived;
        outliving = std::make_unique<RecordCipher>(shortLived);
    }
    // The only shared reference to the key has expired, so the cipher holds none, yet it still
    // encrypts with the same key bytes, as the reference decrypt below shows.
    QVERIFY(weak.expired());
    const EncryptedRecord row = outliving->encrypt("{}", "tasks:z");
    QCOMPARE(reference::gcmDecrypt(RawKey, row.iv, row.data, "tasks:z").value_or("(failed)"),
             QByteArray("{}"));
}

void CryptoRecordsTest::recordCiphersOnSeveralThreadsNeverShareAnIv()
{
    const VaultKeyPtr key = keyFrom(RawKey);
    constexpr int Threads = 4;
    constexpr int RowsPerThread = 1000;
    std::vector<std::vector<EncryptedRecord>> rows(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value so each thread keeps its own index; each thread appends only to
        // rows[t], so the vectors need no lock.
        workers.emplace_back([&, t] {
            RecordCipher cipher(key);
            for (int i = 0; i < RowsPerThread; ++i)
                rows[size_t(t)].push_back(cipher.encrypt("{\"id\":\"x\"}", "tasks:x"));
        });
    }
    for (std::thread &worker : workers)
        worker.join();

    QSet<QByteArray> ivs;
    // After join, one separate cipher decrypts all 4000 rows, so rows written by any thread's
    // cipher can be read by another.
    RecordCipher reader(key);
    QByteArray out;
    for (const auto &perThread : rows) {
        for (const EncryptedRecord &row : perThread) {
            ivs.insert(row.iv);
            QVERIFY(reader.decrypt(row, "tasks:x", out));
        }
    }
    // 4 × 1000 = 4000 distinct IVs means no two ciphers ever produced the same one.
    QCOMPARE(ivs.size(), Threads * RowsPerThread);
}

void CryptoRecordsTest::recordCipherNeedsAKey()
{
    // A null key handle throws from the constructor with the Locked kind, not General.
    const auto error = errorOf([] { RecordCipher cipher(nullptr); });
    QVERIFY(error);
    QCOMPARE(error->kind(), Error::Kind::Locked);
}

QTEST_GUILESS_MAIN(CryptoRecordsTest)
#include "tst_records.moc"
