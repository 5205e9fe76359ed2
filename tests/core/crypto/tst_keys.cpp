// The vault key: creating, wrapping, unwrapping and re-wrapping it, and the
// wrapped key record's layouts on the device and on the wire.

#include "Crypto.h"
#include "CryptoTestSupport.h"
#include "SecretText.h"
#include "ReferenceCrypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <climits>

using namespace quillor;
using namespace quillor::crypto;
using quillor::crypto::test::errorOf;
using quillor::crypto::test::flipped;
using quillor::crypto::test::hex;

namespace {

// Small counts keep the tests quick; the default count is checked where it is
// what is being tested.
constexpr int TestIterations = 1000;

// The vault key is 32 bytes, which is the only length accepted. The rawKeyBuffersAreWiped test
// shows that 31 bytes are refused.
const QByteArray RawKey =
    hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// A wrapped key written by the reference implementation from the documented
// layout alone.
WrappedKey referenceWrap(const QByteArray &raw, const QByteArray &passwordUtf8, int iterations)
{
    // Draws a fresh 16-byte salt and 12-byte IV, derives a 32-byte key from the password, and
    // seals the raw key with no associated data. For a 32-byte raw key, wrapped is 48 bytes.
    WrappedKey record;
    record.salt = reference::randomBytes(16);
    record.iterations = iterations;
    record.iv = reference::randomBytes(12);
    const QByteArray passwordKey =
        reference::pbkdf2(passwordUtf8, record.salt, iterations, 32);
    record.wrapped = reference::gcmEncrypt(passwordKey, record.iv, raw, {});
    return record;
}

// Returns nothing on a wrong password or a damaged field. Callers use value_or("(failed)") so that
// a failure shows up as a readable mismatch.
std::optional<QByteArray> referenceUnwrap(const WrappedKey &record, const QByteArray &passwordUtf8)
{
    const QByteArray passwordKey =
        reference::pbkdf2(passwordUtf8, record.salt, record.iterations, 32);
    return reference::gcmDecrypt(passwordKey, record.iv, record.wrapped, {});
}

// True when the handle encrypts with exactly these raw bytes.
bool holdsKey(const VaultKey &key, const QByteArray &raw)
{
    // Encrypts through the library with the associated data "tasks:a", then opens the result with
    // the reference code, using the raw bytes as the key and the same associated data. The
    // plaintexts match only if the handle's key is exactly those bytes.
    const QByteArray plaintext(R"({"id":"a"})");
    const EncryptedRecord record = encryptRecord(key, plaintext, QStringLiteral("tasks:a"));
    return reference::gcmDecrypt(raw, record.iv, record.data, "tasks:a") == plaintext;
}

// Checks both the error kind and the exact message the user would see.
void verifyWrongPassword(const std::optional<Error> &error)
{
    QVERIFY2(error, "expected the wrong-password error, nothing was thrown");
    QCOMPARE(error->kind(), Error::Kind::WrongPassword);
    QCOMPARE(error->message(), QStringLiteral("That password is not correct."));
}

} // namespace

// All test functions share one wrapped record, built in initTestCase. QtTest runs that before any
// other slot, including the _data functions that read it.
class CryptoKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void createdKeyIsWrappedWithTheDefaultCount();
    void wrappedKeyLayoutIsReadableIndependently();
    void wrappingTwiceGivesDifferentRecordsThatBothUnwrap();
    void recordWithAnotherCountUnwrapsAndRewrapsToTheDefault();
    void rawKeyBuffersAreWiped();
    void secretTextIsWipedWhereItLives();
    void passwordsAreTakenExactlyAsTyped_data();
    void passwordsAreTakenExactlyAsTyped();
    void damagedRecordIsAWrongPassword_data();
    void damagedRecordIsAWrongPassword();
    void newWrapsRefuseOutOfRangeCounts();
    void transportFormKeepsTheMemberOrder();
    void transportFormRejectsMalformedRecords_data();
    void transportFormRejectsMalformedRecords();

