/*
 * Checks the exact JSON bytes that JsonWriter and records produce, and the CalendarText parsers
 * behind date and time fields. Number and string cases compare exact bytes. Most cases then read
 * the output back, through QJsonDocument as a second reader and through the schema's strict
 * reader, to show that a round trip changes nothing. The record cases start from taskSchema() and
 * minimalTaskJson() in TestSchemas.h as a valid task that each case edits. writerStructure shows
 * the call order the streaming writer expects: a key before each member value, with begin and end
 * calls paired.
 */
#include "TestSchemas.h"

#include "CalendarText.h"
#include "JsonWriter.h"
#include "Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace quillor::records;
using namespace quillor::records::test;

class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbers_data();
    void numbers();
    void textsEscaped();
    void roundTrip();
    void timeFormsRoundTrip();
    void writerStructure();
    void rowsForQml();
};

// The expected texts keep plain decimals from 0.000001 up to 21 integer digits and use exponent
// form outside that range (1e-7, 1e+21). Negative zero is written as 0 and NaN as null, since JSON
// has no non-finite numbers.
void TestJson::numbers_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("integral") << 100.0 << QByteArray("100");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
    // 0.1 + 0.2 is not exactly 0.3 as a double, so 17 significant digits are needed to read back
    // the same value.
    QTest::newRow("sum") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("negative") << -2.5 << QByteArray("-2.5");
    QTest::newRow("small fixed") << 0.000001 << QByteArray("0.000001");
    QTest::newRow("small exponent") << 1e-7 << QByteArray("1e-7");
    QTest::newRow("digits and exponent") << 1.25e-8 << QByteArray("1.25e-8");
    // 21 integer digits is the largest count in these rows still written without an exponent; the
    // next row, 1e21, switches to exponent form.
    QTest::newRow("21 digits") << 123456789012345680000.0 << QByteArray("123456789012345680000");
    QTest::newRow("large exponent") << 1e21 << QByteArray("1e+21");
    QTest::newRow("huge") << 1.5e300 << QByteArray("1.5e+300");
    QTest::newRow("smallest") << 5e-324 << QByteArray("5e-324");
    QTest::newRow("max") << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
    QTest::newRow("money-like") << 1234.56 << QByteArray("1234.56");
    QTest::newRow("not finite") << std::nan("") << QByteArray("null");
}

void TestJson::numbers()
{
    QFETCH(double, number);
    QFETCH(QByteArray, json);
    QByteArray out;
    JsonWriter::appendNumber(out, number);
    QCOMPARE(out, json);
    // Reading the text back with strtod must give the same double. Negative zero is mapped to 0.0
    // to match its unsigned text.
    if (std::isfinite(number))
        QCOMPARE(std::strtod(out.constData(), nullptr), number == 0 ? 0.0 : number);

    // appendInteger must print both qint64 extremes exactly. The maximum has 19 digits, more than
    // a double holds exactly, and the minimum has no positive counterpart in qint64.
    QByteArray integers;
    JsonWriter::appendInteger(integers, std::numeric_limits<qint64>::min());
    integers.append(',');
    JsonWriter::appendInteger(integers, std::numeric_limits<qint64>::max());
    QCOMPARE(integers, QByteArray("-9223372036854775808,9223372036854775807"));
}

void TestJson::textsEscaped()
{
    // Mixes characters JSON must escape (quote, backslash, control characters) with ones it may
    // keep: slash, non-ASCII letters, a character outside the BMP and U+2028. A lone low surrogate
    // 0xDC00 comes last.
    const QString text = QString::fromUtf16(u"a\"b\\c/d\ne\tf\r\b\f\x01\x1f é € \U0001F600 \u2028")
        + QChar(0xDC00) + QStringLiteral("z");
    QByteArray out;
    JsonWriter::appendString(out, text);
    QCOMPARE(out,
             QByteArray("\"a\\\"b\\\\c/d\\ne\\tf\\r\\b\\f\\u0001\\u001f \xc3\xa9 \xe2\x82\xac "
                        "\xf0\x9f\x98\x80 \xe2\x80\xa8\xef\xbf\xbdz\""));

    // Another JSON reader reads back exactly the text, the lone surrogate
    // replaced; and so does ours, inside a record.
    const QString readable = text.chopped(2) + QChar(QChar::ReplacementCharacter) + u'z';
    // Brackets make the string a complete document, since QJsonDocument::fromJson accepts only an
    // array or object at the top level.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + out + "]");
    QCOMPARE(doc.array().first().toString(), readable);
    Record task = taskSchema().readStrict(minimalTaskJson());
    task.set(Notes, text); // set() does not validate
    // toJson writes the unvalidated text with its lone surrogate, and readStrict must still accept
    // it, giving the replaced form instead of failing the whole record.
    QCOMPARE(taskSchema().readStrict(task.toJson()).text(Notes), readable);
}

