// Sealed text: password-sealed backups.

#include "Crypto.h"
#include "CryptoTestSupport.h"
#include "ReferenceCrypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace quillor;
using namespace quillor::crypto;
using quillor::crypto::test::errorOf;

namespace {

// Tests password sealing of backup text. sealText derives a 32-byte key with PBKDF2-SHA-256 from
// the password and a random 16-byte salt, then encrypts with AES-256-GCM under a 12-byte IV, using
// the context as associated data. sealedToJson writes the result in a fixed member order. Each
// check runs both directions against the reference implementation: library output is read by the
// reference, and reference output from referenceSeal is opened by openSealed. Every kind of
// opening failure, from a wrong password to malformed JSON or a hostile iteration count, must
// surface as the single wrong-password error. Sealing with an out-of-range count is a general
// error instead. TestIterations keeps the fixture's key derivation cheap.
constexpr int TestIterations = 1000;
// Used as associated data on both sides, so opening under any other context, or none, fails.
const QString BackupContext = QStringLiteral("quillor-backup:v1");

// Aborts the whole run with qFatal on malformed test JSON, instead of returning an empty object
// that would look like just another failure case.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("test JSON does not parse: %s", qPrintable(error.errorString()));
    return object;
}

// A sealed text written by the reference implementation from the layout alone.
QByteArray referenceSeal(const QByteArray &textUtf8, const QByteArray &passwordUtf8,
                         const QByteArray &contextUtf8, int iterations)
{
    const QByteArray salt = reference::randomBytes(16);
    const QByteArray iv = reference::randomBytes(12);
    const QByteArray key = reference::pbkdf2(passwordUtf8, salt, iterations, 32);
    const QByteArray data = reference::gcmEncrypt(key, iv, textUtf8, contextUtf8);
    // Members are written in the order the layout regex expects: kdf (name, hash, iterations,
    // salt), then cipher (name, length, iv), then data.
    return R"({"kdf":{"name":"PBKDF2","hash":"SHA-256","iterations":)"
        + QByteArray::number(iterations) + R"(,"salt":")" + salt.toBase64()
        + R"("},"cipher":{"name":"AES-GCM","length":256,"iv":")" + iv.toBase64()
        + R"("},"data":")" + data.toBase64() + "\"}";
}

// Checks the exact user-facing message as well as the kind, so an error with the right kind but
// different text still fails.
void verifyWrongPassword(const std::optional<Error> &error)
{
    QVERIFY2(error, "expected the wrong-password error, nothing was thrown");
    QCOMPARE(error->kind(), Error::Kind::WrongPassword);
    QCOMPARE(error->message(), QStringLiteral("That password is not correct."));
}

} // namespace

class CryptoSealedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sealedTextLayoutIsReadableIndependently_data();
    void sealedTextLayoutIsReadableIndependently();
    void sealingUsesTheDefaultCount();
    void sealingTwiceGivesDifferentTexts();
    void openingFailsAsAWrongPassword_data();
    void openingFailsAsAWrongPassword();
    void sealingRefusesOutOfRangeCounts();

private:
    QByteArray m_sealed; // "backup" sealed under "pw" with BackupContext by the reference
};

void CryptoSealedTest::initTestCase()
{
    // initTestCase runs before the test functions' data functions, so the fixture exists when
    // openingFailsAsAWrongPassword_data parses it.
    m_sealed = referenceSeal("backup", "pw", BackupContext.toUtf8(), TestIterations);
}

void CryptoSealedTest::sealedTextLayoutIsReadableIndependently_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");

    QTest::newRow("short") << QStringLiteral("{\"version\":1}") << QStringLiteral("pw");
    // The spaces at both ends of this password must be kept, since the reference derives from its
    // exact UTF-8 bytes.
    QTest::newRow("outside ASCII") << QStringLiteral("Crème brûlée 🍮\nline two")
                                   << QStringLiteral(" p\u00e4ss \U0001F511 ");
    QTest::newRow("empty text") << QString() << QStringLiteral("pw");
    // 1 << 20 = 1,048,576 'x' characters, so the sealed data is 1,048,592 bytes.
    QTest::newRow("a megabyte") << QString(1 << 20, u'x') << QStringLiteral("pw");
}