private:
    // The _data rows in damagedRecordIsAWrongPassword_data are built by altering copies of this
    // record.
    WrappedKey m_record; // RawKey wrapped under "pw" with TestIterations
};

// The exception is thrown and caught while the secret is still alive. The wipe at the end of the
// scope must still happen afterwards.
void CryptoKeysTest::secretTextIsWipedWhereItLives()
{
    const QString typed = QStringLiteral("correct horse");
    QString shared;
    {
        SecretText secret(typed);
        // Its own buffer: the caller's string is not the one it wipes.
        QVERIFY(secret.text().constData() != typed.constData());
        QCOMPARE(secret.text(), typed);
        // A copy taken from it (a closure's capture) shares the buffer...
        shared = secret.text();
        // Equal data pointers prove the two QStrings share one implicitly shared buffer, not two
        // equal copies.
        QCOMPARE(shared.constData(), secret.text().constData());
        try {
            throw Error::wrongPassword();
        } catch (const Error &) {
        }
    }
    // ...and leaving the scope wiped that very buffer, not a fresh copy.
    QCOMPARE(shared.size(), typed.size());
    // The wipe wrote zeros in place and kept the length, so every holder of the buffer now reads
    // zero characters.
    QCOMPARE(shared, QString(typed.size(), QChar(u'\0')));
    // The caller's string was copied into the secret's own buffer, so it keeps its text.
    QCOMPARE(typed, QStringLiteral("correct horse"));

    // Calling wipe explicitly before destruction empties the secret and zeroes any alias that
    // shares its buffer.
    SecretText early(typed);
    QString alias = early.text();
    early.wipe();
    QVERIFY(early.text().isEmpty());
    QCOMPARE(alias, QString(typed.size(), QChar(u'\0')));
}

// wrapKey takes the raw bytes by reference and wipes them, so a copy is passed to keep RawKey
// intact for later tests.
void CryptoKeysTest::initTestCase()
{
    QByteArray raw = RawKey;
    m_record = wrapKey(raw, QStringLiteral("pw"), TestIterations);
}

void CryptoKeysTest::createdKeyIsWrappedWithTheDefaultCount()
{
    const CreatedVaultKey created = createVaultKey(QStringLiteral("correct horse"));
    QVERIFY(created.key);
    QCOMPARE(created.wrapped.v, 1);
    // No count was given, so the default of 600000 applies. 48 bytes is the 32-byte key plus the
    // 16-byte tag.
    QCOMPARE(created.wrapped.iterations, 600000);
    QCOMPARE(created.wrapped.salt.size(), 16);
    QCOMPARE(created.wrapped.iv.size(), 12);
    QCOMPARE(created.wrapped.wrapped.size(), 48);

    const auto unwrapped = unwrapKey(created.wrapped, QStringLiteral("correct horse"));
    QVERIFY(unwrapped->sameKeyAs(*created.key));

    // Two new vaults never share a key.
    const CreatedVaultKey other = createVaultKey(QStringLiteral("correct horse"), TestIterations);
    QVERIFY(!other.key->sameKeyAs(*created.key));
}

void CryptoKeysTest::wrappedKeyLayoutIsReadableIndependently()
{
    // A password outside ASCII, with a space, shows the derivation runs over
    // the UTF-8 bytes exactly as typed.
    const QString password = QStringLiteral("caf\u00e9 \U0001F511");
    const QByteArray passwordUtf8("caf\xc3\xa9 \xf0\x9f\x94\x91");

    QByteArray raw = RawKey;
    // 1234 is not the default, which shows the record carries its own count.
    const WrappedKey record = wrapKey(raw, password, 1234);
    QCOMPARE(record.v, 1);
    QCOMPARE(record.salt.size(), 16);
    QCOMPARE(record.iterations, 1234);
    QCOMPARE(record.iv.size(), 12);
    QCOMPARE(record.wrapped.size(), 48);
    // wrapped = AES-256-GCM(PBKDF2(password, salt, iterations), iv, no associated data)
    QCOMPARE(referenceUnwrap(record, passwordUtf8).value_or("(failed)").toHex(), RawKey.toHex());

    // And the other way round: a record written from the layout alone unwraps.
    const WrappedKey written = referenceWrap(RawKey, passwordUtf8, 1234);
    // unwrapKey returns a handle, which is dereferenced for holdsKey.
    QVERIFY(holdsKey(*unwrapKey(written, password), RawKey));
}

