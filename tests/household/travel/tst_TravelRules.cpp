// The travel rules: trip timing and status texts, spending at the trip's
// edges, ID warnings, the itinerary (a stay over five days, a flight the
// day before, untimed bookings, the 400-day bound), copying a template
// twice, and template text both ways.

#include "TravelRules.h"

#include "HouseholdSchemas.h"
#include "VaultSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::travel;
using namespace quillor::household;
using records::Record;

namespace {

// Tests the pure travel rules on records built in memory, without a database. The helpers build
// trips, bookings and ID items through the strict schema conversion, each with fixed timestamps.
// describe() flattens an itinerary into one line per day so a whole schedule can be compared at
// once. The tests cover trip timing, spending at the trip's edges, ID warnings, the itinerary and
// its 400-day bound, copying a template, and template text. counter gives each booking a distinct
// id (b1, b2, ...) and is never reset between tests.
int counter = 0;
const QString Stamp = QStringLiteral("2026-01-01T00:00:00.000Z");

Record trip(const QString &start, const QString &end, const QVariantMap &extra = {})
{
    // Every trip has the id "t1", which matches the tripId that booking() gives every booking.
    QVariantMap values { { "id", "t1" }, { "name", "Lisbon" }, { "startDate", start }, { "endDate", end },
        { "createdAt", Stamp }, { "updatedAt", Stamp } };
    // insert replaces existing keys, so an entry in extra overrides a default, or adds a field
    // such as categoryId.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    return HouseholdSchemas::trip().fromVariantStrict(values);
}

Record booking(const QString &title, const QString &kind, const QString &date, const QVariant &time,
    const QVariant &endDate = QVariant::fromValue(nullptr), qint64 cents = 0)
{
    // An invalid time (QVariant()) becomes an explicit null, which is how a booking without a time
    // is represented. endDate defaults to null as well.
    return HouseholdSchemas::booking().fromVariantStrict(QVariantMap { { "id", QStringLiteral("b%1").arg(++counter) },
        { "tripId", "t1" }, { "kind", kind }, { "title", title }, { "date", date },
        { "time", time.isValid() ? time : QVariant::fromValue(nullptr) }, { "endDate", endDate }, { "costCents", cents },
        { "createdAt", Stamp }, { "updatedAt", Stamp } });
}

Record passport(const QString &title, const QString &expiry, const QString &kind = QStringLiteral("id"))
{
    // The title is also used as the id, so the tests can name the warned items by their titles.
    return vault::VaultSchemas::item().fromVariantStrict(QVariantMap { { "id", title }, { "kind", kind },
        { "title", title }, { "expiryDate", expiry }, { "createdAt", Stamp }, { "updatedAt", Stamp } });
}

QStringList describe(const QList<TravelRules::Day> &days)
{
    QStringList out;
    for (const TravelRules::Day &day : days) {
        QStringList parts;
        for (const TravelRules::Part &part : day.parts) {
            // Each part is printed as its kind (start, end or continues) and the booking's title.
            const char *kind = part.kind == TravelRules::Part::Kind::Start ? "start"
                : part.kind == TravelRules::Part::Kind::End                ? "end"
                                                                           : "continues";
            parts.append(QStringLiteral("%1 %2").arg(QLatin1String(kind), part.booking.text(BookingField::Title)));
        }
        // The day number follows the date, so a pre-trip day shows as "#0".
        out.append(QStringLiteral("%1 #%2: %3").arg(day.date).arg(day.number).arg(parts.join(QStringLiteral(", "))));
    }
    return out;
}

} // namespace

class TravelRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timingAndStatus_data();
    void timingAndStatus();
    void spendingAtTheEdges();
    void idWarnings();
    void itinerary();
    void itineraryBound();
    void copyTemplateTwice();
    void templateText();
};

void TravelRulesTest::timingAndStatus_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("timing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upcoming");
    // The trip in every row runs 2026-06-10 to 2026-06-14. 2026-05-27 is 14 days before the start.
    QTest::newRow("weeks before") << "2026-05-27" << "upcoming" << "In 14 days" << true;
    QTest::newRow("day before") << "2026-06-09" << "upcoming" << "Tomorrow" << true;
    // A trip under way still counts as upcoming. Only once the end date has passed is it past and
    // not upcoming.
    QTest::newRow("first day") << "2026-06-10" << "now" << "Day 1 of 5" << true;
    // The last day is included in the trip: 2026-06-14 is day 5 of 5.
    QTest::newRow("last day") << "2026-06-14" << "now" << "Day 5 of 5" << true;
    QTest::newRow("day after") << "2026-06-15" << "past" << "Done" << false;
}

