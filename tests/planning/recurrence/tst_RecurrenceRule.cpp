// Reading, writing and validating the rule object.

#include "RecurrenceRule.h"

#include <QCborMap>
#include <QJsonDocument>
#include <QTest>

using namespace quillor;

// Registers RecurrenceRule with the meta-type system so a QTest data column can hold it:
// validate_data adds a RecurrenceRule column and validate fetches from it.
Q_DECLARE_METATYPE(quillor::RecurrenceRule)

namespace {

// Parses a test literal into a QJsonObject. A parse error or a non-object top level stops the
// whole run with qFatal, so a mistyped fixture shows up naming its JSON rather than as a
// misleading comparison failure.
QJsonObject object(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad test JSON: %s", qPrintable(json));
    return doc.object();
}

// Writes without whitespace. QJsonObject holds its keys sorted, so every expected string in
// read_data lists keys alphabetically, for example "anchorDay" before "end" before "freq".
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestRecurrenceRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void fieldOrder();
    void readRejects_data();
    void readRejects();
    void validate_data();
    void validate();
};

// Each row pairs an input with the exact text toJsonObject must give after reading it. Missing
// weekdays come back as [], and a missing end comes back as {"type":"never"}.
void TestRecurrenceRule::read_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("normalised"); // as a QJsonObject writes it: keys sorted

    QTest::newRow("defaults filled")
        << R"({"freq":"daily","interval":1})"
        << R"({"end":{"type":"never"},"freq":"daily","interval":1,"weekdays":[]})";
    // The unknown key colour disappears, and so does count, which does not belong to the never end
    // variant. Weekday order [5,1] is kept as given.
    QTest::newRow("unknown fields and other variants' fields dropped")
        << R"({"freq":"weekly","interval":2,"weekdays":[5,1],"colour":"red","end":{"type":"never","count":3}})"
        << R"({"end":{"type":"never"},"freq":"weekly","interval":2,"weekdays":[5,1]})";
    // A JSON null for weekdays, anchorDay or end reads the same as leaving the key out, so the
    // defaults fill in.
    QTest::newRow("nulls count as absent")
        << R"({"freq":"monthly","interval":1,"weekdays":null,"anchorDay":null,"end":null})"
        << R"({"end":{"type":"never"},"freq":"monthly","interval":1,"weekdays":[]})";
    // 365, 31 and 999 are the largest interval, anchorDay and count that are accepted; compare the
    // reject rows for 366, 32 and 1000. The whole-valued double 365.0 passes and is written back
    // as the integer 365.
    QTest::newRow("upper bounds and whole doubles")
        << R"({"freq":"monthly","interval":365.0,"anchorDay":31,"end":{"type":"afterCount","count":999}})"
        << R"({"anchorDay":31,"end":{"count":999,"type":"afterCount"},"freq":"monthly","interval":365,"weekdays":[]})";
    // 1 is the smallest accepted interval, anchorDay and count, and weekdays 1 and 7 are the two
    // ends of the Monday-to-Sunday range.
    QTest::newRow("lower bounds")
        << R"({"freq":"yearly","interval":1,"weekdays":[1,7],"anchorDay":1,"end":{"type":"afterCount","count":1}})"
        << R"({"anchorDay":1,"end":{"count":1,"type":"afterCount"},"freq":"yearly","interval":1,"weekdays":[1,7]})";
    // 2024-02-29 exists because 2024 is a leap year; the reject row for 2025-02-29 fails on the
    // same text pattern.
    QTest::newRow("end date")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2024-02-29"}})"
        << R"({"end":{"date":"2024-02-29","type":"onDate"},"freq":"daily","interval":1,"weekdays":[]})";
}

// A rule read from any row must pass validate (an empty optional means valid) and write back in
// the normalised form. It must also come back equal after a trip through CBOR and through
// QVariantMap, so all three writers and readers agree.
void TestRecurrenceRule::read()
{
    QFETCH(QString, input);
    QFETCH(QString, normalised);

    const RecurrenceRule rule = RecurrenceRule::fromJsonObject(object(input));
    QVERIFY(!rule.validate());
    QCOMPARE(compact(rule.toJsonObject()), normalised);
    // The other representations carry the same rule.
    QCOMPARE(RecurrenceRule::fromCborMap(rule.toCborMap()), rule);
    QCOMPARE(RecurrenceRule::fromVariantMap(rule.toVariantMap()), rule);
}