void CryptoKeysTest::wrappingTwiceGivesDifferentRecordsThatBothUnwrap()
{
    QByteArray first = RawKey;
    QByteArray second = RawKey;
    const WrappedKey a = wrapKey(first, QStringLiteral("pw"), TestIterations);
    const WrappedKey b = wrapKey(second, QStringLiteral("pw"), TestIterations);
    // A fresh salt and IV are drawn on each wrap, so two wraps of the same key under the same
    // password still differ in every field.
    QVERIFY(a.salt != b.salt);
    QVERIFY(a.iv != b.iv);
    QVERIFY(a.wrapped != b.wrapped);

    const auto keyA = unwrapKey(a, QStringLiteral("pw"));
    const auto keyB = unwrapKey(b, QStringLiteral("pw"));
    QVERIFY(keyA->sameKeyAs(*keyB));
    QVERIFY(holdsKey(*keyA, RawKey));

    // Wrapping a handle gives a record for the same key too.
    const WrappedKey c = wrapKey(*keyA, QStringLiteral("other"), TestIterations);
    QVERIFY(unwrapKey(c, QStringLiteral("other"))->sameKeyAs(*keyA));
}

void CryptoKeysTest::recordWithAnotherCountUnwrapsAndRewrapsToTheDefault()
{
    const WrappedKey elsewhere = referenceWrap(RawKey, "old password", 1234);
    QVERIFY(holdsKey(*unwrapKey(elsewhere, QStringLiteral("old password")), RawKey));

    // With no count given, rewrapping moves the record to the default count and draws a new salt
    // and IV. The raw key stays the same.
    const WrappedKey rewrapped =
        rewrapKey(elsewhere, QStringLiteral("old password"), QStringLiteral("new password"));
    QCOMPARE(rewrapped.v, 1);
    QCOMPARE(rewrapped.iterations, 600000);
    QVERIFY(rewrapped.salt != elsewhere.salt);
    QVERIFY(rewrapped.iv != elsewhere.iv);
    // The vault key itself is unchanged, so every stored record still opens.
    QCOMPARE(referenceUnwrap(rewrapped, "new password").value_or("(failed)").toHex(),
             RawKey.toHex());
    // After rewrapping, the old password no longer opens the new record.
    verifyWrongPassword(
        errorOf([&] { unwrapKey(rewrapped, QStringLiteral("old password")); }));

    // A wrong old password fails as WrongPassword, even when a valid new count is supplied.
    verifyWrongPassword(errorOf([&] {
        rewrapKey(elsewhere, QStringLiteral("not it"), QStringLiteral("new password"), 10);
    }));
}