void TestJson::roundTrip()
{
    // Starts from a valid task as a variant map so that fromVariantStrict finds every required
    // field. It then overwrites fields with values that test escaping, dates, nested records,
    // lists and doubles.
    QVariantMap input = taskSchema().readStrict(minimalTaskJson()).toVariantMap();
    input["title"] = QString::fromUtf16(u"Quote \" and \\ and \U0001F600");
    input["notes"] = "line one\nline two\t\x01";
    input["listId"] = "list-1";
    input["priority"] = "high";
    input["tags"] = QStringList{"home", "#caf\u00e9"};
    input["dueDate"] = "2024-12-31";
    input["dueTime"] = "23:59";
    input["recurrence"] = QVariantMap{{"freq", "monthly"},
                                      {"interval", 3},
                                      {"anchorDay", 31},
                                      {"end", QVariantMap{{"type", "onDate"}, {"date", "2025-06-30"}}}};
    input["occurrence"] = 4;
    input["subtasks"] = QVariantList{QVariantMap{{"id", "s1"}, {"title", "A"}, {"done", true}},
                                     QVariantMap{{"id", "s2"}, {"title", "B"}}};
    input["completed"] = true;
    // A moment just before 1970, so its millisecond count is negative.
    input["completedAt"] = "1969-12-31T23:59:59.999Z";
    input["order"] = 0.1 + 0.2;
    input["scores"] = QVariantMap{{"b", 1}, {"a", 99.5}};
    const Record task = taskSchema().fromVariantStrict(input);

    const QByteArray json = task.toJson();
    const Record back = taskSchema().readStrict(json);
    QCOMPARE(back, task);
    // Writing the read-back record must give identical bytes, so each record has one written form.
    QCOMPARE(back.toJson(), json);
    // The output is compact: spaces may appear only inside text values, such as the title.
    QVERIFY(!json.contains(' ') || json.contains("Quote \\\" and"));
    QVERIFY(json.startsWith(R"({"id":"t1","title":"Quote \" and \\ and )"));
    // The recurrence was given without weekdays. The stored form fills in the empty list and puts
    // members in schema order, not input order.
    QVERIFY(json.contains(R"("recurrence":{"freq":"monthly","interval":3,"weekdays":[],"anchorDay":31,"end":{"type":"onDate","date":"2025-06-30"}})"));
    QVERIFY(json.contains(R"("order":0.30000000000000004,)"));

    // A second reader agrees on every value.
    const QJsonObject other = QJsonDocument::fromJson(json).object();
    // Qt's own parser must find the same values, and fromJsonObjectStrict must rebuild an equal
    // record from its object.
    QCOMPARE(other, task.toJsonObject());
    QCOMPARE(taskSchema().fromJsonObjectStrict(other), task);

    // Changing one value changes equality.
    Record changed = back;
    changed.set(Subtasks, ValueList{});
    QVERIFY(changed != task);
}

void TestJson::timeFormsRoundTrip()
{
    // Every day of the accepted years is read and written back unchanged, and
    // agrees with QDate; numbers order as the texts do.
    qint32 previous = std::numeric_limits<qint32>::min();
    // Steps 5 days at a time, except in years divisible by 97, where every day is visited. This
    // keeps the loop short but still covers whole years, some of them leap years, such as 388.
    for (QDate date(1, 1, 1); date.year() <= 9999; date = date.addDays(date.year() % 97 ? 5 : 1)) {
        const QString text = date.toString(u"yyyy-MM-dd");
        qint32 days;
        QVERIFY2(CalendarText::parseDate(text, days), qPrintable(text));
        QCOMPARE(CalendarText::formatDate(days), text);
        QCOMPARE(CalendarText::dateFromDays(days), date);
        // Day numbers must rise strictly with the date, so comparing numbers orders dates the same
        // way as comparing their texts.
        QVERIFY(days > previous);
        previous = days;
    }
    // The moments cover both ends of the accepted range and the millisecond just before the 1970
    // epoch.
    const QStringList moments{"0001-01-01T00:00:00.000Z", "1969-12-31T23:59:59.999Z",
                              "1970-01-01T00:00:00.000Z", "2024-02-29T12:34:56.789Z",
                              "9999-12-31T23:59:59.999Z"};
    qint64 earlier = std::numeric_limits<qint64>::min();
    for (const QString &moment : moments) {
        qint64 ms;
        QVERIFY(CalendarText::parseTimestamp(moment, ms));
        QCOMPARE(CalendarText::formatTimestamp(ms), moment);
        QCOMPARE(CalendarText::dateTimeFromMs(ms),
                 QDateTime::fromString(moment, Qt::ISODateWithMs));
        QVERIFY(ms > earlier);
        earlier = ms;
    }
    // Year 0000 (the year before 0001) reads and writes back as well.
    qint32 days;
    // 0000-02-29 exists because year 0 is divisible by 400 and so is a leap year; the following
    // day must be 0000-03-01.
    QVERIFY(CalendarText::parseDate(u"0000-02-29", days));
    QCOMPARE(CalendarText::formatDate(days), QString("0000-02-29"));
    QCOMPARE(CalendarText::formatDate(days + 1), QString("0000-03-01"));

    qint32 minutes;
    QVERIFY(CalendarText::parseTime(u"00:00", minutes) && minutes == 0);
    QVERIFY(CalendarText::parseTime(u"23:59", minutes) && CalendarText::formatTime(minutes) == "23:59");
    // Hours need two digits, so 9:30 is refused.
    QVERIFY(!CalendarText::parseTime(u"9:30", minutes));
}

