/*
 * Turns the wish store into view data and actions for QML. refresh rebuilds the wanted, bought and
 * dropped card lists when the store loads or changes, or when the day or the settings change; it
 * then raises revision and emits changed. subtitle, isEmpty and pastCoolingOff are computed from
 * the store on each read. The actions parse form text through Formats, write through WishStore and
 * report through Toasts; drop, putBack and deleteWish offer undo from the record or change set
 * they get back. A warranty hand-off stores the wish id in m_warrantyFor, opens the vault's item
 * dialog, and the "wishWarranty" follow-up links the new vault item back to that wish.
 */
#include "WishlistPage.h"

#include "DialogController.h"
#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "Toasts.h"
#include "VaultPage.h"
#include "WishRules.h"
#include "WishStore.h"

#include <QDesktopServices>

namespace quillor::wishlist {

namespace WishField = household::WishField;
using records::Record;
using records::Value;

namespace {

// The suffixes carry their own leading space: plural(1, " day", " days") gives "1 day", and
// plural(3, ...) gives "3 days"; 0 takes the plural.
QString plural(qint64 n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

// An empty field gives "", so the vault preset gets no issue date instead of whatever an empty
// value turns into as text.
QString dateOf(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

} // namespace

WishlistPage::WishlistPage(WishStore &store, vault::VaultPage &vaultPage, shell::DialogController &vaultDialogs,
    Toasts &toasts, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_vaultPage(vaultPage)
    , m_vaultDialogs(vaultDialogs)
    , m_toasts(toasts)
    , m_formats(formats)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    // All four sources lead to a full rebuild of the card lists.
    connect(&m_store, &WishStore::stateChanged, this, &WishlistPage::refresh);
    connect(&m_store, &WishStore::itemsChanged, this, &WishlistPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &WishlistPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &WishlistPage::refresh);
    // A warranty stored from a bought wish links back to it.
    m_vaultPage.setFollowUp(QStringLiteral("wishWarranty"), [this](const Record &item) {
        // The id is taken and cleared first, so only one vault save follows up on it; a wish
        // deleted in the meantime gets no link.
        const QString id = m_warrantyFor;
        m_warrantyFor.clear();
        if (m_store.findWish(id).isNull())
            return;
        // A failed link only shows a toast; the vault item that was just saved stays.
        try {
            m_store.updateWish(id, { { QStringLiteral("vaultItemId"), item.id() } });
        } catch (const Error &error) {
            m_toasts.error(error, QStringLiteral("Could not save."));
        }
    });
    // The first build runs here, so the lists are filled before any signal arrives.
    refresh();
}

QString WishlistPage::money(qint64 cents) const
{
    return m_formats.currencyCents(cents);
}

int WishlistPage::coolingDays() const
{
    return m_formats.settings().wishlistCoolingDays;
}

QString WishlistPage::state() const
{
    // Any status other than "error" or "ready" reads as "loading" to QML.
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString WishlistPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

QVariantList WishlistPage::priorities() const
{
    QVariantList list;
    // The fixed high, medium, low order is the same order wantedInOrder sorts by.
    for (const char *p : { "high", "medium", "low" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(p) },
            { QStringLiteral("label"), WishRules::priorityLabel(QLatin1String(p)) } });
    return list;
}

void WishlistPage::refresh()
{
    // The lists are cleared first, so while the store is not ready all three stay empty.
    m_wanted.clear();
    m_bought.clear();
    m_dropped.clear();
    if (m_store.isReady()) {
        for (const Record &wish : WishRules::wantedInOrder(m_store.wishes()))
            m_wanted.append(card(wish));
        for (const Record &wish : WishRules::doneInOrder(m_store.wishes(), QStringLiteral("bought")))
            m_bought.append(card(wish));
        for (const Record &wish : WishRules::doneInOrder(m_store.wishes(), QStringLiteral("dropped")))
            m_dropped.append(card(wish));
    }
    // revision rises on every rebuild, giving QML a value that changes each time the lists are
    // rebuilt.
    ++m_revision;
    Q_EMIT changed();
}

int WishlistPage::pastCoolingOff() const
{
    // Computed on each read from today's date and the current setting, not from the cached cards.
    return WishRules::pastCoolingOff(m_store.wishes(), m_formats.today(), coolingDays());
}

bool WishlistPage::isEmpty() const
{
    return m_store.wishes().isEmpty();
}

QString WishlistPage::subtitle() const
{
    // Empty when nothing is wanted. For example, wishes priced 300 and 50 give "2 wanted · " and
    // the formatted 350; the still-to-save part is added only when that total is above 0.
    const WishRules::Totals totals = WishRules::totals(m_store.wishes());
    if (totals.wanted == 0)
        return {};
    QString text = QString::number(totals.wanted) + QStringLiteral(" wanted · ") + money(totals.priceCents);
    if (totals.toSaveCents > 0)
        text += QStringLiteral(" · ") + money(totals.toSaveCents) + QStringLiteral(" still to save");
    return text;
}

QString WishlistPage::emptyText() const
{
    QString text = QStringLiteral(
        "Keep big purchases in one place with price, link and priority, save up for them, and log them when bought.");
    // With cooling-off at 0 days, the sentence about it is left out.
    if (coolingDays() > 0)
        text += QStringLiteral(" A %1-day cooling-off period stops impulse buys (change it in Settings).").arg(coolingDays());
    return text;
}

QVariantMap WishlistPage::card(const Record &wish) const
{
    const QString status = wish.text(WishField::Status);
    const Value &price = wish.at(WishField::PriceCents);
    const QString today = m_formats.today();
    // Only wanted wishes get days left; for the others left is 0, so coolingText stays empty and
    // the status alone keeps canBuy false.
    const int left = status == QLatin1String("wanted") ? WishRules::daysLeft(wish, today, coolingDays()) : 0;
    QString boughtText;
    // Built piece by piece, e.g. "Bought <date> for <amount> at <store>"; the amount or the store
    // is left out when its field is empty, and with no boughtOn there is no text at all.
    if (status == QLatin1String("bought") && !wish.at(WishField::BoughtOn).isEmptyValue()) {
        boughtText = QStringLiteral("Bought ") + m_formats.date(wish.at(WishField::BoughtOn).toString());
        if (!wish.at(WishField::PaidCents).isEmptyValue())
            boughtText += QStringLiteral(" for ") + money(wish.integer(WishField::PaidCents));
        if (!wish.text(WishField::Store).isEmpty())
            boughtText += QStringLiteral(" at ") + wish.text(WishField::Store);
    }
    const std::optional<int> percent = WishRules::savedPercent(wish);
    QString savingText;
    // savedPercent gives a value only when the price is above 0, so the "of price · %" part
    // appears only then; for example 140 saved of 350 gives 40%.
    if (wish.boolean(WishField::Saving)) {
        savingText = money(wish.integer(WishField::SavedCents)) + QStringLiteral(" saved");
        if (percent)
            savingText += QStringLiteral(" of ") + money(price.toInt()) + QStringLiteral(" · ") + QString::number(*percent)
                + QLatin1Char('%');
    }
    return {
        { QStringLiteral("id"), wish.id() },
        { QStringLiteral("name"), wish.text(WishField::Name) },
        { QStringLiteral("status"), status },
        { QStringLiteral("priceText"), price.isEmptyValue() ? QString() : money(price.toInt()) },
        { QStringLiteral("priorityText"), WishRules::priorityLabel(wish.text(WishField::Priority)) },
        { QStringLiteral("mustHave"), status == QLatin1String("wanted") && wish.text(WishField::Priority) == QLatin1String("high") },
        { QStringLiteral("category"), wish.text(WishField::Category) },
        { QStringLiteral("boughtText"), boughtText },
        { QStringLiteral("saving"), wish.boolean(WishField::Saving) },
        { QStringLiteral("percent"), percent ? *percent : -1 },
        { QStringLiteral("savingText"), savingText },
        { QStringLiteral("notes"), wish.text(WishField::Notes) },
        { QStringLiteral("coolingText"),
          left > 0 ? QStringLiteral("Cooling off: can buy from ") + m_formats.date(WishRules::canBuyFrom(wish, coolingDays()))
                  + QStringLiteral(" (") + plural(left, QStringLiteral(" day"), QStringLiteral(" days")) + QLatin1Char(')')
                   : QString() },
        { QStringLiteral("canBuy"), status == QLatin1String("wanted") && left == 0 },
        { QStringLiteral("hasLink"), !WishRules::linkToOpen(wish.text(WishField::Link)).isEmpty() },
        { QStringLiteral("inVault"), !wish.at(WishField::VaultItemId).isEmptyValue() },
    };
}

QVariantMap WishlistPage::wishForm(const QString &id) const
{
    const Record wish = m_store.findWish(id);
    // An unknown or empty id yields a blank form with medium as the preset priority.
    if (wish.isNull()) {
        return { { QStringLiteral("name"), QString() }, { QStringLiteral("price"), QString() },
            { QStringLiteral("priority"), QStringLiteral("medium") }, { QStringLiteral("category"), QString() },
            { QStringLiteral("link"), QString() }, { QStringLiteral("saving"), false }, { QStringLiteral("saved"), QString() },
            { QStringLiteral("notes"), QString() } };
    }
    const Value &price = wish.at(WishField::PriceCents);
    const qint64 saved = wish.integer(WishField::SavedCents);
    return { { QStringLiteral("name"), wish.text(WishField::Name) },
        { QStringLiteral("price"), price.isEmptyValue() ? QString() : m_formats.plainAmount(price.toInt()) },
        { QStringLiteral("priority"), wish.text(WishField::Priority) },
        { QStringLiteral("category"), wish.text(WishField::Category) }, { QStringLiteral("link"), wish.text(WishField::Link) },
        { QStringLiteral("saving"), wish.boolean(WishField::Saving) },
        { QStringLiteral("saved"), saved > 0 ? m_formats.plainAmount(saved) : QString() },
        { QStringLiteral("notes"), wish.text(WishField::Notes) } };
}

QString WishlistPage::saveWish(const QString &id, const QVariantMap &form)
{
    // Checks run in order, and the first failure's message is returned for the form to show.
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Give it a name.");
    // Only status "valid" stores the parsed cents; "invalid" stops the save, and any other status
    // stores a null price.
    const QVariantMap price = m_formats.parseAmount(form.value(QStringLiteral("price")).toString());
    if (price.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the price like 349,00, or leave it empty.");
    const bool saving = form.value(QStringLiteral("saving")).toBool();
    const QVariantMap saved = m_formats.parseAmount(form.value(QStringLiteral("saved")).toString());
    // The saved amount is checked only while saving is on, so bad text in a hidden field cannot
    // block the save.
    if (saving && saved.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the saved amount like 50,00.");
    QVariantMap fields { { QStringLiteral("name"), name },
        { QStringLiteral("priceCents"),
          price.value(QStringLiteral("status")) == QLatin1String("valid") ? price.value(QStringLiteral("cents"))
                                                                           : QVariant::fromValue(nullptr) },
        { QStringLiteral("priority"), form.value(QStringLiteral("priority")) },
        { QStringLiteral("category"), form.value(QStringLiteral("category")) },
        { QStringLiteral("link"), form.value(QStringLiteral("link")) }, { QStringLiteral("saving"), saving },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")) } };
    // The saved amount is kept as it was while saving is off.
    if (saving)
        fields.insert(QStringLiteral("savedCents"),
            saved.value(QStringLiteral("status")) == QLatin1String("valid") ? saved.value(QStringLiteral("cents")).toLongLong() : 0);
    try {
        // Today is passed in because a new wish takes it as its addedOn date.
        const Record wish = m_store.saveWish(id, fields, m_formats.today());
        m_toasts.success(id.isEmpty() ? wish.text(WishField::Name) + QStringLiteral(" added") : QStringLiteral("Saved"));
        return {};
    } catch (const Error &error) {
        // Whatever formFailure returns becomes the form's message, so the dialog stays open.
        return m_toasts.formFailure(error);
    }
}

QVariantMap WishlistPage::boughtForm(const QString &id) const
{
    const Record wish = m_store.findWish(id);
    // The dialog starts with today's date, the wish's price as the paid amount, and the last
    // store.
    const Value &price = wish.at(WishField::PriceCents);
    return { { QStringLiteral("name"), wish.text(WishField::Name) }, { QStringLiteral("date"), m_formats.today() },
        { QStringLiteral("paid"), price.isEmptyValue() ? QString() : m_formats.plainAmount(price.toInt()) },
        { QStringLiteral("store"), wish.text(WishField::Store) } };
}

QString WishlistPage::markBought(const QString &id, const QString &date, const QString &paid, const QString &store,
    bool warranty)
{
    // An empty paid amount does not stop the save; it passes std::nullopt, which stores a null
    // paidCents.
    if (date.isEmpty())
        return QStringLiteral("Pick the date.");
    const QVariantMap amount = m_formats.parseAmount(paid);
    if (amount.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the amount like 349,00, or leave it empty.");
    try {
        const WishStore::Change change = m_store.markBought(id, date,
            amount.value(QStringLiteral("status")) == QLatin1String("valid")
                ? std::optional<qint64>(amount.value(QStringLiteral("cents")).toLongLong())
                : std::nullopt,
            store);
        m_toasts.success(change.after.text(WishField::Name) + QStringLiteral(" bought"));
        // The vault editor opens only after the purchase has been saved.
        if (warranty)
            addWarrantyToVault(id);
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
        // The error is both shown as a toast and returned, so the dialog stays open with its text.
        return error.message().isEmpty() ? QStringLiteral("Could not save.") : error.message();
    }
}

void WishlistPage::addWarrantyToVault(const QString &id)
{
    const Record wish = m_store.findWish(id);
    if (wish.isNull())
        return;
    // This id is used up by the "wishWarranty" follow-up set up in the constructor.
    m_warrantyFor = id;
    const QVariantMap preset { { QStringLiteral("kind"), QStringLiteral("warranty") },
        { QStringLiteral("title"), wish.text(WishField::Name) + QStringLiteral(" warranty") },
        { QStringLiteral("issuer"), wish.text(WishField::Store) },
        { QStringLiteral("issueDate"), dateOf(wish, WishField::BoughtOn) } };
    m_vaultDialogs.open(QStringLiteral("item"),
        { { QStringLiteral("preset"), preset }, { QStringLiteral("followUp"), QStringLiteral("wishWarranty") } });
}

void WishlistPage::drop(const QString &id)
{
    try {
        // Dropping keeps the purchase fields; undo puts back the whole earlier record, status
        // included.
        const WishStore::Change change = m_store.setStatus(id, QStringLiteral("dropped"));
        const Record before = change.before;
        m_toasts.undoable(change.after.text(WishField::Name) + QStringLiteral(" dropped"),
            [this, before] { m_store.putBack(before); }, QStringLiteral("Back on the list"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
    }
}

void WishlistPage::putBack(const QString &id)
{
    try {
        // Going back on the list clears the purchase; one slip in the menu
        // must not lose it, so the undo restores the wish as it was.
        const WishStore::Change change = m_store.setStatus(id, QStringLiteral("wanted"));
        const Record before = change.before;
        // The undo puts back the record from before the call, so a cleared purchase comes back
        // with it.
        m_toasts.undoable(QStringLiteral("Back on the wishlist"), [this, before] { m_store.putBack(before); });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
    }
}

QVariantMap WishlistPage::deleteConfirmation(const QString &id) const
{
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findWish(id).text(WishField::Name)) },
        { QStringLiteral("message"), QStringLiteral("It's removed from your wishlist. A linked Vault warranty is kept.") } };
}

bool WishlistPage::deleteWish(const QString &id)
{
    try {
        // The removed change set is kept in the undo closure, and restore applies it again.
        const collections::ChangeSet removed = m_store.deleteWish(id);
        m_toasts.undoable(QStringLiteral("Wish deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Wish restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete."));
        return false;
    }
}

bool WishlistPage::openLink(const QString &id)
{
    // Only a checked http(s) address goes to the desktop: a stored link
    // from another device never names a file or another program.
    const QUrl url = WishRules::linkToOpen(m_store.findWish(id).text(WishField::Link));
    // An address that fails the check returns false without reaching the opener; otherwise the
    // opener's own result is returned.
    if (url.isEmpty())
        return false;
    return m_openUrl(url);
}

void WishlistPage::reload()
{
    // Without a key (store locked) nothing is loaded; an error from load ends here without a
    // toast.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::wishlist