void CryptoKeysTest::rawKeyBuffersAreWiped()
{
    QByteArray raw = RawKey;
    // detach gives raw its own buffer, so the wipe happens in place and can be observed through
    // raw itself.
    raw.detach();
    // A count of 1 is the lowest allowed and keeps the derivation fast.
    wrapKey(raw, QStringLiteral("pw"), 1);
    QCOMPARE(raw, QByteArray(32, '\0'));

    raw = RawKey;
    raw.detach();
    const auto key = VaultKey::fromRawBytes(raw);
    QCOMPARE(raw, QByteArray(32, '\0'));
    QVERIFY(holdsKey(*key, RawKey));

    // A buffer shared with another QByteArray is not written through: the
    // other holder chose to keep its copy, and wiping it would corrupt it.
    QByteArray kept = RawKey;
    // shared and kept point at one buffer. The wipe must detach first: shared reads zeros
    // afterwards, while kept is untouched.
    QByteArray shared = kept;
    VaultKey::fromRawBytes(shared);
    QCOMPARE(shared, QByteArray(32, '\0'));
    QCOMPARE(kept, RawKey);

    // A 31-byte key is refused with a General error, but it is still wiped.
    QByteArray shortKey = RawKey.left(31);
    shortKey.detach();
    const auto error = errorOf([&] { VaultKey::fromRawBytes(shortKey); });
    QVERIFY(error);
    QCOMPARE(error->kind(), Error::Kind::General);
    QCOMPARE(shortKey, QByteArray(31, '\0'));
}

// Each row gives the password used to wrap, the password typed to unwrap, and whether unwrapping
// should succeed.
void CryptoKeysTest::passwordsAreTakenExactlyAsTyped_data()
{
    QTest::addColumn<QString>("wrappedUnder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");

    QTest::newRow("same") << "secret" << "secret" << true;
    QTest::newRow("spaces kept") << " secret " << " secret " << true;
    QTest::newRow("leading space dropped") << " secret" << "secret" << false;
    QTest::newRow("trailing space dropped") << "secret " << "secret" << false;
    QTest::newRow("space added") << "secret" << "secret " << false;
    QTest::newRow("other case") << "secret" << "Secret" << false;
    // No Unicode normalisation is applied: é as one code point and as e plus a combining accent
    // give different UTF-8 bytes, so different keys.
    QTest::newRow("composed vs decomposed") << QStringLiteral("caf\u00e9")
                                            << QStringLiteral("cafe\u0301") << false;
    QTest::newRow("decomposed both times") << QStringLiteral("cafe\u0301")
                                           << QStringLiteral("cafe\u0301") << true;
    // An empty password is allowed and works like any other.
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("empty vs space") << "" << " " << false;
}

void CryptoKeysTest::passwordsAreTakenExactlyAsTyped()
{
    QFETCH(QString, wrappedUnder);
    QFETCH(QString, typed);
    QFETCH(bool, opens);

    QByteArray raw = RawKey;
    const WrappedKey record = wrapKey(raw, wrappedUnder, TestIterations);
    if (opens)
        QVERIFY(holdsKey(*unwrapKey(record, typed), RawKey));
    else
        verifyWrongPassword(errorOf([&] { unwrapKey(record, typed); }));
}

// Each row damages one field of m_record. Every kind of damage, including a bad count, must look
// like a wrong password rather than a distinct error.
void CryptoKeysTest::damagedRecordIsAWrongPassword_data()
{
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("wrapped");

    const WrappedKey &r = m_record;
    // Index 0 of the salt and index 11 of the IV are their first and last bytes. In the 48-byte
    // wrapped field, index 0 is ciphertext and index 47 is the last tag byte.
    QTest::newRow("salt byte") << flipped(r.salt, 0) << r.iterations << r.iv << r.wrapped;
    QTest::newRow("iv byte") << r.salt << r.iterations << flipped(r.iv, 11) << r.wrapped;
    QTest::newRow("ciphertext byte") << r.salt << r.iterations << r.iv << flipped(r.wrapped, 0);
    QTest::newRow("tag byte") << r.salt << r.iterations << r.iv << flipped(r.wrapped, 47);
    // A different count derives a different password key, so the tag check fails.
    QTest::newRow("another count") << r.salt << r.iterations + 1 << r.iv << r.wrapped;
    // 47 bytes cuts into the tag, 32 bytes drops it entirely, and the extra "x" gives 49 bytes.
    QTest::newRow("wrapped truncated") << r.salt << r.iterations << r.iv << r.wrapped.left(47);
    QTest::newRow("wrapped without tag") << r.salt << r.iterations << r.iv << r.wrapped.left(32);
    QTest::newRow("wrapped extended") << r.salt << r.iterations << r.iv << r.wrapped + "x";
    QTest::newRow("iv short") << r.salt << r.iterations << r.iv.left(11) << r.wrapped;
    QTest::newRow("iv empty") << r.salt << r.iterations << QByteArray() << r.wrapped;
    // Hostile counts are refused before any derivation; with INT_MAX a
    // derivation would run for hours and the test would time out.
    QTest::newRow("count 0") << r.salt << 0 << r.iv << r.wrapped;
    QTest::newRow("count -1") << r.salt << -1 << r.iv << r.wrapped;
    QTest::newRow("count 10,000,001") << r.salt << 10000001 << r.iv << r.wrapped;
    QTest::newRow("count INT_MAX") << r.salt << INT_MAX << r.iv << r.wrapped;
    QTest::newRow("count INT_MIN") << r.salt << INT_MIN << r.iv << r.wrapped;
}