// QCborMap keeps keys in insertion order, unlike QJsonObject. This checks that toCborMap writes
// the keys in the fixed order freq, interval, weekdays, anchorDay, end. weekdays is never set here
// but is still written.
void TestRecurrenceRule::fieldOrder()
{
    RecurrenceRule rule;
    rule.freq = RecurrenceRule::Frequency::Monthly;
    rule.interval = 2;
    rule.anchorDay = 15;
    rule.end = RecurrenceEnd::onDate(QDate(2025, 12, 31));

    const QCborMap map = rule.toCborMap();
    QStringList keys;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.append(it.key().toString());
    QCOMPARE(keys, (QStringList{"freq", "interval", "weekdays", "anchorDay", "end"}));

    const QCborMap end = map.value(QStringLiteral("end")).toMap();
    // Inside end the type key comes first, and an onDate date is written as yyyy-MM-dd text.
    QCOMPARE(end.keys().first().toString(), QStringLiteral("type"));
    QCOMPARE(end.value(QStringLiteral("date")).toString(), QStringLiteral("2025-12-31"));

    // Once anchorDay is cleared, the key is left out altogether instead of being written empty.
    rule.anchorDay.reset();
    QVERIFY(!rule.toCborMap().contains(QStringLiteral("anchorDay")));
}

// Each row gives an input, the expected Error subKind and the user-facing message. subKind is a
// dotted path to the failing field, with list positions counted from 0. Each field has one message
// shared by all of its failure modes.
void TestRecurrenceRule::readRejects_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    const QString freq = "Choose how often it repeats.";
    const QString interval = "Use a whole number from 1 to 365.";
    const QString weekdays = "Pick days of the week from Monday to Sunday.";
    const QString anchor = "Use a day of the month from 1 to 31.";
    const QString endType = "Choose when the repeat ends.";
    const QString endDate = "Pick an end date.";
    const QString count = "Use a whole number from 1 to 999.";

    QTest::newRow("freq missing") << R"({"interval":1})" << "freq" << freq;
    QTest::newRow("freq unknown") << R"({"freq":"hourly","interval":1})" << "freq" << freq;
    QTest::newRow("freq wrong case") << R"({"freq":"Daily","interval":1})" << "freq" << freq;
    QTest::newRow("freq not text") << R"({"freq":1,"interval":1})" << "freq" << freq;
    // Both interval 0 and anchorDay 40 are invalid, but only interval is reported, so checking
    // stops at the first bad field in field order.
    QTest::newRow("first failing field wins")
        << R"({"freq":"daily","interval":0,"anchorDay":40})" << "interval" << interval;

    QTest::newRow("interval missing") << R"({"freq":"daily"})" << "interval" << interval;
    QTest::newRow("interval 0") << R"({"freq":"daily","interval":0})" << "interval" << interval;
    QTest::newRow("interval 366") << R"({"freq":"daily","interval":366})" << "interval" << interval;
    // Typing is strict: a fraction, the numeric text "2" and the boolean true are all rejected
    // rather than converted.
    QTest::newRow("interval fraction") << R"({"freq":"daily","interval":2.5})" << "interval" << interval;
    QTest::newRow("interval text") << R"({"freq":"daily","interval":"2"})" << "interval" << interval;
    QTest::newRow("interval boolean") << R"({"freq":"daily","interval":true})" << "interval" << interval;

    QTest::newRow("weekdays not a list")
        << R"({"freq":"weekly","interval":1,"weekdays":"1,5"})" << "weekdays" << weekdays;
    // In [1,8] the bad value sits at position 1, so the path is "weekdays.1".
    QTest::newRow("weekday 8")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,8]})" << "weekdays.1" << weekdays;
    QTest::newRow("weekday 0")
        << R"({"freq":"weekly","interval":1,"weekdays":[0]})" << "weekdays.0" << weekdays;
    QTest::newRow("weekday text")
        << R"({"freq":"weekly","interval":1,"weekdays":[1,2,"3"]})" << "weekdays.2" << weekdays;

    QTest::newRow("anchor 0") << R"({"freq":"monthly","interval":1,"anchorDay":0})" << "anchorDay" << anchor;
    QTest::newRow("anchor 32") << R"({"freq":"monthly","interval":1,"anchorDay":32})" << "anchorDay" << anchor;
    QTest::newRow("anchor text") << R"({"freq":"monthly","interval":1,"anchorDay":"5"})" << "anchorDay" << anchor;

    QTest::newRow("end not an object")
        << R"({"freq":"daily","interval":1,"end":"never"})" << "end" << endType;
    // An empty end object is reported at end.type, while an end that is not an object at all is
    // reported at end.
    QTest::newRow("end without type")
        << R"({"freq":"daily","interval":1,"end":{}})" << "end.type" << endType;
    QTest::newRow("end type unknown")
        << R"({"freq":"daily","interval":1,"end":{"type":"forever"}})" << "end.type" << endType;
    QTest::newRow("end date missing")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate"}})" << "end.date" << endDate;
    QTest::newRow("end date impossible")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2025-02-29"}})" << "end.date" << endDate;
    // Only the exact yyyy-MM-dd form is read. Unpadded parts, day-first order and an appended time
    // fail with the same path and message as an impossible date.
    QTest::newRow("end date without leading zeros")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2025-2-3"}})" << "end.date" << endDate;
    QTest::newRow("end date in display format")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"31-12-2025"}})" << "end.date" << endDate;
    QTest::newRow("end date with time")
        << R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2025-12-31T00:00"}})" << "end.date" << endDate;
    QTest::newRow("count missing")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount"}})" << "end.count" << count;
    QTest::newRow("count 0")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":0}})" << "end.count" << count;
    QTest::newRow("count 1000")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":1000}})" << "end.count" << count;
    QTest::newRow("count fraction")
        << R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":1.5}})" << "end.count" << count;
}