void CryptoSealedTest::sealedTextLayoutIsReadableIndependently()
{
    QFETCH(QString, text);
    QFETCH(QString, password);

    // An explicit count of 1234 is easy to match in the regex and keeps the derivation fast.
    const QByteArray json = sealedToJson(sealText(text, password, BackupContext, 1234));
    // Members and their order exactly as documented, with nothing else.
    static const QRegularExpression layout(QString::fromLatin1(
        R"re(^\{"kdf":\{"name":"PBKDF2","hash":"SHA-256","iterations":1234,"salt":"([A-Za-z0-9+/=]+)"\},)re"
        R"re("cipher":\{"name":"AES-GCM","length":256,"iv":"([A-Za-z0-9+/=]+)"\},)re"
        R"re("data":"([A-Za-z0-9+/=]+)"\}$)re"));
    // Latin-1 is enough here because the JSON holds only names and Base64 strings. The regex is
    // anchored at both ends, so any extra member or whitespace fails the match.
    const QRegularExpressionMatch match = layout.match(QString::fromLatin1(json));
    QVERIFY2(match.hasMatch(), json.left(300).constData());

    const QByteArray salt = QByteArray::fromBase64(match.captured(1).toLatin1());
    const QByteArray iv = QByteArray::fromBase64(match.captured(2).toLatin1());
    const QByteArray data = QByteArray::fromBase64(match.captured(3).toLatin1());
    QCOMPARE(salt.size(), 16);
    QCOMPARE(iv.size(), 12);
    QCOMPARE(data.size(), text.toUtf8().size() + 16); // an empty text is just the tag

    // This is the derivation sealText must have used: the password's UTF-8, the captured salt,
    // 1234 iterations and 32 bytes.
    const QByteArray key = reference::pbkdf2(password.toUtf8(), salt, 1234, 32);
    QCOMPARE(reference::gcmDecrypt(key, iv, data, BackupContext.toUtf8()).value_or("(failed)"),
             text.toUtf8());

    // Read back through the library, after a trip through a JSON parser
    // (which forgets the member order).
    QCOMPARE(openSealed(parse(json), password, BackupContext), text);
    // And a text sealed from the layout alone opens.
    const QByteArray written =
        referenceSeal(text.toUtf8(), password.toUtf8(), BackupContext.toUtf8(), 1234);
    QCOMPARE(openSealed(parse(written), password, BackupContext), text);
}

void CryptoSealedTest::sealingUsesTheDefaultCount()
{
    // No count is passed, so the default applies. It is checked in the object and also in the
    // serialized text, where a comma must follow it because the salt comes next.
    const QJsonObject sealed = sealText(QStringLiteral("backup"), QStringLiteral("pw"), BackupContext);
    QCOMPARE(sealed.value(QLatin1String("kdf")).toObject().value(QLatin1String("iterations")),
             QJsonValue(600000));
    QVERIFY(sealedToJson(sealed).contains(R"("iterations":600000,)"));
    QCOMPARE(openSealed(sealed, QStringLiteral("pw"), BackupContext), QStringLiteral("backup"));
}

void CryptoSealedTest::sealingTwiceGivesDifferentTexts()
{
    // A count of 1 keeps both derivations instant. The kdf objects can differ only by salt and the
    // cipher objects only by IV.
    const QJsonObject a = sealText(QStringLiteral("same"), QStringLiteral("pw"), BackupContext, 1);
    const QJsonObject b = sealText(QStringLiteral("same"), QStringLiteral("pw"), BackupContext, 1);
    QVERIFY(a.value(QLatin1String("kdf")) != b.value(QLatin1String("kdf")));
    QVERIFY(a.value(QLatin1String("cipher")) != b.value(QLatin1String("cipher")));
    QVERIFY(a.value(QLatin1String("data")) != b.value(QLatin1String("data")));
}