void TravelRulesTest::timingAndStatus()
{
    QFETCH(QString, today);
    QFETCH(QString, timing);
    QFETCH(QString, text);
    QFETCH(bool, upcoming);
    const Record t = trip("2026-06-10", "2026-06-14");
    QCOMPARE(TravelRules::timing(t, today), timing);
    QCOMPARE(TravelRules::statusText(t, today), text);
    QCOMPARE(TravelRules::isUpcoming(t, today), upcoming);
}

void TravelRulesTest::spendingAtTheEdges()
{
    const QList<Record> bookings { booking("Flight", "flight", "2026-06-10", "07:15", QVariant::fromValue(nullptr), 90000),
        booking("Hotel", "hotel", "2026-06-10", "15:00", "2026-06-14", 30000) };
    const QList<TravelRules::Payment> payments { { "2026-06-09", 1000 }, { "2026-06-10", 200 }, { "2026-06-14", 300 },
        { "2026-06-15", 5000 } };
    TravelRules::Spending s = TravelRules::spending(trip("2026-06-10", "2026-06-14", { { "categoryId", "cat" } }), bookings, payments);
    // The booking costs are added in full, 90000 + 30000 = 120000, whatever their dates.
    QCOMPARE(s.bookingsCents, qint64(120000));
    // Only payments dated within the trip, start and end days included, count: 200 + 300 = 500.
    // The payments on 2026-06-09 and 2026-06-15 are left out.
    QCOMPARE(s.categoryCents, qint64(500));
    QCOMPARE(s.totalCents(), qint64(120500));
    // Without a linked category the payments do not count.
    s = TravelRules::spending(trip("2026-06-10", "2026-06-14"), bookings, payments);
    QCOMPARE(s.categoryCents, qint64(0));
}

void TravelRulesTest::idWarnings()
{
    const Record t = trip("2026-08-20", "2026-08-31");
    // The trip ends 2026-08-31, and six months later is 2026-02-28. "Fine" (2027-03-01) lies past
    // that and gets no warning. "Warranty" is not of kind "id" and is ignored despite its date.
    const QList<TravelRules::IdWarning> warnings = TravelRules::idWarnings(t,
        { passport("Margin", "2026-12-15"), passport("Fine", "2027-03-01"), passport("Expired", "2026-08-20"),
            passport("On the last day", "2026-08-31"), passport("Warranty", "2026-09-01", "warranty") });
    QCOMPARE(warnings.size(), 3);
    // The warnings come out in expiry-date order, not input order. An ID that runs out on the
    // first day or the last day of the trip counts as expired.
    QCOMPARE(warnings.at(0).item.id(), QStringLiteral("Expired"));
    QVERIFY(warnings.at(0).expired);
    QCOMPARE(warnings.at(1).item.id(), QStringLiteral("On the last day"));
    QVERIFY(warnings.at(1).expired);
    // "Margin" (2026-12-15) is still valid during the trip, so its warning is not an expired one.
    QCOMPARE(warnings.at(2).item.id(), QStringLiteral("Margin"));
    QVERIFY(!warnings.at(2).expired);
}

void TravelRulesTest::itinerary()
{
    const Record t = trip("2026-06-10", "2026-06-14");
    // The bookings include a flight on the day before the trip and two untimed activities given in
    // reverse title order.
    const QList<TravelRules::Day> days = TravelRules::itinerary(t,
        { booking("Hotel", "hotel", "2026-06-10", "15:00", "2026-06-14"), booking("Out", "flight", "2026-06-09", "07:15"),
            booking("Museum", "activity", "2026-06-12", QVariant()), booking("Bike tour", "activity", "2026-06-12", "10:00"),
            booking("Aquarium", "activity", "2026-06-12", QVariant()) });
    // The flight the day before adds day #0. The stay starts on day 1, continues on days 2 to 4
    // and ends on day 5. On 2026-06-12 the timed booking comes first, then the ongoing stay, then
    // the untimed ones sorted by title.
    QCOMPARE(describe(days), (QStringList {
        "2026-06-09 #0: start Out",
        "2026-06-10 #1: start Hotel",
        "2026-06-11 #2: continues Hotel",
        "2026-06-12 #3: start Bike tour, continues Hotel, start Aquarium, start Museum",
        "2026-06-13 #4: continues Hotel",
        "2026-06-14 #5: end Hotel",
    }));
}