// Feeds each input to all three readers: the JSON object itself, the QVariantMap made from it and
// the CBOR map made from it. Each must throw an Error of kind Validation with the same path and
// message. A reader that returns instead fails the row, and the accepted rule is printed.
void TestRecurrenceRule::readRejects()
{
    QFETCH(QString, input);
    QFETCH(QString, path);
    QFETCH(QString, message);

    const QJsonObject json = object(input);
    // Every reader applies the same rules.
    const QList<std::function<RecurrenceRule()>> readers = {
        [&] { return RecurrenceRule::fromJsonObject(json); },
        [&] { return RecurrenceRule::fromVariantMap(json.toVariantMap()); },
        [&] { return RecurrenceRule::fromCborMap(QCborMap::fromJsonObject(json)); },
    };
    for (const auto &read : readers) {
        try {
            const RecurrenceRule rule = read();
            QFAIL(qPrintable(QStringLiteral("accepted: ") + compact(rule.toJsonObject())));
        } catch (const Error &error) {
            QCOMPARE(error.kind(), Error::Kind::Validation);
            QCOMPARE(error.subKind(), path);
            QCOMPARE(error.message(), message);
        }
    }
}

// The base rule sits at the upper or lower bound of every field and still validates. Each later
// row changes one field, so the expected path can only come from that field. An empty path marks
// the row that must be valid.
void TestRecurrenceRule::validate_data()
{
    QTest::addColumn<RecurrenceRule>("rule");
    QTest::addColumn<QString>("path"); // empty: valid

    RecurrenceRule valid;
    valid.freq = RecurrenceRule::Frequency::Weekly;
    valid.interval = 365;
    valid.weekdays = {1, 7};
    valid.anchorDay = 31;
    valid.end = RecurrenceEnd::afterCount(999);
    QTest::newRow("valid") << valid << "";

    // r is reset to valid before each change so that one row's edit does not carry into the next.
    RecurrenceRule r = valid;
    r.interval = 0;
    QTest::newRow("interval 0") << r << "interval";
    r = valid;
    r.weekdays = {1, 9};
    QTest::newRow("weekday 9") << r << "weekdays.1";
    r = valid;
    r.anchorDay = 0;
    QTest::newRow("anchor 0") << r << "anchorDay";
    r = valid;
    r.end = RecurrenceEnd::afterCount(1000);
    QTest::newRow("count 1000") << r << "end.count";
    r = valid;
    // A null QDate in an onDate end is reported at end.date, the same path used when a date is
    // missing from read input.
    r.end = RecurrenceEnd::onDate(QDate());
    QTest::newRow("end without date") << r << "end.date";
    r = valid;
    // QDate accepts year 10000, but validate still rejects it at end.date.
    r.end = RecurrenceEnd::onDate(QDate(10000, 1, 1));
    QTest::newRow("end date beyond year 9999") << r << "end.date";
}

// A valid row must produce no Error, and if one appears its subKind is printed. For invalid rows
// only the kind, the path and a non-empty message are checked, not the exact wording.
void TestRecurrenceRule::validate()
{
    QFETCH(RecurrenceRule, rule);
    QFETCH(QString, path);

    const std::optional<Error> issue = rule.validate();
    if (path.isEmpty()) {
        QVERIFY2(!issue, issue ? qPrintable(issue->subKind()) : "");
        return;
    }
    QVERIFY(issue);
    QCOMPARE(issue->kind(), Error::Kind::Validation);
    QCOMPARE(issue->subKind(), path);
    QVERIFY(!issue->message().isEmpty());
}

QTEST_GUILESS_MAIN(TestRecurrenceRule)
#include "tst_RecurrenceRule.moc"