void CryptoKeysTest::damagedRecordIsAWrongPassword()
{
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, wrapped);

    // v is kept from m_record. Only the four derivation and ciphertext fields come from the row.
    WrappedKey damaged = m_record;
    damaged.salt = salt;
    damaged.iterations = iterations;
    damaged.iv = iv;
    damaged.wrapped = wrapped;
    verifyWrongPassword(errorOf([&] { unwrapKey(damaged, QStringLiteral("pw")); }));
    // rewrapKey must report damage the same way, since it unwraps before wrapping again.
    verifyWrongPassword(errorOf(
        [&] { rewrapKey(damaged, QStringLiteral("pw"), QStringLiteral("new"), TestIterations); }));
}

void CryptoKeysTest::newWrapsRefuseOutOfRangeCounts()
{
    // Each count here is refused by wrapKey, by createVaultKey and by rewrapKey. For
    // createVaultKey the test only checks that something is thrown.
    for (const int iterations : {0, -1, 10000001, INT_MAX}) {
        QByteArray raw = RawKey;
        const auto wrapError =
            errorOf([&] { wrapKey(raw, QStringLiteral("pw"), iterations); });
        QVERIFY(wrapError);
        QCOMPARE(wrapError->kind(), Error::Kind::General);
        QVERIFY(errorOf([&] { createVaultKey(QStringLiteral("pw"), iterations); }));
        const auto rewrapError = errorOf([&] {
            rewrapKey(m_record, QStringLiteral("pw"), QStringLiteral("new"), iterations);
        });
        QVERIFY(rewrapError);
        QCOMPARE(rewrapError->kind(), Error::Kind::General);
    }
    // The edges of the range are allowed.
    QByteArray raw = RawKey;
    // A count of 1 is the lower edge and is accepted.
    QCOMPARE(wrapKey(raw, QStringLiteral("pw"), 1).iterations, 1);
}