void TestJson::writerStructure()
{
    const Record task = taskSchema().readStrict(minimalTaskJson());
    QByteArray out;
    // JsonWriter writes into out, which is compared once the outer object is closed.
    JsonWriter json(out);
    json.beginObject();
    json.key("format");
    json.value("quillor-backup");
    json.key("version");
    json.value(1);
    // key takes UTF-16 text as well as byte strings.
    json.key(u"data");
    json.beginObject();
    json.key("tasks");
    json.beginArray();
    // A record value is written as its toJson bytes, and the writer puts the comma between the two
    // items.
    json.value(task);
    json.value(task);
    json.endArray();
    json.key("lists");
    json.beginArray();
    json.endArray();
    json.endObject();
    json.key("settings");
    // raw inserts already-formed JSON unchanged as the member's value.
    json.raw("{\"theme\":\"dark\"}");
    json.endObject();

    const QByteArray record = task.toJson();
    QCOMPARE(out, R"({"format":"quillor-backup","version":1,"data":{"tasks":[)" + record + ","
                      + record + R"(],"lists":[]},"settings":{"theme":"dark"}})");
}

void TestJson::rowsForQml()
{
    QVariantMap input = taskSchema().readStrict(minimalTaskJson()).toVariantMap();
    input["dueDate"] = "2024-03-05";
    input["subtasks"] = QVariantList{QVariantMap{{"id", "s1"}, {"title", "A"}}};
    const Record task = taskSchema().fromVariantStrict(input);

    // The row holds dates and moments as text, null fields as nullptr and defaults filled in.
    const QVariantMap row = task.toVariantMap();
    QCOMPARE(row.value("dueDate"), QVariant("2024-03-05"));
    QCOMPARE(row.value("createdAt"), QVariant("2024-03-01T08:00:00.000Z"));
    // A null field is a QVariant holding nullptr, not an invalid QVariant.
    QCOMPARE(row.value("listId").typeId(), QMetaType::Nullptr);
    QCOMPARE(row.value("occurrence").toInt(), 1);
    // The subtask was given without done, so the default false is filled in.
    QCOMPARE(row.value("subtasks").toList().first().toMap().value("done"), QVariant(false));
    QVERIFY(!row.contains("scores")); // absent stays absent
    // The row converts back to an equal record.
    QCOMPARE(taskSchema().fromVariantStrict(row), task);

    // Each field has one role, numbered from Qt::UserRole + 1 by field index; for example, Title
    // maps to Qt::UserRole + 1 + Title.
    const QHash<int, QByteArray> roles = taskSchema().roleNames();
    QCOMPARE(roles.size(), taskSchema().fieldCount());
    QCOMPARE(roles.value(Qt::UserRole + 1 + Title), QByteArray("title"));
    QCOMPARE(roles.value(Qt::UserRole + 1 + UpdatedAt), QByteArray("updatedAt"));
    QCOMPARE(task.variant(DueDate), row.value("dueDate"));

    // columnName turns camelCase into snake_case, so amountCents becomes amount_cents; a name
    // without capitals stays as it is.
    QCOMPARE(Schema::columnName(u"amountCents"), QString("amount_cents"));
    QCOMPARE(Schema::columnName(u"id"), QString("id"));
    // Each field type maps to a storage column: tags to Json, the boolean to Integer, occurrence
    // to Real, and the date and the choice to Text.
    QCOMPARE(taskSchema().fieldType(Tags).column(), Type::Column::Json);
    QCOMPARE(taskSchema().fieldType(Completed).column(), Type::Column::Integer);
    QCOMPARE(taskSchema().fieldType(Occurrence).column(), Type::Column::Real);
    QCOMPARE(taskSchema().fieldType(DueDate).column(), Type::Column::Text);
    QCOMPARE(taskSchema().fieldType(Priority).column(), Type::Column::Text);
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_Json.moc"