void TravelRulesTest::itineraryBound()
{
    const Record t = trip("2026-01-01", "2026-01-05");
    // 400 days in all is still shown; one more is not.
    QCOMPARE(TravelRules::itinerary(t, { booking("Far", "other", "2027-02-04", QVariant()) }).size(), 400);
    QVERIFY(TravelRules::itinerary(t, { booking("Too far", "other", "2027-02-05", QVariant()) }).isEmpty());
    // Without bookings the itinerary covers just the trip's own five days.
    QCOMPARE(TravelRules::itinerary(t, {}).size(), 5);
}

void TravelRulesTest::copyTemplateTwice()
{
    const QList<TravelRules::TemplateItem> items { { "Passport", "" }, { "Socks", "Clothes" }, { "T-shirts", "Clothes" } };
    // The existing item differs from the template's "Socks"/"Clothes" only in letter case, so it
    // counts as already present.
    const QVariantList existing { QVariantMap { { "id", "x" }, { "text", "socks" }, { "section", "CLOTHES" }, { "checked", true } } };
    int added = -1;
    const QVariantList once = TravelRules::copyTemplate(existing, items, &added);
    // Only "Passport" and "T-shirts" are added. The existing item stays first, with its id kept.
    QCOMPARE(added, 2);
    QCOMPARE(once.size(), 3);
    QCOMPARE(once.first().toMap().value("id").toString(), QStringLiteral("x"));
    QCOMPARE(once.at(1).toMap().value("text").toString(), QStringLiteral("Passport"));
    // Copied items start unticked, and each gets its own id.
    QVERIFY(!once.at(2).toMap().value("checked").toBool());
    QVERIFY(once.at(1).toMap().value("id").toString() != once.at(2).toMap().value("id").toString());
    const QVariantList twice = TravelRules::copyTemplate(once, items, &added);
    // A second copy finds every item present. It adds nothing and returns a list equal to its
    // input.
    QCOMPARE(added, 0);
    QCOMPARE(twice, once);
}

void TravelRulesTest::templateText()
{
    // The typed text mixes odd spacing, bullet markers (-, • and *), blank lines and a lone ":".
    const QString typed = QStringLiteral("  Passport \n\nEssentials :\n- Charger\n•  Tickets\nClothes:\n* Socks\n\n  T-shirts\n:\nLoose\n");
    const QList<TravelRules::TemplateItem> items = TravelRules::parseTemplateText(typed);
    QStringList seen;
    for (const auto &item : items)
        seen.append(item.section + QLatin1Char('/') + item.text);
    // A space before the colon is dropped, and so are the bullet markers. A blank line does not
    // end a section. A lone ":" returns to no section, so "Loose" has no section, like "Passport"
    // before any header.
    QCOMPARE(seen, (QStringList { "/Passport", "Essentials/Charger", "Essentials/Tickets", "Clothes/Socks", "Clothes/T-shirts",
                                  "/Loose" }));
    const QString text = TravelRules::templateText(items);
    // The unsectioned item that comes first is written before the headers. Each header after the
    // first text is preceded by a blank line. "Loose" ends up straight after the Clothes items.
    QCOMPARE(text, QStringLiteral("Passport\n\nEssentials:\nCharger\nTickets\n\nClothes:\nSocks\nT-shirts\nLoose"));
    // Sectioned items survive the round trip.
    const QList<TravelRules::TemplateItem> again = TravelRules::parseTemplateText(text);
    QCOMPARE(again.size(), items.size());
    // The comparison stops at five items. The sixth, "Loose", follows the Clothes items with
    // nothing between them.
    for (qsizetype i = 0; i < 5; ++i) {
        QCOMPARE(again.at(i).text, items.at(i).text);
        QCOMPARE(again.at(i).section, items.at(i).section);
    }
}

QTEST_GUILESS_MAIN(TravelRulesTest)
#include "tst_TravelRules.moc"
