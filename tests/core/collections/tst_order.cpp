// Order in memory: the store keeps exactly the list a stable sort of each edit
// gives (also when a write fails and memory goes back), its list model follows
// row by row, and the manual order helper hands out `order` values.

#include "CollectionsTestSupport.h"
#include "ManualOrder.h"
#include "RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace quillor;
using namespace quillor::collections;
using namespace quillor::collections::testing;

namespace {

// The list a remove followed by a put must produce, worked out the plain way:
// drop the removed records, replace the put ones in place, add the new ones
// at the end (the last record of a repeated id wins), then sort stably.
QList<Record> expectedAfter(
    QList<Record> items, const QList<Record> &puts, const QStringList &removes)
{
    QList<Record> unique;
    QSet<QString> seen;
    for (qsizetype i = puts.size() - 1; i >= 0; --i) {
        if (!seen.contains(puts[i].text(Id))) {
            seen.insert(puts[i].text(Id));
            unique.prepend(puts[i]);
        }
    }
    items.removeIf([&](const Record &record) { return removes.contains(record.text(Id)); });
    for (const Record &put : std::as_const(unique)) {
        const auto at = std::find_if(items.begin(), items.end(),
            [&](const Record &record) { return record.text(Id) == put.text(Id); });
        if (at == items.end())
            items.append(put);
        else
            *at = put;
    }
    std::stable_sort(items.begin(), items.end(), byOrder);
    return items;
}

QStringList modelIds(const RecordListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), model.recordRole()).toMap().value("id").toString());
    return ids;
}

QList<Record> withOrders(const QList<double> &orders)
{
    QList<Record> records;
    for (qsizetype i = 0; i < orders.size(); ++i)
        records.append(
            note(QStringLiteral("r%1").arg(i), QStringLiteral("Record %1").arg(i), orders[i]));
    return records;
}

} // namespace

class OrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsKeepTheStableSortOrder_data();
    void editsKeepTheStableSortOrder();
    void modelRolesComeFromTheSchema();
    void nextOrder_data();
    void nextOrder();
    void reorder_data();
    void reorder();
};

void OrderTest::editsKeepTheStableSortOrder_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("largestEdit");
    QTest::addColumn<bool>("keyed");
    // Small edits take the row-by-row path, large ones rebuild the list;
    // loads and rebuilds sort by the sort key first when the kind has one.
    QTest::newRow("small edits") << 7u << 4 << false;
    QTest::newRow("small edits, other seed") << 11u << 6 << false;
    QTest::newRow("large edits") << 3u << 200 << false;
    QTest::newRow("large edits, sort key") << 5u << 200 << true;
}

