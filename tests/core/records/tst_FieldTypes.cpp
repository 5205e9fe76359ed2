// The shared field types: which values each accepts, what the text ones
// default to, and what they are trimmed to.

#include "FieldTypes.h"
#include "Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quillor::records;

// Lets Type be a column in the data table that QTest passes to values().
Q_DECLARE_METATYPE(quillor::records::Type)

class TestFieldTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void defaults();
};

void TestFieldTypes::values_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QByteArray>("value"); // JSON; empty: left out
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("written"); // the value as written back; empty: as given

    // written defaults to empty, which means the value must be written back exactly as given.
    const auto row = [](const char *tag, const Type &type, const QByteArray &value, bool valid,
                         const QByteArray &written = {}) {
        QTest::newRow(tag) << type << value << valid << written;
    };
    row("id", FieldTypes::id(), "\"a1\"", true);
    row("empty id", FieldTypes::id(), "\"\"", false);
    row("missing id", FieldTypes::id(), "", false);
    row("link", FieldTypes::link(), "\"a1\"", true);
    row("null link", FieldTypes::link(), "null", true);
    // A missing link is filled in as null, so the written JSON differs from the empty input.
    row("missing link is null", FieldTypes::link(), "", true, "null");
    row("links", FieldTypes::links(), "[\"a\",\"b\"]", true);
    row("links with a number", FieldTypes::links(), "[\"a\",1]", false);

    row("name trimmed", FieldTypes::name(5), "\"  abcde  \"", true, "\"abcde\"");
    row("name too long", FieldTypes::name(5), "\"abcdef\"", false);
    row("blank name", FieldTypes::name(5), "\"   \"", false);
    // optionalText keeps surrounding spaces, while trimmedText strips them before storing.
    row("optional text kept as typed", FieldTypes::optionalText(5), "\" ab \"", true);
    row("optional text too long", FieldTypes::optionalText(5), "\"abcdef\"", false);
    row("trimmed text", FieldTypes::trimmedText(5), "\"  ab  \"", true, "\"ab\"");

    row("colour", FieldTypes::color("#000000"), "\"#64d2ff\"", true);
    row("colour name", FieldTypes::color("#000000"), "\"red\"", false);
    row("colour short", FieldTypes::color("#000000"), "\"#FFF\"", false);

    row("https link", FieldTypes::webLink(100), "\"https://example.com\"", true);
    row("upper-case scheme", FieldTypes::webLink(100), "\"HTTP://example.com\"", true);
    // An empty web link is accepted. Other values must be http or https addresses, with the scheme
    // matched case-insensitively, and they are trimmed before the check.
    row("empty link", FieldTypes::webLink(100), "\"\"", true);
    row("link trimmed first", FieldTypes::webLink(100), "\"  https://a.nl  \"", true,
        "\"https://a.nl\"");
    row("bare host", FieldTypes::webLink(100), "\"example.com\"", false);
    row("script address", FieldTypes::webLink(100), "\"javascript:alert(1)\"", false);
    row("file address", FieldTypes::webLink(100), "\"file:///etc/passwd\"", false);

    // Pictures must be image data addresses; a web address or data of another type is rejected.
    row("picture", FieldTypes::picture(), "\"data:image/jpeg;base64,AAAA\"", true);
    row("picture from the web", FieldTypes::picture(), "\"https://example.com/a.jpg\"", false);
    row("other data as picture", FieldTypes::picture(), "\"data:text/html;base64,AAAA\"", false);
    row("data address", FieldTypes::dataAddress(), "\"data:application/pdf;base64,AAAA\"", true);
    row("web address as data", FieldTypes::dataAddress(), "\"https://example.com/a.pdf\"", false);

    row("day", FieldTypes::dayKey(), "\"2028-02-29\"", true);
    // Day keys must be real calendar days, so 29 February passes only in a leap year. Text after
    // the day is also rejected.
    row("no such day", FieldTypes::dayKey(), "\"2026-02-29\"", false);
    row("day with time", FieldTypes::dayKey(), "\"2026-02-01T00:00\"", false);
    row("month", FieldTypes::monthKey(), "\"2026-12\"", true);
    row("month 13", FieldTypes::monthKey(), "\"2026-13\"", false);
    row("month 00", FieldTypes::monthKey(), "\"2026-00\"", false);
    row("year", FieldTypes::yearKey(), "\"2026\"", true);
    row("short year", FieldTypes::yearKey(), "\"26\"", false);
    // Month and year keys must be text. A bare JSON number is refused even when its digits are
    // right.
    row("year as number", FieldTypes::yearKey(), "2026", false);
}

void TestFieldTypes::values()
{
    QFETCH(Type, type);
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(QByteArray, written);

    const Schema schema { { "v", type } };
    // An empty value leaves the field out altogether, which tests a missing field rather than a
    // null one.
    const QByteArray json = value.isEmpty() ? QByteArray("{}") : "{\"v\":" + value + "}";
    Issue issue;
    const Record record = schema.read(json, &issue);
    QCOMPARE(!record.isNull(), valid);
    if (!valid) {
        // The issue must point at the field or at a path under it, and it must carry a message.
        QVERIFY(issue.path == u"v" || issue.path.startsWith(u"v."));
        QVERIFY(!issue.message.isEmpty());
        return;
    }
    // Valid rows must round-trip through read and toJson to the expected text, which shows
    // trimming and filled-in values.
    QCOMPARE(record.toJson(), "{\"v\":" + (written.isEmpty() ? value : written) + "}");
}

void TestFieldTypes::defaults()
{
    const Schema schema {
        { "a", FieldTypes::optionalText(10) },
        { "b", FieldTypes::links() },
        { "c", FieldTypes::color("#0A84FF") },
        { "d", FieldTypes::webLink(10) },
        { "e", FieldTypes::texts() },
    };
    // An empty object gets every default: empty text, empty lists and the colour given to color().
    QCOMPARE(
        schema.read("{}").toJson(), QByteArray(R"({"a":"","b":[],"c":"#0A84FF","d":"","e":[]})"));
}

QTEST_GUILESS_MAIN(TestFieldTypes)
#include "tst_FieldTypes.moc"
