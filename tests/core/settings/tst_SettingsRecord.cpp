// Repairing stored settings field by field, and the record's stored form.

#include "Settings.h"
#include "SettingsCatalogue.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quillor::settings;

// Tests Settings::repair on stored CBOR values, the order of the fields in toCbor, conversions
// back and forth, and merged() applying a partial change. Expected records are built as plain CBOR
// maps from the defaults.
class TestSettingsRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repair_data();
    void repair();
    void storedFormHasEveryFieldInOrder();
    void roundTrip();
    void mergeKeepsOtherFields();
};

namespace {

// QJsonDocument holds only an object or an array at the top, so the fixture is wrapped in a
// one-element array. That lets bare scalars and null be written as fixtures too, and the single
// element is converted to CBOR.
QCborValue fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    // A broken fixture aborts the whole run, so a typo cannot pass silently as an "invalid record"
    // row.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json.constData());
    return QCborValue::fromJsonValue(document.array().at(0));
}

// Builds the CBOR list of text ids that repaired records hold for navOrder and for the dashboard's
// order and hidden lists.
QCborArray ids(const QStringList &list)
{
    QCborArray array;
    for (const QString &id : list)
        array.append(id);
    return array;
}

// The default record with some fields replaced, built without repair().
QCborMap defaultsWith(const QByteArray &json)
{
    // Insert replaces the value of a key the defaults already have. Callers pass only real field
    // names, so no extra keys end up in the expected map.
    QCborMap expected = Settings().toCbor();
    const QCborMap changes = fromJson(json).toMap();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(it.key(), it.value());
    return expected;
}

} // namespace