void OrderTest::editsKeepTheStableSortOrder()
{
    QFETCH(quint32, seed);
    QFETCH(int, largestEdit);
    QFETCH(bool, keyed);
    QRandomGenerator random(seed);
    Fixture f;
    CollectionKind kind = noteKind();
    if (keyed) {
        // Only part of the order: the key sorts whole numbers, the order
        // itself also tells fractions apart.
        kind.sortKey = [](const Record &record) {
            return SortKey { std::floor(record.number(Order)), 0, 0, 0 };
        };
    }
    CollectionStore store(*f.db, f.clock, kind);
    RecordListModel model(&store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.load(f.key);

    int nextId = 0;
    // Few distinct orders, so that ties decide most places.
    const auto randomNote = [&](const QString &id) {
        return note(
            id, QStringLiteral("Title %1").arg(random.bounded(1000)), random.bounded(8) / 2.0);
    };
    for (int step = 0; step < 40; ++step) {
        const QList<Record> before = store.items();
        QList<Record> puts;
        QStringList removes;
        const int size = 1 + int(random.bounded(largestEdit));
        for (int i = 0; i < size; ++i) {
            const quint32 what = random.bounded(10);
            if (what < 4 || before.isEmpty()) {
                puts.append(
                    randomNote(QStringLiteral("n%1").arg(nextId++, 4, 10, QLatin1Char('0'))));
            } else if (what < 7) {
                puts.append(randomNote(before[random.bounded(int(before.size()))].text(Id)));
            } else if (what < 9) {
                removes.append(before[random.bounded(int(before.size()))].text(Id));
            } else {
                removes.append(QStringLiteral("unknown"));
            }
        }
        const bool writes
            = !puts.isEmpty() || removes.size() > removes.count(QStringLiteral("unknown"));
        const bool failing = writes && random.bounded(6) == 0;
        if (failing)
            f.failAllWrites();
        const QString where = QStringLiteral("step %1").arg(step);
        try {
            if (!removes.isEmpty())
                store.remove(removes);
            store.put(puts);
            QVERIFY2(!failing, qPrintable(where));
        } catch (const Error &error) {
            QVERIFY2(failing, qPrintable(where + QLatin1String(": ") + error.message()));
        }
        if (failing) {
            f.healWrites();
            QVERIFY2(store.items() == before, qPrintable(where));
        } else {
            QVERIFY2(store.items() == expectedAfter(before, puts, removes), qPrintable(where));
        }
        QVERIFY2(modelIds(model) == idsOf(store.items()), qPrintable(where));
    }
    // What memory shows is what the database holds.
    CollectionStore reloaded(*f.db, f.clock, kind);
    reloaded.load(f.key);
    QList<Record> expected = store.items();
    std::stable_sort(expected.begin(), expected.end(),
        [](const Record &a, const Record &b) { return a.text(Id) < b.text(Id); });
    std::stable_sort(expected.begin(), expected.end(), byOrder);
    QCOMPARE(reloaded.items(), expected);
}

void OrderTest::modelRolesComeFromTheSchema()
{
    Fixture f;
    CollectionStore store(*f.db, f.clock, noteKind());
    RecordListModel model(&store);
    store.load(f.key);
    store.put({ note("a", "Alpha", 1) });
    const QHash<int, QByteArray> roles = model.roleNames();
    const int titleRole = roles.key("title");
    QVERIFY(titleRole > Qt::UserRole);
    QCOMPARE(model.data(model.index(0), titleRole), QVariant(QStringLiteral("Alpha")));
    QCOMPARE(model.data(model.index(0), roles.key("order")).toDouble(), 1.0);
    QCOMPARE(model.data(model.index(0), roles.key("createdAt")), QVariant(stamp()));
    QCOMPARE(model.rowOf(QStringLiteral("a")), 0);
    QCOMPARE(model.count(), 1);
}

void OrderTest::nextOrder_data()
{
    QTest::addColumn<QList<double>>("orders");
    QTest::addColumn<double>("next");
    QTest::newRow("none") << QList<double> {} << 1.0;
    QTest::newRow("largest plus one") << QList<double> { 3, 7, 1 } << 8.0;
    QTest::newRow("negative") << QList<double> { -4, -2 } << -1.0;
    QTest::newRow("fraction") << QList<double> { 2.5 } << 3.5;
}

void OrderTest::nextOrder()
{
    QFETCH(QList<double>, orders);
    QFETCH(double, next);
    QCOMPARE(ManualOrder::next(withOrders(orders), Order), next);
}

void OrderTest::reorder_data()
{
    // Current values of the subset's records listed in their new sequence,
    // and the values they must have afterwards.
    QTest::addColumn<QList<double>>("current");
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("nothing moved") << QList<double> { 1, 2, 3 } << QList<double> { 1, 2, 3 };
    QTest::newRow("last to first") << QList<double> { 3, 1, 2 } << QList<double> { 1, 2, 3 };
    // The subset's own values go around; hidden records in between keep theirs.
    QTest::newRow("swap in a filtered subset")
        << QList<double> { 9, 5, 2 } << QList<double> { 2, 5, 9 };
    QTest::newRow("one record") << QList<double> { 4 } << QList<double> { 4 };
    // Tied values: renumbered so that the drag holds, the longest run of
    // increasing values staying as it is.
    QTest::newRow("all tied") << QList<double> { 1, 1, 1 } << QList<double> { 1, 2, 3 };
    QTest::newRow("dragged before a tie")
        << QList<double> { 2, 1, 1, 3 } << QList<double> { 0, 1, 2, 3 };
    QTest::newRow("tie at the end") << QList<double> { 1, 2, 2 } << QList<double> { 1, 2, 3 };
    QTest::newRow("no whole number between")
        << QList<double> { 1, 1, 2 } << QList<double> { 1, 1.5, 2 };
    QTest::newRow("reversed with a tie")
        << QList<double> { 3, 2, 2, 1 } << QList<double> { -2, -1, 0, 1 };
}

void OrderTest::reorder()
{
    QFETCH(QList<double>, current);
    QFETCH(QList<double>, expected);
    const QList<Record> sequence = withOrders(current);
    const QList<Record> changed = ManualOrder::reorder(sequence, Order);

    QList<double> after = current;
    QStringList expectedChanged;
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (expected[i] != current[i])
            expectedChanged.append(sequence[i].text(Id));
    }
    for (const Record &record : changed) {
        const qsizetype at = idsOf(sequence).indexOf(record.text(Id));
        after[at] = record.number(Order);
        // Only the order changes.
        Record unchanged = record;
        unchanged.set(Order, current[at]);
        QCOMPARE(unchanged, sequence[at]);
    }
    QCOMPARE(after, expected);
    QCOMPARE(idsOf(changed), expectedChanged);
    for (qsizetype i = 1; i < after.size(); ++i)
        QVERIFY(after[i - 1] < after[i]);
}

QTEST_GUILESS_MAIN(OrderTest)
#include "tst_order.moc"
