// The wishlist in the real application, offscreen, driven like a user:
// adding a wish, waiting out the cooling-off, buying it and adding its
// warranty to the vault; putting it back on the list and undoing that
// keeps the purchase; screenshots light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "Formats.h"
#include "Settings.h"
#include "HouseholdSchemas.h"
#include "SettingsStore.h"
#include "Theme.h"
#include "VaultSchemas.h"
#include "VaultStore.h"
#include "WishStore.h"
#include "WishlistModule.h"
#include "WishlistPage.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::household;

namespace {

// Money as the settings write it (the currency sign and a no-break space).
QString money(qint64 cents)
{
    // Builds the expected money text from cents with a Formats object over default Settings. Texts
    // such as the list summary can then be compared without spelling out the currency sign or its
    // spacing.
    return quillor::settings::Formats(quillor::FixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)),
        quillor::settings::Settings {}).currencyCents(cents);
}

} // namespace

class WishlistScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addWaitBuyAndWarranty();
    void linkIsCheckedBeforeOpening();
    void screenshots_data();
    void screenshots();
};

void WishlistScreensTest::addWaitBuyAndWarranty()
{
    // The application runs offscreen. The addedOn check below expects the harness day to be
    // 2026-12-15, which becomes the wish's day added.
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1400);
    wishlist::WishStore &store = ui.context().wishStore();

    ui.go(QStringLiteral("/wishlist"));
    QVERIFY(ui.waitFor(QStringLiteral("What would you like to buy?")));
    QVERIFY(ui.waitFor(QStringLiteral("Keep big purchases in one place with price, link and priority, save up for them, "
                                      "and log them when bought. A 30-day cooling-off period stops impulse buys (change "
                                      "it in Settings).")));
    QVERIFY(ui.click(QStringLiteral("Add a wish")));
    QVERIFY(ui.waitFor(QStringLiteral("New wish")));
    // Submitting the empty form keeps the dialog open and shows the name message. It is the same
    // text the wishItems schema gives for a blank name.
    QVERIFY(ui.click(QStringLiteral("Add to wishlist")));
    QVERIFY(ui.waitFor(QStringLiteral("Give it a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Road bike")));
    // Amounts are typed in whole units: 1000 becomes 100000 cents and the saved 1250 becomes
    // 125000 cents, as the texts checked further down show.
    QVERIFY(ui.typeInto(QStringLiteral("Price"), QStringLiteral("1000")));
    QVERIFY(ui.typeInto(QStringLiteral("Link (optional)"), QStringLiteral("fietsen.example/racer")));
    QVERIFY(ui.click(QStringLiteral("Saving for this")));
    QVERIFY(ui.typeInto(QStringLiteral("Saved so far"), QStringLiteral("1250")));
    QVERIFY(ui.click(QStringLiteral("Add to wishlist")));
    // toastSaid returns the text of the matching toast, so comparing it with the same string
    // checks that this toast appeared.
    QCOMPARE(ui.toastSaid(QStringLiteral("Road bike added")), QStringLiteral("Road bike added"));
    // Waiting for the dialog to close comes before the store is read.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Add to wishlist")));
    QCOMPARE(store.wishes().size(), 1);
    // The id is kept so the same record can be found after it is bought, put back and restored.
    const QString id = store.wishes().first().id();
    QCOMPARE(store.wishes().first().at(WishField::AddedOn).toString(), QStringLiteral("2026-12-15"));
    // Saved more than the price: 100 % and nothing left to save.
    QVERIFY2(ui.waitFor((QStringLiteral("1 wanted · ") + money(100000LL))), qPrintable(ui.visibleTexts().join("|")));
    // 1,250.00 saved against 1,000.00 shows 100%, the same cap WishRules::savedPercent applies.
    QVERIFY(ui.waitFor((money(125000LL) + QStringLiteral(" saved of ") + money(100000LL) + QStringLiteral(" · 100%"))));
    // 2026-12-15 plus 30 days is 2027-01-14, shown day-month-year. Until then there is no "Bought
    // it" button.
    QVERIFY(ui.waitFor(QStringLiteral("Cooling off: can buy from 14-01-2027 (30 days)")));
    QVERIFY(!ui.find(QStringLiteral("Bought it")));

    // A month on, it can be bought.
    ui.clock().advanceMs(30LL * 24 * 3600 * 1000);
    // The formats object is refreshed after the clock jump and before the buy button is awaited.
    ui.context().formats().refresh();
    QVERIFY(ui.waitFor(QStringLiteral("Bought it")));
    // The button is clicked by a label that names the wish, while the wait above used the visible
    // "Bought it" text.
    QVERIFY(ui.click(QStringLiteral("Bought Road bike")));
    QVERIFY(ui.waitFor(QStringLiteral("Logs the purchase and moves it to Bought.")));
    // Paid starts at the wish's price, written with a decimal comma.
    QCOMPARE(ui.fieldText(QStringLiteral("Paid")), QStringLiteral("1000,00"));
    // The prefilled price is cleared through the input's text property, so the field holds only
    // the typed 949.
    ui.find(QStringLiteral("Paid"), UiHarness::Kind::Input)->setProperty("text", QString());
    QVERIFY(ui.typeInto(QStringLiteral("Paid"), QStringLiteral("949")));
    // The spaces around the store name do not survive: the vault issuer and the bought line below
    // read plain "Fietsenwinkel".
    QVERIFY(ui.typeInto(QStringLiteral("Store (optional)"), QStringLiteral(" Fietsenwinkel ")));
    // Marking as bought leads straight on to a new vault item form, prefilled with the wish name
    // plus " warranty".
    QVERIFY(ui.click(QStringLiteral("Mark as bought")));
    QVERIFY(ui.waitFor(QStringLiteral("New vault item")));
    QCOMPARE(ui.fieldText(QStringLiteral("Name")), QStringLiteral("Road bike warranty"));
    QVERIFY(ui.click(QStringLiteral("Add to vault")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Road bike warranty added to the vault")),
        QStringLiteral("Road bike warranty added to the vault"));
    // Adding creates exactly one vault item. Its issuer is the store and its issue date is the
    // bought day, 2027-01-14 on the advanced clock.
    vault::VaultStore &vaultStore = ui.context().vaultStore();
    QCOMPARE(vaultStore.vaultItems().size(), 1);
    QVERIFY(ui.waitUntilGone(QStringLiteral("New vault item")));
    const records::Record item = vaultStore.vaultItems().first();
    QCOMPARE(item.text(vault::VaultItemField::Issuer), QStringLiteral("Fietsenwinkel"));
    QCOMPARE(item.at(vault::VaultItemField::IssueDate).toString(), QStringLiteral("2027-01-14"));
    // bike holds the full bought record; the undo at the end must restore exactly this value.
    records::Record bike = store.findWish(id);
    QCOMPARE(bike.text(WishField::Status), QStringLiteral("bought"));
    // The typed 949 becomes 94900 cents, and the wish points at the new vault item by that item's
    // id.
    QCOMPARE(bike.integer(WishField::PaidCents), qint64(94900));
    QCOMPARE(bike.text(WishField::VaultItemId), item.id());

    // The bought view, then back on the list by mistake: the undo restores
    // the purchase as it was.
    QVERIFY(ui.click(QStringLiteral("Bought (1)")));
    QVERIFY(ui.waitFor((QStringLiteral("Bought 14-01-2027 for ") + money(94900LL) + QStringLiteral(" at Fietsenwinkel"))));
    QVERIFY(ui.waitFor(QStringLiteral("Warranty in Vault")));
    // Earlier toasts are cleared, so the next toastSaid and the Undo click refer to the put-back
    // toast alone.
    ui.dismissToasts();
    // putBack is called on the page directly, not through a button.
    ui.context().wishlistModule().page().putBack(id);
    QCOMPARE(ui.toastSaid(QStringLiteral("Back on the wishlist")), QStringLiteral("Back on the wishlist"));
    const records::Record back = store.findWish(id);
    // Putting back sets the status to wanted and empties only the bought day and the amount paid.
    // The store and the vault link stay on the wish.
    QCOMPARE(back.text(WishField::Status), QStringLiteral("wanted"));
    QVERIFY(back.at(WishField::BoughtOn).isEmptyValue());
    QVERIFY(back.at(WishField::PaidCents).isEmptyValue());
    QCOMPARE(back.text(WishField::Store), QStringLiteral("Fietsenwinkel"));
    QCOMPARE(back.text(WishField::VaultItemId), item.id());
    // Undo brings the record back to what it was before putBack, equal field for field to bike,
    // including the paid amount and the bought day.
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Restored")), QStringLiteral("Restored"));
    QCOMPARE(store.findWish(id), bike);
}