void TestSettingsRecord::repair_data()
{
    QTest::addColumn<QCborValue>("stored");
    QTest::addColumn<QCborMap>("expected");

    // The default record, which every row expects unless it names the fields that should differ.
    const QCborMap defaults = Settings().toCbor();

    // Not a record at all: every field takes its default.
    QTest::newRow("missing") << QCborValue() << defaults;
    QTest::newRow("text") << QCborValue(QStringLiteral("settings")) << defaults;
    QTest::newRow("list") << fromJson(R"(["dark"])") << defaults;
    QTest::newRow("number") << QCborValue(42) << defaults;
    QTest::newRow("empty record") << fromJson("{}") << defaults;

    // Only the invalid accent is reset. The other stored fields are validated and kept one by one.
    QTest::newRow("invalid accent, the rest kept")
        << fromJson(R"({"accent":"red","theme":"dark","displayName":"Anna","currency":"USD"})")
        << defaultsWith(R"({"theme":"dark","displayName":"Anna","currency":"USD"})");

    const QByteArray everyField = R"({
        "theme":"light","accent":"#0a84ff","timeZone":"Asia/Tokyo","weekStartsOn":0,
        "timeFormat":"12h","dateFormat":"d MMM yyyy","currency":"JPY","numberLocale":"en-US",
        "autoLockMinutes":240,"displayName":"Anna","navOrder":[],
        "lastBackupAt":"2024-03-01T10:00:00.000Z","backupReminder":false,
        "businessEnabled":false,"mealsEnabled":false,"goalsEnabled":false,"homeEnabled":false,
        "travelEnabled":false,"wishlistEnabled":false,"wishlistCoolingDays":0,
        "careerEnabled":false,"backupSnoozedUntil":"2024-03-08T10:00:00.000Z"})";
    // An empty sidebar order gets every page appended.
    QCborMap everyFieldExpected = defaultsWith(everyField);
    // An empty navOrder is valid but incomplete, so repair appends every catalogue page in
    // catalogue order, and the expected record must hold the full list.
    everyFieldExpected.insert(QStringLiteral("navOrder"), ids(SettingsCatalogue::pages()));
    QTest::newRow("every field set and valid") << fromJson(everyField) << everyFieldExpected;

    // Each invalid field alone falls back to its default.
    const QList<QByteArray> invalidFields {
        R"({"theme":"blue"})",
        R"({"theme":null})",
        R"({"accent":"#12345"})",
        R"({"accent":"5E5CE6"})",
        R"({"timeZone":""})",
        R"({"timeZone":7})",
        R"({"weekStartsOn":2})",
        R"({"weekStartsOn":0.5})",
        R"({"weekStartsOn":"0"})",
        R"({"timeFormat":"12"})",
        R"({"dateFormat":"yyyy/MM/dd"})",
        R"({"currency":"EURO"})",
        R"({"currency":"E"})",
        R"({"numberLocale":"n"})",
        R"({"autoLockMinutes":241})",
        R"({"autoLockMinutes":-1})",
        R"({"autoLockMinutes":"15"})",
        R"({"displayName":["Anna"]})",
        R"({"lastBackupAt":"yesterday"})",
        R"({"lastBackupAt":1709287200000})",
        R"({"backupReminder":"false"})",
        R"({"careerEnabled":0})",
        R"({"wishlistCoolingDays":366})",
        R"({"backupSnoozedUntil":true})",
    };
    // Each fixture changes one field to an invalid value, so the whole expected record is the
    // defaults. The rows pin the ranges and types: autoLockMinutes 0 to 240, wishlistCoolingDays
    // at most 365, booleans and numbers of the exact type, and lastBackupAt only as ISO text.
    for (const QByteArray &field : invalidFields)
        QTest::newRow(field.constData()) << fromJson(field) << defaults;
    // One character past the 40-character limit for displayName, so the name falls back to its
    // default.
    const QString name41(41, u'x');
    QTest::newRow("name of 41 characters")
        << QCborValue(QCborMap { { QStringLiteral("displayName"), name41 } }) << defaults;

    // Limits that are still valid are kept.
    const QString name40(40, u'x');
    QTest::newRow("name of 40 characters")
        << QCborValue(QCborMap { { QStringLiteral("displayName"), name40 } }) << [&] {
               QCborMap m = defaults;
               m.insert(QStringLiteral("displayName"), name40);
               return m;
           }();
    QTest::newRow("auto-lock never, no cooling-off")
        << fromJson(R"({"autoLockMinutes":0,"wishlistCoolingDays":365})")
        << defaultsWith(R"({"autoLockMinutes":0,"wishlistCoolingDays":365})");
    // A zone or locale this device may not know is still a name: kept, and
    // the date and money functions fall back when using it.
    QTest::newRow("unknown zone and locale kept")
        << fromJson(R"({"timeZone":"Mars/Olympus","numberLocale":"xx","currency":"ABC"})")
        << defaultsWith(R"({"timeZone":"Mars/Olympus","numberLocale":"xx","currency":"ABC"})");
    // An integral double such as 0.0 is accepted for an integer field. The expected map holds the
    // integer 0, which is what the JSON 0 in the fixture is meant to give.
    QTest::newRow("integral double from another writer")
        << QCborValue(QCborMap { { QStringLiteral("weekStartsOn"), 0.0 } })
        << defaultsWith(R"({"weekStartsOn":0})");

    // Fields outside the known set do not survive repair. Only the 23 known keys come back.
    QTest::newRow("unknown fields dropped, known ones kept")
        << fromJson(R"({"version":3,"syncEnabled":true,"theme":"dark"})")
        << defaultsWith(R"({"theme":"dark"})");

    // Dashboard layout.
    QStringList order { QStringLiteral("vault"), QStringLiteral("tasks") };
    for (const QString &id : SettingsCatalogue::dashboardWidgets()) {
        if (!order.contains(id))
            order.append(id);
    }
    QCborMap dashboard { { QStringLiteral("order"), ids(order) },
        { QStringLiteral("hidden"), QCborArray() } };
    QTest::newRow("dashboard order filtered, missing widgets appended")
        << fromJson(R"({"dashboard":{"order":["vault","tasks","weather","vault"],"hidden":[]}})")
        << [&] {
               QCborMap m = defaults;
               m.insert(QStringLiteral("dashboard"), dashboard);
               return m;
           }();
    // In hidden, the duplicate "media", the unknown "weather" and the number 3 are dropped, and
    // "media" and "bills" keep their order.
    QTest::newRow("dashboard hidden filtered") << fromJson(
        R"({"dashboard":{"order":["vault","tasks"],"hidden":["media","media","weather",3,"bills"]}})")
                                               <<
        [&] {
            QCborMap m = defaults;
            QCborMap d = dashboard;
            d.insert(QStringLiteral("hidden"),
                ids({ QStringLiteral("media"), QStringLiteral("bills") }));
            m.insert(QStringLiteral("dashboard"), d);
            return m;
        }();
    // A non-text entry in order throws away the whole stored order, unlike in hidden, where it is
    // only skipped. The valid hidden list is still kept.
    QTest::newRow("dashboard order with a non-text id becomes the catalogue order")
        << fromJson(R"({"dashboard":{"order":["vault",7],"hidden":["media"]}})") <<
        [&] {
            QCborMap m = defaults;
            m.insert(QStringLiteral("dashboard"),
                QCborMap { { QStringLiteral("order"), ids(SettingsCatalogue::dashboardWidgets()) },
                    { QStringLiteral("hidden"), ids({ QStringLiteral("media") }) } });
            return m;
        }();
    // A hidden entry that is not a list, with order missing, resets the whole dashboard to its
    // default.
    QTest::newRow("dashboard hidden not a list, order missing")
        << fromJson(R"({"dashboard":{"hidden":"media"}})") << defaults;
    QTest::newRow("dashboard not a record") << fromJson(R"({"dashboard":["vault"]})") << defaults;

    // Sidebar order.
    QStringList nav { QStringLiteral("finance"), QStringLiteral("today") };
    for (const QString &id : SettingsCatalogue::pages()) {
        if (!nav.contains(id))
            nav.append(id);
    }
    QTest::newRow("navOrder filtered, missing pages appended")
        << fromJson(R"({"navOrder":["finance","today","finance","settings"]})") << [&] {
               QCborMap m = defaults;
               m.insert(QStringLiteral("navOrder"), ids(nav));
               return m;
           }();
    // As for the dashboard order, a non-text entry discards the stored navOrder entirely.
    QTest::newRow("navOrder with a non-text id")
        << fromJson(R"({"navOrder":["finance",null]})") << defaults;
    QTest::newRow("navOrder not a list") << fromJson(R"({"navOrder":"finance"})") << defaults;
}

