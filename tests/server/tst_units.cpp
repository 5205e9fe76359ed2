// The server's pieces in process: body readers, Base64, the .env reader and
// settings, and the limit on failed tokens with a clock the test moves.

#include "AuthGuard.h"
#include "Base64.h"
#include "Config.h"
#include "WireFormat.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace quillor::server;

namespace {

// Runs the body through the mirror parser or the push parser and returns the BadRequest message,
// or "accepted" when parsing threw nothing; any other exception type leaves this function and
// fails the test.
std::string badRequestOf(std::string_view body, bool mirror)
{
    try {
        if (mirror)
            parseMirrorBody(body);
        else
            parsePushBody(body);
    } catch (const BadRequest &error) {
        return error.what();
    }
    return "accepted";
}

} // namespace

// Qt Test runs each private slot as one test case, and a slot whose name ends in _data supplies
// the rows that the slot of the same name reads with QFETCH.
class ServerUnitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pushBodyIsReadIntoItems()
    {
        // The first item carries an unknown "extra" field, yet two items come back, so unknown
        // fields are skipped. modifiedAt is given as 1.7e12 and must arrive as the integer
        // 1'700'000'000'000. The second item is a deletion with no iv or data.
        const std::vector<WireItem> items = parsePushBody(
            "{\"items\":[{\"table\":\"tasks\",\"id\":\"a:b\",\"iv\":\"AAECAwQFBgcICQoL\",\"data\":"
            "\"AAAAAAAAAAAAAAAAAAAAAA==\",\"deleted\":false,\"modifiedAt\":1.7e12,\"device\":"
            "\"dev\",\"extra\":1},"
            "{\"table\":\"yearThemes\",\"id\":\"2026\",\"deleted\":true,\"modifiedAt\":5,"
            "\"device\":\"dev\"}]}");
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items[0].id, std::string("a:b"));
        // The explicit length 12 is needed because the expected bytes begin with NUL, which would
        // otherwise end the C string at once.
        QCOMPARE(items[0].iv, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12));
        // 22 'A' characters plus "==" make 24 Base64 characters, which is 18 bytes less 2 for
        // padding: 16 bytes.
        QCOMPARE(items[0].data.size(), size_t(16));
        QCOMPARE(items[0].modifiedAt, int64_t(1'700'000'000'000));
        QVERIFY(items[1].deleted);
        QVERIFY(items[1].iv.empty());
        QCOMPARE(items[1].table, std::string("yearThemes"));
    }

    void itemsGoBackOutInWireOrder()
    {
        // The fields are table, id, iv, data, deleted, modifiedAt and device, and the output keeps
        // that order. The quote in the id must come out as \". Twelve zero bytes encode to sixteen
        // 'A's, and sixteen 0xff bytes encode to 22 characters plus "==".
        WireItem item { "tasks", "q\"uote", std::string(12, '\0'), std::string(16, '\xff'), false,
            42, "d" };
        QByteArray out;
        appendItemJson(out, item);
        QCOMPARE(out,
            QByteArray(
                "{\"table\":\"tasks\",\"id\":\"q\\\"uote\",\"iv\":\"AAAAAAAAAAAAAAAA\",\"data\":\"/"
                "////////////////////w==\",\"deleted\":false,\"modifiedAt\":42,\"device\":\"d\"}"));
        // Once the item is marked deleted, iv and data are written as null even though the item
        // still holds their bytes.
        item.deleted = true;
        out.clear();
        appendItemJson(out, item);
        QVERIFY(out.contains("\"iv\":null,\"data\":null,\"deleted\":true"));
    }

    // Each row gives a body, whether it goes to the mirror parser, and the exact message expected.
    // Item indexes in messages count from zero, so the third item is items[2].
    void badBodiesNameTheFirstBadItem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QByteArray>("message");
        const QByteArray ok
            = "{\"table\":\"tasks\",\"id\":\"x\",\"iv\":\"AAAAAAAAAAAAAAAA\",\"data\":"
              "\"AAAAAAAAAAAAAAAAAAAAAA==\",\"deleted\":false,\"modifiedAt\":1,\"device\":\"d\"}";
        QTest::newRow("items not a list")
            << QByteArray("{\"items\":{}}") << false << QByteArray("\"items\" must be a list.");
        QTest::newRow("third item")
            << "{\"items\":[" + ok + "," + ok + ",{\"table\":\"tasks\"}]}" << false
            << QByteArray("items[2].id must be text of 1 to 200 characters.");
        // "AAAA" decodes to only 3 bytes, short of the 16 that a tag alone needs.
        QTest::newRow("data shorter than a tag")
            << "{\"items\":[" + QByteArray(ok).replace("AAAAAAAAAAAAAAAAAAAAAA==", "AAAA") + "]}"
            << false
            << QByteArray(
                   "items[0].data must be Base64 of at least 16 bytes (ciphertext and tag).");
        QTest::newRow("NUL in id")
            << "{\"items\":[" + QByteArray(ok).replace("\"id\":\"x\"", "\"id\":\"x\\u0000\"") + "]}"
            << false << QByteArray("items[0].id must be text of 1 to 200 characters.");
        // 201 characters is one over the 200 limit.
        QTest::newRow("device too long")
            << "{\"items\":["
                + QByteArray(ok).replace(
                    "\"device\":\"d\"", "\"device\":\"" + QByteArray(201, 'd') + "\"")
                + "]}"
            << false << QByteArray("items[0].device must be text of 1 to 200 characters.");
        // 5000 unclosed brackets must come back as invalid JSON, not as a crash from deep nesting.
        QTest::newRow("deeply nested")
            << QByteArray(5000, '[') << false << QByteArray("The request body is not valid JSON.");
        QTest::newRow("mirror delete without id")
            << QByteArray("{\"deletes\":[{\"table\":\"tasks\"}]}") << true
            << QByteArray("deletes[0].id must be text of 1 to 200 characters.");
        QTest::newRow("mirror record not object")
            << QByteArray("{\"upserts\":[{\"table\":\"tasks\",\"id\":\"a\",\"data\":[1]}]}") << true
            << QByteArray("upserts[0].data must be the record as a JSON object.");
        // "changes" is not accepted as a record store name in a mirror request.
        QTest::newRow("mirror unknown table")
            << QByteArray("{\"upserts\":[{\"table\":\"changes\",\"id\":\"a\",\"data\":{}}]}")
            << true << QByteArray("upserts[0].table must name one of Quillor's record stores.");
    }

    void badBodiesNameTheFirstBadItem()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, mirror);
        QFETCH(QByteArray, message);
        // Comparing as QByteArray makes a failure print both messages.
        QCOMPARE(QByteArray::fromStdString(badRequestOf(body.toStdString(), mirror)), message);
    }

    void mirrorRecordsBecomeJsonbText()
    {
        const MirrorRequest request = parseMirrorBody(
            "{\"upserts\":[{\"table\":\"notes\",\"id\":\"n\",\"data\":{\"title\":\"a\\u0000b\","
            "\"path\":\"C:\\\\u0000\",\"n\":[1, 2.5]}}],\"replaceAll\":true}");
        QVERIFY(request.replaceAll);
        QCOMPARE(request.upserts.size(), size_t(1));
        // NUL cannot live in jsonb; an escaped backslash before "u0000" is text.
        QCOMPARE(QByteArray::fromStdString(request.upserts[0].json),
            QByteArray("{\"title\":\"a\\ufffdb\",\"path\":\"C:\\\\u0000\",\"n\":[1,2.5]}"));
        // replaceAll is false when the body leaves it out.
        QVERIFY(!parseMirrorBody("{}").replaceAll);
    }

    void base64IsStrict_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("padded one") << QByteArray("QQ==") << true;
        QTest::newRow("padded two") << QByteArray("QUI=") << true;
        QTest::newRow("missing padding") << QByteArray("QQ") << false;
        // "R" leaves nonzero low bits that a single decoded byte would drop, so only the canonical
        // "QQ==" is accepted.
        QTest::newRow("stray bits") << QByteArray("QR==") << false;
        QTest::newRow("url alphabet") << QByteArray("-_-_") << false;
        QTest::newRow("line break") << QByteArray("QUJD\nREVG") << false;
        QTest::newRow("padding inside") << QByteArray("Q=Q=") << false;
        QTest::newRow("three pads") << QByteArray("Q===") << false;
    }

    void base64IsStrict()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto decoded = fromBase64(text.toStdString());
        QCOMPARE(decoded.has_value(), valid);
        // Re-encoding every valid input must give back the exact text, so only canonical Base64
        // passes.
        if (valid)
            QCOMPARE(QByteArray::fromStdString(toBase64(*decoded)), text);
    }

    void utf16LengthCountsSurrogatePairs()
    {
        QCOMPARE(utf16Length("abc"), size_t(3));
        // Each two-byte UTF-8 sequence counts as one UTF-16 unit, so the string counts as 3. The
        // four-byte sequence below needs a surrogate pair, so it counts as 2.
        QCOMPARE(utf16Length("\xC3\xA9t\xC3\xA9"), size_t(3));
        QCOMPARE(utf16Length("\xF0\x9F\x98\x80"), size_t(2));
    }

    void envFileLines()
    {
        // Comment and blank lines are skipped, "export " and the spaces around = are dropped, and
        // quotes are removed. A trailing "# ..." is cut only outside quotes. The \r of a CRLF line
        // is stripped, and EMPTY= keeps an empty value.
        const auto values
            = parseEnvFile("# comment\n\nexport SYNC_TOKEN = \"abc def\"\nPORT=8443 # the port\n"
                           "DATABASE_URL='postgres://u:p#w@h/db'\r\nEMPTY=\n");
        QCOMPARE(values.at("SYNC_TOKEN"), std::string("abc def"));
        QCOMPARE(values.at("PORT"), std::string("8443"));
        QCOMPARE(values.at("DATABASE_URL"), std::string("postgres://u:p#w@h/db"));
        QCOMPARE(values.at("EMPTY"), std::string());
        try {
            parseEnvFile("A=1\nnot a setting\n");
            QFAIL("accepted a line without =");
        } catch (const ConfigError &error) {
            // Line numbers in the error count from 1.
            QCOMPARE(
                QByteArray(error.what()), QByteArray("Line 2 of the .env file is not NAME=value."));
        }
    }

    void settingsComeFromTheEnvironmentBeforeTheFile()
    {
        QTemporaryDir dir;
        // MIRROR_DATABASE_URL is split at its first '=', so its value is "dbname=m".
        std::ofstream(dir.filePath(".env").toStdString())
            << "SYNC_TOKEN=from-the-file-from-the-file-from-the-file\nPORT=9000\nMIRROR_DATABASE_"
               "URL=dbname=m\n";
        std::map<std::string, std::string> env { { "DATA_DIR", dir.path().toStdString() + "/" },
            { "PORT", "9100" } };
        // The lambda reads env by reference, so later edits to env are seen by later loadConfig
        // calls.
        const Getenv getenv = [&](const std::string &name) -> std::optional<std::string> {
            const auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        Config config = loadConfig(getenv);
        QCOMPARE(config.token, std::string("from-the-file-from-the-file-from-the-file"));
        // PORT comes from the environment (9100) rather than the file (9000). The token comes from
        // the file because the environment has none, and the trailing slash of DATA_DIR is
        // removed.
        QCOMPARE(config.port, 9100);
        QCOMPARE(config.host, std::string("127.0.0.1"));
        QCOMPARE(config.mirrorUrl, std::string("dbname=m"));
        QCOMPARE(config.dataDir, dir.path().toStdString());
        QCOMPARE(config.authWindowMs, int64_t(60000));
        // The test's file is world-readable by default umask: a warning, not a refusal.
        QFile::setPermissions(
            dir.filePath(".env"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QCOMPARE(loadConfig(getenv).warnings.size(), size_t(1));

        // A token in the environment takes precedence over the file's token, and this one contains
        // spaces.
        env["SYNC_TOKEN"] = "a token with spaces in it, long enough";
        try {
            loadConfig(getenv);
            QFAIL("accepted a token with spaces");
        } catch (const ConfigError &error) {
            QVERIFY(QByteArray(error.what()).contains("visible ASCII"));
        }
        env.erase("SYNC_TOKEN");
        env["HOST"] = "::1";
        env["AUTH_BLOCK_SECONDS"] = "1.5";
        config = loadConfig(getenv);
        // Fractional seconds are accepted: 1.5 s becomes 1500 ms.
        QCOMPARE(config.authWindowMs, int64_t(1500));
        QVERIFY(isLoopbackHost(config.host));
    }

    void tenFailedTokensBlockAnAddressForAWindow()
    {
        int64_t now = 1'000'000;
        const std::string token(40, 't');
        // The clock lambda reads now by reference, so the test moves time by changing it.
        AuthGuard guard(token, 60'000, [&] { return now; });
        const std::string right = "Bearer " + token;
        using V = AuthGuard::Verdict;

        // Nine failures spread over the window, then the right token works.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(guard.check("10.0.0.1", i % 3 ? "Bearer wrong" : ""), V::WrongToken);
            now += 1000;
        }
        // The lowercase scheme "bearer" is accepted.
        QCOMPARE(guard.check("10.0.0.1", "bearer " + token), V::Allowed);
        // Failures older than the window are forgotten: one more is not the tenth.
        now += 55'000;
        // The nine failures fell at 1,000,000 to 1,008,000, and now is 1,064,000. Those at
        // 1,000,000 to 1,003,000 are over 60 s old, so at most six are counted, fewer than ten.
        QCOMPARE(guard.check("10.0.0.1", "Bearer " + token.substr(1)), V::WrongToken);
        QCOMPARE(guard.check("10.0.0.1", right), V::Allowed);

        for (int i = 0; i < 10; ++i)
            QCOMPARE(guard.check("10.0.0.2", right + "x"), V::WrongToken);
        // After ten failures, even the right token is refused.
        QCOMPARE(guard.check("10.0.0.2", right), V::Blocked);
        QCOMPARE(guard.check("10.0.0.1", right), V::Allowed); // other addresses are not affected
        now += 59'999;
        QCOMPARE(guard.check("10.0.0.2", right), V::Blocked);
        now += 1;
        // The block lasts exactly 60,000 ms: it still holds at 59,999 ms and lifts at 60,000 ms.
        QCOMPARE(guard.check("10.0.0.2", right), V::Allowed);
        QCOMPARE(guard.check("10.0.0.2", "Bearer"), V::WrongToken); // counting starts afresh
        QCOMPARE(guard.check("10.0.0.2", right), V::Allowed);
    }
};

// The event loop runs without a GUI application. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(ServerUnitsTest)
#include "tst_units.moc"
