// Known-answer tests for the primitives, and the Base64 codec.

#include "Crypto.h"
#include "CryptoTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::crypto;
using quillor::crypto::test::errorOf;
using quillor::crypto::test::hex;

// Checks each primitive against fixed expected outputs, and checks the Base64 codec in both
// directions.
class CryptoPrimitivesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pbkdf2KnownAnswers_data();
    void pbkdf2KnownAnswers();
    void aesGcmKnownAnswers_data();
    void aesGcmKnownAnswers();
    void base64KnownAnswers_data();
    void base64KnownAnswers();
    void base64RejectsMalformedText_data();
    void base64RejectsMalformedText();
    void randomBytesAreFreshEachTime();
};

void CryptoPrimitivesTest::pbkdf2KnownAnswers_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expected");

    // RFC 7914 section 11, PBKDF2-HMAC-SHA256 test vectors, dkLen = 64.
    QTest::newRow("RFC 7914 s11: passwd/salt, c=1")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << hex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
               "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // This row runs 80000 iterations and makes the test noticeably slower than the c=1 row.
    QTest::newRow("RFC 7914 s11: Password/NaCl, c=80000")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << hex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
               "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void CryptoPrimitivesTest::pbkdf2KnownAnswers()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expected);

    QCOMPARE(pbkdf2Sha256(password, salt, iterations, 64).toHex(), expected.toHex());
    // A 32-byte key is the first half of the longer output.
    QCOMPARE(pbkdf2Sha256(password, salt, iterations, 32).toHex(), expected.left(32).toHex());
}

void CryptoPrimitivesTest::aesGcmKnownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("aad");
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<QByteArray>("ciphertext");
    QTest::addColumn<QByteArray>("tag");

    // McGrew and Viega, "The Galois/Counter Mode of Operation (GCM)", the
    // 256-bit key test cases with a 96-bit IV (as in the NIST GCM validation).
    const QByteArray zeroKey(32, '\0');
    const QByteArray zeroIv(12, '\0');
    const QByteArray key = hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QByteArray iv = hex("cafebabefacedbaddecaf888");
    // This plaintext is 60 bytes, so it is not a whole number of 16-byte blocks.
    const QByteArray plaintext60 =
        hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
            "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39");

    // With empty plaintext, the data passed to decrypt is only the 16-byte tag.
    QTest::newRow("McGrew-Viega test case 13 (empty plaintext)")
        << zeroKey << zeroIv << QByteArray() << QByteArray() << QByteArray()
        << hex("530f8afbc74536b9a963b4f1c4cb738b");
    QTest::newRow("McGrew-Viega test case 14")
        << zeroKey << zeroIv << QByteArray() << QByteArray(16, '\0')
        << hex("cea7403d4d606b6e074ec5d3baf39d18") << hex("d0d1c8a799996bf0265b98b5d48ab919");
    QTest::newRow("McGrew-Viega test case 15")
        << key << iv << QByteArray()
        << hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
               "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255")
        << hex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
               "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad")
        << hex("b094dac5d93471bdec1a502270e3cc6c");
    // This row's ciphertext is a prefix of row 15's, because both use the same key and IV and GCM
    // uses a counter keystream. The tag differs because the associated data and length differ.
    QTest::newRow("McGrew-Viega test case 16 (with associated data)")
        << key << iv << hex("feedfacedeadbeeffeedfacedeadbeefabaddad2") << plaintext60
        << hex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
               "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662")
        << hex("76fc6ece0f4e1768cddf8853bb2d551b");
}