void TestSettingsRecord::repair()
{
    QFETCH(QCborValue, stored);
    QFETCH(QCborMap, expected);
    // repair accepts any CBOR value and returns a Settings. Comparing its toCbor form lets the
    // rows be written as plain maps.
    const QCborMap actual = Settings::repair(stored).toCbor();
    // Both maps are printed as compact JSON on a mismatch, so the differing field can be read off
    // the log.
    if (actual != expected) {
        qWarning().noquote() << "actual:  "
                             << QJsonDocument(actual.toJsonObject()).toJson(QJsonDocument::Compact);
        qWarning().noquote()
            << "expected:" << QJsonDocument(expected.toJsonObject()).toJson(QJsonDocument::Compact);
    }
    QCOMPARE(actual, expected);
}

void TestSettingsRecord::storedFormHasEveryFieldInOrder()
{
    const QCborMap map = Settings().toCbor();
    QStringList keys;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keys.append(it.key().toString());
    // toCbor writes the fields in the order of fieldNames(): 23 keys from "theme" to
    // "backupSnoozedUntil".
    QCOMPARE(keys, Settings::fieldNames());
    QCOMPARE(keys.size(), 23);
    QCOMPARE(keys.first(), QStringLiteral("theme"));
    QCOMPARE(keys.last(), QStringLiteral("backupSnoozedUntil"));

    // "Nothing" is stored as null, and QML receives null for it.
    QVERIFY(map.value(QStringLiteral("lastBackupAt")).isNull());
    QVERIFY(Settings().toVariantMap().value(QStringLiteral("lastBackupAt")).isNull());

    // The CBOR bytes keep that order, as the meta row stores them.
    const QCborValue decoded = QCborValue::fromCbor(QCborValue(map).toCbor());
    QCOMPARE(decoded.toMap().cbegin().key().toString(), QStringLiteral("theme"));
}

void TestSettingsRecord::roundTrip()
{
    Settings s;
    s.theme = QStringLiteral("dark");
    s.timeZone = QStringLiteral("America/New_York");
    // The moves produce valid orders that differ from the defaults. They need at least 6 dashboard
    // widgets and at least 18 pages.
    s.dashboard.order.move(0, 5);
    s.dashboard.hidden = { QStringLiteral("goals") };
    s.navOrder.move(17, 0);
    s.lastBackupAt = QStringLiteral("2024-03-01T10:00:00.000Z");
    s.wishlistEnabled = false;

    // The same settings must come back unchanged by three routes: the CBOR map through repair, the
    // variant map used by QML, and the encoded CBOR bytes through repair.
    QCOMPARE(Settings::repair(s.toCbor()), s);
    QCOMPARE(Settings::fromVariantMap(s.toVariantMap()), s);
    QCOMPARE(Settings::repair(QCborValue::fromCbor(QCborValue(s.toCbor()).toCbor())), s);
}

void TestSettingsRecord::mergeKeepsOtherFields()
{
    Settings s;
    s.theme = QStringLiteral("dark");
    s.displayName = QStringLiteral("Anna");

    // The change sets currency, sets lastBackupAt to null (which the default already is), and
    // carries an unknown key that is ignored. Fields not named in the change, here theme and
    // displayName, keep their values.
    const Settings merged
        = s.merged(QCborMap { { QStringLiteral("currency"), QStringLiteral("GBP") },
            { QStringLiteral("lastBackupAt"), QCborValue(QCborValue::Null) },
            { QStringLiteral("unknown"), 1 } });
    Settings expected = s;
    expected.currency = QStringLiteral("GBP");
    QCOMPARE(merged, expected);

    // An invalid change is repaired like a stored one: that field takes its default.
    QCOMPARE(s.merged(QCborMap { { QStringLiteral("theme"), QStringLiteral("neon") } }).theme,
        QStringLiteral("system"));
}

QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "tst_SettingsRecord.moc"