void CryptoKeysTest::transportFormKeepsTheMemberOrder()
{
    WrappedKey record;
    // Writing 1 regardless of the stored v is checked below against expected.
    record.v = 7; // converting always writes 1
    for (int i = 0; i < 16; ++i)
        record.salt += char(i);
    record.iterations = 600000;
    for (int i = 16; i < 28; ++i)
        record.iv += char(i);
    for (int i = 100; i < 148; ++i)
        record.wrapped += char(i);

    // The expected text is the Base64 of the bytes filled in above, in the fixed member order v,
    // salt, iterations, iv, wrapped.
    const QByteArray expected =
        R"({"v":1,"salt":"AAECAwQFBgcICQoLDA0ODw==","iterations":600000,"iv":"EBESExQVFhcYGRob",)"
        R"("wrapped":"ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoOEhYaHiImKi4yNjo+QkZKT"})";
    // The serialized bytes are compared exactly, so member order matters here. The QJsonObject
    // comparison on the next line checks content only.
    QCOMPARE(record.toTransportJson(), expected);
    QCOMPARE(record.toTransport(), QJsonDocument::fromJson(expected).object());

    const WrappedKey read = WrappedKey::fromTransport(QJsonDocument::fromJson(expected).object());
    QCOMPARE(read.v, 1);
    QCOMPARE(read.salt, record.salt);
    QCOMPARE(read.iterations, record.iterations);
    QCOMPARE(read.iv, record.iv);
    QCOMPARE(read.wrapped, record.wrapped);

    // A real record survives the trip and still unwraps; `v` is not examined.
    QJsonObject transported = m_record.toTransport();
    // Both a different v and a missing v read back and unwrap, so v is ignored on input.
    transported.insert(QStringLiteral("v"), 2);
    QVERIFY(holdsKey(*unwrapKey(WrappedKey::fromTransport(transported), QStringLiteral("pw")),
                     RawKey));
    transported.remove(QStringLiteral("v"));
    QVERIFY(holdsKey(*unwrapKey(WrappedKey::fromTransport(transported), QStringLiteral("pw")),
                     RawKey));
}

void CryptoKeysTest::transportFormRejectsMalformedRecords_data()
{
    QTest::addColumn<QByteArray>("json");

    const QByteArray salt = R"("salt":"AAECAwQFBgcICQoLDA0ODw==")";
    const QByteArray iv = R"("iv":"EBESExQVFhcYGRob")";
    const QByteArray wrapped = R"("wrapped":"ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoOEhYaHiImKi4yNjo+QkZKT")";
    // Builds an otherwise valid record in which only the iterations value varies.
    const auto with = [&](const QByteArray &iterations) {
        return "{\"v\":1," + salt + ",\"iterations\":" + iterations + "," + iv + "," + wrapped + "}";
    };

    QTest::newRow("empty object") << QByteArray("{}");
    // Each "no ..." row drops exactly one required member.
    QTest::newRow("no salt") << "{\"v\":1,\"iterations\":1000," + iv + "," + wrapped + "}";
    QTest::newRow("no iv") << "{\"v\":1," + salt + ",\"iterations\":1000," + wrapped + "}";
    QTest::newRow("no wrapped") << "{\"v\":1," + salt + ",\"iterations\":1000," + iv + "}";
    QTest::newRow("no iterations") << "{\"v\":1," + salt + "," + iv + "," + wrapped + "}";
    QTest::newRow("salt as number") << QByteArray(R"({"v":1,"salt":16,"iterations":1000,)") + iv
            + "," + wrapped + "}";
    QTest::newRow("salt not Base64") << QByteArray(R"({"v":1,"salt":"not base64!","iterations":1000,)")
            + iv + "," + wrapped + "}";
    QTest::newRow("iterations as text") << with("\"1000\"");
    QTest::newRow("iterations fractional") << with("1000.5");
    QTest::newRow("iterations 0") << with("0");
    QTest::newRow("iterations -1") << with("-1");
    QTest::newRow("iterations 10,000,001") << with("10000001");
    // This value is beyond the range of int, and 1e300 is beyond any integer type, so neither can
    // be narrowed to a count.
    QTest::newRow("iterations beyond int") << with("4294967296600000");
    QTest::newRow("iterations huge") << with("1e300");
    QTest::newRow("iterations null") << with("null");
}

void CryptoKeysTest::transportFormRejectsMalformedRecords()
{
    QFETCH(QByteArray, json);

    QJsonParseError parseError;
    // Every row is valid JSON, so the refusal must come from fromTransport and not from the
    // parser. Malformed records are reported as WrongPassword, not as General.
    const QJsonObject object = QJsonDocument::fromJson(json, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    verifyWrongPassword(errorOf([&] { WrappedKey::fromTransport(object); }));
}

QTEST_GUILESS_MAIN(CryptoKeysTest)
#include "tst_keys.moc"