void WishlistScreensTest::linkIsCheckedBeforeOpening()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    wishlist::WishStore &store = ui.context().wishStore();
    wishlist::WishlistPage &page = ui.context().wishlistModule().page();
    QList<QUrl> opened;
    // The page's opener is replaced by one that records each URL and reports success. Nothing is
    // opened outside the test, and every accepted link can be checked.
    page.setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The wishes are saved straight to the store with 2026-12-15 as their day. Only the bare
    // domain is a link the page accepts.
    const QString bare = store.saveWish({}, { { "name", "Lamp" }, { "link", "lampen.example/x" } }, "2026-12-15").id();
    const QString word = store.saveWish({}, { { "name", "Chair" }, { "link", "chair" } }, "2026-12-15").id();
    const QString script = store.saveWish({}, { { "name", "Rug" }, { "link", "javascript:alert(1)" } }, "2026-12-15").id();
    QVERIFY(page.openLink(bare));
    QVERIFY(!page.openLink(word));
    QVERIFY(!page.openLink(script));
    QCOMPARE(opened, (QList<QUrl> { QUrl(QStringLiteral("https://lampen.example/x")) }));
    ui.go(QStringLiteral("/wishlist"));
    QVERIFY(ui.waitFor(QStringLiteral("Lamp")));
    // The visible Open link button goes through the same opener, which raises the count to 2.
    QVERIFY(ui.click(QStringLiteral("Open link")));
    QCOMPARE(opened.size(), 2);
}

