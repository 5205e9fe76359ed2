/*
 * Checks the fixed catalogue of record kinds: 49 kinds, store order and import order each numbered
 * from zero without gaps, distinct store and table names, lookup by exact store name, and the
 * table names and labels that differ from their store names. schemaSlots shows every kind starts
 * with no schema and that registerSchema accepts only known store names. It expects exactly one
 * schema afterwards, its own, so no earlier registration in this run may add one.
 */
#include "Catalogue.h"

#include <QSet>
#include <QTest>

using namespace quillor::records;

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeOrder();
    void importOrder();
    void schemaSlots();
};

void TestCatalogue::storeOrder()
{
    const QList<KindInfo> &kinds = Catalogue::kinds();
    QCOMPARE(kinds.size(), 49);
    QCOMPARE(kinds.first().storeName, QString("lists"));
    QCOMPARE(kinds[1].storeName, QString("tasks"));
    QCOMPARE(kinds[18].storeName, QString("bizProfile"));
    QCOMPARE(kinds.last().storeName, QString("yearThemes"));

    QSet<QString> names, tables;
    for (int i = 0; i < kinds.size(); ++i) {
        // Each kind's storePosition must equal its index, so the list order is the store order.
        QCOMPARE(kinds[i].storePosition, i);
        QVERIFY(!kinds[i].storeName.contains(u':'));
        QVERIFY(!kinds[i].label.isEmpty());
        names.insert(kinds[i].storeName);
        tables.insert(kinds[i].tableName);
        // find returns a pointer into the same list that kinds() returns, not a copy, so the
        // addresses match.
        QCOMPARE(Catalogue::find(kinds[i].storeName), &kinds[i]);
    }
    QCOMPARE(names.size(), 49);
    QCOMPARE(tables.size(), 49);
    QCOMPARE(Catalogue::storeNames().size(), 49);
    // Names that are not kinds return null, and so does a kind name with different capitals, so
    // lookup is case-sensitive.
    QVERIFY(!Catalogue::find(u"meta"));
    QVERIFY(!Catalogue::find(u"changes"));
    QVERIFY(!Catalogue::find(u"Lists"));
}

void TestCatalogue::importOrder()
{
    const QList<KindInfo> &ordered = Catalogue::importOrder();
    QCOMPARE(ordered.size(), 49);
    // Import order is a separate ordering of the same 49 kinds; its first seven and its last are
    // fixed here.
    const QStringList head{"lists", "tasks", "categories", "bills", "payments", "habits", "lifeAreas"};
    for (int i = 0; i < head.size(); ++i)
        QCOMPARE(ordered[i].storeName, head[i]);
    QCOMPARE(ordered.last().storeName, QString("bizFiles"));
    for (int i = 0; i < ordered.size(); ++i)
        QCOMPARE(ordered[i].importPosition, i);

    // Labels and table names that differ from the store name.
    QCOMPARE(Catalogue::find(u"lists")->tableName, QString("task_lists"));
    QCOMPARE(Catalogue::find(u"lists")->label, QString("task lists"));
    QCOMPARE(Catalogue::find(u"vehicleLogs")->tableName, QString("vehicle_energy_log"));
    QCOMPARE(Catalogue::find(u"vehicleLogs")->label, QString("fuel and charging entries"));
    QCOMPARE(Catalogue::find(u"wheelRatings")->tableName, QString("wheel_of_life"));
    QCOMPARE(Catalogue::find(u"wheelRatings")->label, QString("Wheel of Life months"));
    QCOMPARE(Catalogue::find(u"groceryItems")->tableName, QString("shopping_list"));
    QCOMPARE(Catalogue::find(u"wishItems")->tableName, QString("wishlist"));
    QCOMPARE(Catalogue::find(u"bizFiles")->label, QString("attachments"));
    QCOMPARE(Catalogue::find(u"attachments")->label, QString("attached files"));
    QCOMPARE(Catalogue::find(u"media")->label, QString("reading & media items"));
}

void TestCatalogue::schemaSlots()
{
    QVERIFY(Catalogue::schema(u"notes").isNull());
    const Schema notes{{"id", Type::text()}};
    // Registering under a known store name succeeds, and schema then returns an equal Schema.
    QVERIFY(Catalogue::registerSchema(u"notes", notes));
    QCOMPARE(Catalogue::schema(u"notes"), notes);
    // An unknown name is refused and nothing is stored under it.
    QVERIFY(!Catalogue::registerSchema(u"nonsense", notes));
    QVERIFY(Catalogue::schema(u"nonsense").isNull());

    int withSchema = 0;
    for (const KindInfo &kind : Catalogue::kinds())
        withSchema += Catalogue::schema(kind.storeName).isNull() ? 0 : 1;
    // Only the schema registered above exists; no other kind has one.
    QCOMPARE(withSchema, 1);
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_Catalogue.moc"