void CryptoSealedTest::openingFailsAsAWrongPassword_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("context");

    const QJsonObject good = parse(m_sealed);
    const QString pw = QStringLiteral("pw");
    // Returns the fixture's compact JSON with one member replaced. With no object name, a
    // top-level member is set. Inside an object, an undefined value removes the member; a null
    // value elsewhere stays as JSON null.
    const auto changed = [&good](const char *object, const char *name, const QJsonValue &value) {
        QJsonObject sealed = good;
        if (!object) {
            sealed.insert(QLatin1String(name), value);
        } else {
            QJsonObject inner = sealed.value(QLatin1String(object)).toObject();
            if (value.isUndefined())
                inner.remove(QLatin1String(name));
            else
                inner.insert(QLatin1String(name), value);
            sealed.insert(QLatin1String(object), inner);
        }
        return QJsonDocument(sealed).toJson(QJsonDocument::Compact);
    };
    // Decodes a Base64 member, XORs bit 0 of one byte and re-encodes it, so the value is still
    // valid Base64 of the same length with one byte changed.
    const auto flippedBase64 = [&good](const char *object, const char *name, qsizetype index) {
        const QJsonValue value = object ? good.value(QLatin1String(object)).toObject().value(QLatin1String(name))
                                        : good.value(QLatin1String(name));
        QByteArray bytes = QByteArray::fromBase64(value.toString().toLatin1());
        bytes[index] = char(bytes[index] ^ 0x01);
        return QJsonValue(QString::fromLatin1(bytes.toBase64()));
    };

    // Case and a trailing space both matter: the password is used exactly as given.
    QTest::newRow("wrong password") << m_sealed << QStringLiteral("Pw") << BackupContext;
    QTest::newRow("password with a space") << m_sealed << QStringLiteral("pw ") << BackupContext;
    QTest::newRow("another context") << m_sealed << pw << QStringLiteral("quillor-backup:v2");
    QTest::newRow("no context") << m_sealed << pw << QString();
    QTest::newRow("data byte") << changed(nullptr, "data", flippedBase64(nullptr, "data", 0)) << pw << BackupContext;
    // The fixture seals the 6 bytes of "backup", so data is 6 + 16 = 22 bytes. Index 0 is
    // ciphertext and index 21 is the last tag byte.
    QTest::newRow("tag byte") << changed(nullptr, "data", flippedBase64(nullptr, "data", 21)) << pw << BackupContext;
    // Index 5 falls inside the 12-byte IV; index 15 is the last byte of the 16-byte salt.
    QTest::newRow("iv byte") << changed("cipher", "iv", flippedBase64("cipher", "iv", 5)) << pw << BackupContext;
    QTest::newRow("salt byte") << changed("kdf", "salt", flippedBase64("kdf", "salt", 15)) << pw << BackupContext;
    // 1001 instead of the fixture's 1000 derives a different key, which fails only at the tag
    // check.
    QTest::newRow("another count") << changed("kdf", "iterations", 1001) << pw << BackupContext;
    // AAAA decodes to 3 bytes, short of a 16-byte tag; the IV row below decodes to 16 zero bytes.
    QTest::newRow("data shorter than a tag") << changed(nullptr, "data", QStringLiteral("AAAA")) << pw << BackupContext;
    QTest::newRow("data not Base64") << changed(nullptr, "data", QStringLiteral("**")) << pw << BackupContext;
    QTest::newRow("data missing") << changed(nullptr, "data", QJsonValue::Null) << pw << BackupContext;
    QTest::newRow("iv of 16 bytes") << changed("cipher", "iv", QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")) << pw << BackupContext;
    QTest::newRow("iv missing") << changed("cipher", "iv", QJsonValue::Undefined) << pw << BackupContext;
    QTest::newRow("salt missing") << changed("kdf", "salt", QJsonValue::Undefined) << pw << BackupContext;
    QTest::newRow("kdf missing") << changed(nullptr, "kdf", QJsonValue::Null) << pw << BackupContext;
    // A valid JSON object with none of the sealed members must also read as a wrong password.
    QTest::newRow("not sealed at all") << QByteArray(R"({"tasks":[]})") << pw << BackupContext;
    // Hostile counts are refused before any derivation (with 2^31-1 the
    // derivation would run for hours and the test would time out).
    QTest::newRow("count 0") << changed("kdf", "iterations", 0) << pw << BackupContext;
    QTest::newRow("count -1") << changed("kdf", "iterations", -1) << pw << BackupContext;
    QTest::newRow("count 10,000,001") << changed("kdf", "iterations", 10000001) << pw << BackupContext;
    QTest::newRow("count 2^31-1") << changed("kdf", "iterations", 2147483647) << pw << BackupContext;
    // Neither 1e300 nor 1000.5 is a whole count in int range, and the string "1000" is not a
    // number at all; each must be refused like the counts above.
    QTest::newRow("count 1e300") << changed("kdf", "iterations", 1e300) << pw << BackupContext;
    QTest::newRow("count fractional") << changed("kdf", "iterations", 1000.5) << pw << BackupContext;
    QTest::newRow("count as text") << changed("kdf", "iterations", QStringLiteral("1000")) << pw << BackupContext;
}

void CryptoSealedTest::openingFailsAsAWrongPassword()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, password);
    QFETCH(QString, context);

    // parse runs inside errorOf but aborts with qFatal on bad JSON, so every row's JSON must
    // itself be parseable.
    verifyWrongPassword(errorOf([&] { openSealed(parse(json), password, context); }));
}

void CryptoSealedTest::sealingRefusesOutOfRangeCounts()
{
    // The same out-of-range counts that opening rejects are refused here at sealing time, with the
    // General kind instead of WrongPassword.
    for (const int iterations : {0, -1, 10000001}) {
        const auto error = errorOf(
            [&] { sealText(QStringLiteral("x"), QStringLiteral("pw"), BackupContext, iterations); });
        QVERIFY(error);
        QCOMPARE(error->kind(), Error::Kind::General);
    }
    // The untouched fixture opens: the failures above are the changes' doing.
    QCOMPARE(openSealed(parse(m_sealed), QStringLiteral("pw"), BackupContext),
             QStringLiteral("backup"));
}

QTEST_GUILESS_MAIN(CryptoSealedTest)
#include "tst_sealed.moc"
