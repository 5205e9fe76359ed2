// The wishlist's rules: cooling-off days left and the first day to buy,
// the saved percentage, the wanted order and totals, the number past
// cooling-off, and which links can be opened.

#include "WishRules.h"

#include "HouseholdSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::wishlist;
using namespace quillor::household;
using records::Record;

namespace {

// Builds a wish the way the schema holds it. Id and name both take the given name, the day added
// is 2026-03-01 and both stamps are fixed. The given fields then override or extend these values.
// The strict read through the wish schema fills every other default and throws on an invalid
// field. Because id equals name, later checks can compare an id with a name such as "B".
Record wish(const QString &name, const QVariantMap &fields = {})
{
    QVariantMap values { { "id", name }, { "name", name }, { "addedOn", "2026-03-01" },
        { "createdAt", "2026-01-01T00:00:00.000Z" }, { "updatedAt", "2026-01-01T00:00:00.000Z" } };
    // QVariantMap::insert replaces an existing key, so passing addedOn or id overrides the base
    // value instead of adding a second entry.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.insert(it.key(), it.value());
    return HouseholdSchemas::wish().fromVariantStrict(values);
}

} // namespace

class WishRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coolingOff_data();
    void coolingOff();
    void savedPercentAndTotals();
    void wantedOrder();
    void linkToOpen_data();
    void linkToOpen();
};

void WishRulesTest::coolingOff_data()
{
    QTest::addColumn<int>("cooling");
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("left");
    // Counted from 2026-03-01 with 30 cooling-off days. On the day added 30 days are left. On
    // 2026-03-30, 29 days on, 1 is left. On 2026-03-31, 30 days on, 0 are left. Any later day
    // stays at 0 rather than going negative. A cooling-off of 0 leaves nothing to wait, even on
    // the day added.
    QTest::newRow("day added") << 30 << "2026-03-01" << 30;
    QTest::newRow("day before") << 30 << "2026-03-30" << 1;
    QTest::newRow("first day to buy") << 30 << "2026-03-31" << 0;
    QTest::newRow("long after") << 30 << "2027-01-01" << 0;
    QTest::newRow("off") << 0 << "2026-03-01" << 0;
}

void WishRulesTest::coolingOff()
{
    QFETCH(int, cooling);
    QFETCH(QString, today);
    QFETCH(int, left);
    const Record bike = wish("Bike");
    QCOMPARE(WishRules::daysLeft(bike, today, cooling), left);
    // This check ignores the row's columns and always uses 30 days: 2026-03-01 plus 30 is
    // 2026-03-31, the day the "first day to buy" row reaches 0.
    QCOMPARE(WishRules::canBuyFrom(bike, 30), QStringLiteral("2026-03-31"));
}

void WishRulesTest::savedPercentAndTotals()
{
    // "Over" has saved 1,250.00 against a price of 1,000.00, so its percentage is capped at 100
    // rather than 125. "Half" has 3,333 of 10,000 cents, which is 33.33 % and is reported as 33.
    const Record over = wish("Over", { { "priceCents", 100000 }, { "saving", true }, { "savedCents", 125000 } });
    const Record half = wish("Half", { { "priceCents", 10000 }, { "saving", true }, { "savedCents", 3333 } });
    const Record noPrice = wish("No price", { { "saving", true }, { "savedCents", 500 } });
    const Record notSaving = wish("Not saving", { { "priceCents", 2000 }, { "savedCents", 500 } });
    const Record bought = wish("Bought", { { "priceCents", 99999 }, { "status", "bought" } });
    // value_or(-1) turns an empty result into -1, so a missing percentage fails the comparison
    // instead of passing by accident.
    QCOMPARE(WishRules::savedPercent(over).value_or(-1), 100);
    QCOMPARE(WishRules::savedPercent(half).value_or(-1), 33);
    // Without a price, or with a price of 0, there is no percentage at all: the result is an empty
    // optional.
    QVERIFY(!WishRules::savedPercent(noPrice));
    QVERIFY(!WishRules::savedPercent(wish("Free", { { "priceCents", 0 } })));
    // Only the four wanted wishes count; the bought one is left out. The price total is 100000 +
    // 10000 + 2000 = 112000 cents, and the wish without a price adds nothing. Only saving wishes
    // with a price count toward what is left to save: "Half" gives 10000 − 3333 = 6667, "Over"
    // gives 0 rather than −25000, and "Not saving" gives nothing.
    const WishRules::Totals totals = WishRules::totals({ over, half, noPrice, notSaving, bought });
    QCOMPARE(totals.wanted, 4);
    QCOMPARE(totals.priceCents, qint64(112000));
    QCOMPARE(totals.toSaveCents, qint64(6667));
    // By 2026-12-15, "Over" (added 2026-03-01) is well past 30 days and "New" (added 2026-12-10)
    // is only 5 days in. The bought wish is not counted, so the result is 1.
    QCOMPARE(WishRules::pastCoolingOff({ over, bought, wish("New", { { "addedOn", "2026-12-10" } }) }, "2026-12-15", 30), 1);
    // With cooling-off at 0 the count is 0, even for a wish added months earlier.
    QCOMPARE(WishRules::pastCoolingOff({ over }, "2026-12-15", 0), 0);
}