void CryptoPrimitivesTest::aesGcmKnownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, aad);
    QFETCH(QByteArray, plaintext);
    QFETCH(QByteArray, ciphertext);
    QFETCH(QByteArray, tag);

    // Our encryption draws its own IVs, so the vectors are checked through
    // the decryption path, which shares the cipher set-up with encryption.
    QByteArray rawKey = key;
    RecordCipher cipher(VaultKey::fromRawBytes(rawKey));
    const QByteArray data = ciphertext + tag;
    // out starts non-empty to show that decrypt replaces its contents instead of appending,
    // including the empty-plaintext row.
    QByteArray out("left over");
    QVERIFY(cipher.decrypt(iv.constData(), iv.size(), data.constData(), data.size(), aad, out));
    QCOMPARE(out.toHex(), plaintext.toHex());

    // The tag is checked: one changed bit of it is refused.
    const QByteArray badTag = test::flipped(data, data.size() - 1);
    QVERIFY(!cipher.decrypt(iv.constData(), iv.size(), badTag.constData(), badTag.size(), aad, out));
    // A refused decryption leaves out empty, not partly filled.
    QVERIFY(out.isEmpty());
}

void CryptoPrimitivesTest::base64KnownAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // RFC 4648 section 10.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("f") << QByteArray("f") << QStringLiteral("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QStringLiteral("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QStringLiteral("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QStringLiteral("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QStringLiteral("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QStringLiteral("Zm9vYmFy");
    // The standard alphabet's last two letters, not the URL-safe ones.
    QTest::newRow("+ and /") << hex("fbff") << QStringLiteral("+/8=");
    // Long input stays on one line.
    QTest::newRow("no line breaks") << QByteArray(300, '\xa5') << QStringLiteral("paWl").repeated(100);
}

void CryptoPrimitivesTest::base64KnownAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    // Each pair is checked in both directions, so encoder and decoder must agree on padding and on
    // the empty case.
    QCOMPARE(toBase64(bytes), text);
    QCOMPARE(fromBase64(text), bytes);
}

// Decoding is strict: padding must be exact, and no whitespace or characters outside the standard
// alphabet are skipped.
void CryptoPrimitivesTest::base64RejectsMalformedText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("missing padding") << QStringLiteral("Zg");
    QTest::newRow("short padding") << QStringLiteral("Zg=");
    QTest::newRow("too much padding") << QStringLiteral("Z===");
    QTest::newRow("only padding") << QStringLiteral("====");
    QTest::newRow("padding in the middle") << QStringLiteral("Zg==Zm8=");
    QTest::newRow("trailing line break") << QStringLiteral("Zm9v\n");
    QTest::newRow("line break inside") << QStringLiteral("Zm9v\nZm9v");
    QTest::newRow("leading space") << QStringLiteral(" Zm9v");
    QTest::newRow("URL-safe alphabet") << QStringLiteral("-_8=");
    QTest::newRow("letter outside ASCII") << QStringLiteral("Zm9\u00e9");
    // fromLatin1 with an explicit length keeps the embedded NUL as the fourth character.
    QTest::newRow("NUL") << QString::fromLatin1("Zm9\0", 4);
}

void CryptoPrimitivesTest::base64RejectsMalformedText()
{
    QFETCH(QString, text);

    const auto error = errorOf([&] { fromBase64(text); });
    QVERIFY(error);
    // Bad Base64 here is a General error, unlike inside a transported key record, where it appears
    // as WrongPassword.
    QCOMPARE(error->kind(), Error::Kind::General);
}

void CryptoPrimitivesTest::randomBytesAreFreshEachTime()
{
    // Two 32-byte draws are expected to differ from each other and from all zeros.
    const QByteArray first = randomBytes(32);
    const QByteArray second = randomBytes(32);
    QCOMPARE(first.size(), 32);
    QVERIFY(first != second);
    QVERIFY(first != QByteArray(32, '\0'));
    // A count of 0 gives an empty array, and a negative count throws a quillor::Error.
    QVERIFY(randomBytes(0).isEmpty());
    QVERIFY(errorOf([] { randomBytes(-1); }));
}

QTEST_GUILESS_MAIN(CryptoPrimitivesTest)
#include "tst_primitives.moc"