void WishlistScreensTest::screenshots_data()
{
    // addScreenshotRows supplies the dark and width columns fetched below.
    UiHarness::addScreenshotRows();
}

void WishlistScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1100);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    wishlist::WishStore &store = ui.context().wishStore();
    // The three wishes give the picture a high-priority wish with a link, saving and notes, a
    // medium one with only a price, and a low one that is saving without a price. Each is added on
    // a different day.
    store.saveWish({}, { { "name", "Road bike" }, { "priceCents", 129900 }, { "priority", "high" }, { "category", "Sport" },
                         { "link", "https://fietsen.example/racer" }, { "saving", true }, { "savedCents", 45000 },
                         { "notes", "Carbon frame, size 56. Wait for the spring sale." } },
        "2026-11-01");
    store.saveWish({}, { { "name", "Espresso machine" }, { "priceCents", 54900 }, { "category", "Home" } }, "2026-12-10");
    store.saveWish({}, { { "name", "Tent" }, { "priority", "low" }, { "saving", true }, { "savedCents", 2000 } }, "2026-12-14");
    ui.go(QStringLiteral("/wishlist"));
    QVERIFY(ui.waitFor(QStringLiteral("Espresso machine")));
    // Toasts from the saves are dismissed so they do not cover the list in the picture.
    ui.dismissToasts();
    // The suffix names the row, for example "dark-1280" for a dark row 1280 wide.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(width);
    // A non-empty result from screenshot is the pass condition.
    QVERIFY(!ui.screenshot(QStringLiteral("wishlist-") + suffix).isEmpty());
}

QTEST_MAIN(WishlistScreensTest)
#include "tst_WishlistScreens.moc"