void WishRulesTest::wantedOrder()
{
    // High priority comes first even though "High" was added last. Within one priority, the
    // earlier day added comes first: "Medium early" (2026-02-01) before "Medium late"
    // (2026-05-01). Wishes given no priority take medium from the schema default. The dropped wish
    // is left out.
    const QList<Record> list = WishRules::wantedInOrder({ wish("Low", { { "priority", "low" } }),
        wish("Medium late", { { "addedOn", "2026-05-01" } }), wish("Medium early", { { "addedOn", "2026-02-01" } }),
        wish("High", { { "priority", "high" }, { "addedOn", "2026-09-01" } }), wish("Dropped", { { "status", "dropped" } }) });
    QStringList names;
    for (const Record &r : list)
        names.append(r.text(WishField::Name));
    QCOMPARE(names, (QStringList { "High", "Medium early", "Medium late", "Low" }));
    // Only wishes with the given status are kept, so the wanted "C" is dropped. The latest
    // boughtOn comes first, so "B" (2026-06-01) leads "A" (2026-04-01).
    const QList<Record> bought = WishRules::doneInOrder({ wish("A", { { "status", "bought" }, { "boughtOn", "2026-04-01" } }),
        wish("B", { { "status", "bought" }, { "boughtOn", "2026-06-01" } }), wish("C", { { "status", "wanted" } }) },
        "bought");
    QCOMPARE(bought.size(), 2);
    QCOMPARE(bought.first().id(), QStringLiteral("B"));
}

void WishRulesTest::linkToOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url"); // empty: nothing to open
    QTest::newRow("https") << " https://shop.example/bike?id=3 " << "https://shop.example/bike?id=3";
    QTest::newRow("scheme in capitals") << "HTTP://Shop.example" << "http://shop.example";
    QTest::newRow("bare domain") << "coolblue.nl/product/123" << "https://coolblue.nl/product/123";
    QTest::newRow("hyphenated subdomain") << "my-shop.co.uk" << "https://my-shop.co.uk";
    // Each of these gives an empty URL, meaning nothing is opened: a word without a dot, text
    // containing a space, a scheme other than http or https, and a scheme with no host.
    QTest::newRow("no dot") << "bike" << "";
    QTest::newRow("text with a space") << "ask at shop.nl" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("scheme without host") << "https://" << "";
    QTest::newRow("domain then space") << "shop.nl and more" << "";
    QTest::newRow("empty") << "" << "";
}

void WishRulesTest::linkToOpen()
{
    QFETCH(QString, link);
    QFETCH(QString, url);
    // An empty QUrl prints as an empty string, which is how the rows write "nothing to open".
    QCOMPARE(WishRules::linkToOpen(link).toString(), url);
}

QTEST_GUILESS_MAIN(WishRulesTest)
#include "tst_WishRules.moc"
