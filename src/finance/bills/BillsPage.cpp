/*
 * Turns the finance store's bills into the rows, subtitle and status texts a QML page shows, and
 * runs the page's pay, pause, resume and delete actions. BillsPage listens to the store and to the
 * format settings, and refresh() rebuilds the view each time: it filters the store's bills by the
 * search, kind, category and inactive settings, sorts them, adds up a monthly total and hands the
 * row maps to BillRows. BillRows is a flat list model whose role numbers come from the position of
 * each key in RowRoles. The actions call the store and report the outcome as a toast, with an undo
 * where one exists.
 */
#include "BillsPage.h"

#include "BillRules.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "Error.h"
#include "Formats.h"
#include "FinanceStore.h"
#include "Toasts.h"

#include <QCollator>
#include <QUrlQuery>

#include <algorithm>

namespace quillor::bills {

using records::Record;

namespace {

// The search form of a text: decomposed, marks removed, lower case.
QString folded(const QString &text)
{
    QString result;
    // Canonical decomposition splits an accented letter into its base letter and a combining mark,
    // so dropping the marks turns "Café" into "cafe" and a plain search finds accented names.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            result.append(c.toLower());
    }
    return result;
}

// A key's position sets its role number, Qt::UserRole + 1 + position, and both data() and
// roleNames() depend on that. Adding a key here also needs the same key in rowOf(), or the role
// reads as an empty value.
const QStringList RowRoles {
    QStringLiteral("billId"), QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("amount"),
    QStringLiteral("categoryColor"), QStringLiteral("line"), QStringLiteral("category"), QStringLiteral("method"),
    QStringLiteral("lastPaid"), QStringLiteral("pill"), QStringLiteral("tone"), QStringLiteral("canPay"),
    QStringLiteral("active"), QStringLiteral("paid"),
};

} // namespace

// --- rows ----------------------------------------------------------------------------

int BillRows::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list, so an item never has child rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BillRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The role is turned back into a position in RowRoles, for example Qt::UserRole + 1 gives 0,
    // which is "billId".
    const int at = role - Qt::UserRole - 1;
    if (at < 0 || at >= RowRoles.size())
        return {};
    // A row map without that key returns an invalid QVariant.
    return m_rows.at(index.row()).value(RowRoles.at(at));
}

QHash<int, QByteArray> BillRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < RowRoles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, RowRoles.at(i).toUtf8());
    return names;
}

void BillRows::update(QList<QVariantMap> rows)
{
    // The rows count as the same only when the count matches and every position holds the same
    // billId.
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].value(QStringLiteral("billId")) == m_rows[i].value(QStringLiteral("billId"));
    // Same bills in the same order means only their values changed, so views get one dataChanged
    // over all rows and keep their delegates and scroll position. A reset would rebuild them.
    if (sameRows) {
        m_rows = std::move(rows);
        // For an empty list index(-1) would be invalid, so no signal is sent.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    // A different set or order of bills needs a full reset. Only this path can change the count,
    // so countChanged is sent only here.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

// --- page ----------------------------------------------------------------------------

BillsPage::BillsPage(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
    , m_rows(new BillRows(this))
{
    // Changes to store items, store state, today's date or the formats all rebuild the rows,
    // because due pills, amounts and dates depend on each of them.
    connect(&m_store, &FinanceStore::itemsChanged, this, &BillsPage::refresh);
    connect(&m_store, &FinanceStore::stateChanged, this, &BillsPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &BillsPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &BillsPage::refresh);
    // Runs once at construction so the rows and subtitle are filled before QML reads them.
    refresh();
}

QString BillsPage::state() const
{
    const QString status = m_store.status();
    // "error" and "ready" pass through unchanged, and every other store status reads as "loading".
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString BillsPage::errorText() const
{
    // Uses a general text when the store reports an error without a message.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool BillsPage::hasBills() const
{
    // Counts every bill in the store, ignoring the filters, so the page can tell "no bills at all"
    // apart from "filters hide every bill".
    return !m_store.bills().isEmpty();
}

QVariantList BillsPage::categoryChoices() const
{
    // The empty value means no category filter and "none" means bills without a category, matching
    // the checks in refresh(). The store's categories follow in store order.
    QVariantList choices {
        QVariantMap { { QStringLiteral("value"), QString() }, { QStringLiteral("label"), QStringLiteral("All categories") } },
        QVariantMap { { QStringLiteral("value"), QStringLiteral("none") }, { QStringLiteral("label"), QStringLiteral("No category") } },
    };
    for (const Record &category : m_store.categories()) {
        choices.append(QVariantMap { { QStringLiteral("value"), category.id() },
                                     { QStringLiteral("label"), category.text(CategoryName) },
                                     { QStringLiteral("color"), category.text(CategoryColor) } });
    }
    return choices;
}

void BillsPage::setQuery(const QString &query)
{
    // An unchanged value returns early, so no filterChanged and no rebuild.
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT filterChanged();
    refresh();
}

void BillsPage::setKind(const QString &kind)
{
    // Any value other than "bill" or "subscription" becomes "all", so setKind("loan") clears the
    // kind filter.
    const QString value = kind == QLatin1String("bill") || kind == QLatin1String("subscription") ? kind : QStringLiteral("all");
    if (value == m_kind)
        return;
    m_kind = value;
    Q_EMIT filterChanged();
    refresh();
}

void BillsPage::setCategory(const QString &category)
{
    // The id is not checked against the categories. An id that no bill carries simply shows no
    // rows.
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT filterChanged();
    refresh();
}

void BillsPage::setShowInactive(bool show)
{
    if (show == m_showInactive)
        return;
    m_showInactive = show;
    Q_EMIT filterChanged();
    refresh();
}

void BillsPage::clearFilters()
{
    m_query.clear();
    m_kind = QStringLiteral("all");
    m_category.clear();
    m_showInactive = true;
    Q_EMIT filterChanged();
    refresh();
}

// Only the search, kind and category go into the address, not showInactive. For example, the
// search "rent" with kind "bill" gives "/finance/bills?q=rent&kind=bill".
QString BillsPage::location() const
{
    QUrlQuery query;
    if (!m_query.isEmpty())
        query.addQueryItem(QStringLiteral("q"), m_query);
    if (m_kind != QLatin1String("all"))
        query.addQueryItem(QStringLiteral("kind"), m_kind);
    if (!m_category.isEmpty())
        query.addQueryItem(QStringLiteral("category"), m_category);
    const QString text = query.toString(QUrl::FullyEncoded);
    return text.isEmpty() ? QStringLiteral("/finance/bills") : QStringLiteral("/finance/bills?") + text;
}

// The checks run in priority order: paid, then paused, then the due date. The tone is written only
// when a pointer is given.
QString BillsPage::pill(const Record &bill, QString *tone) const
{
    const auto set = [tone](const char *value) {
        if (tone)
            *tone = QLatin1String(value);
    };
    if (bill.boolean(Paid)) {
        set("paid");
        return QStringLiteral("Paid");
    }
    if (!bill.boolean(Active)) {
        set("paused");
        return QStringLiteral("Paused");
    }
    // The number of days from today to the next due date. With today on the 10th, a bill due on
    // the 7th gives -3 ("Overdue by 3 days"), one due on the 17th gives 7 ("Due in 7 days", tone
    // soon), and one due on the 18th falls through to "later".
    const qint64 days = m_store.today().daysTo(bill.at(NextDueDate).toDate());
    if (days < 0) {
        set("overdue");
        return days == -1 ? QStringLiteral("Overdue by 1 day") : QStringLiteral("Overdue by %1 days").arg(-days);
    }
    if (days == 0) {
        set("today");
        return QStringLiteral("Due today");
    }
    if (days <= 7) {
        set("soon");
        return days == 1 ? QStringLiteral("Due tomorrow") : QStringLiteral("Due in %1 days").arg(days);
    }
    set("later");
    return QStringLiteral("Due ") + m_formats.date(bill.text(NextDueDate));
}

QVariantMap BillsPage::rowOf(const Record &bill) const
{
    // A category is looked up only when the bill has one. When the category record is null, the
    // row gets the grey #8E8E93 and an empty category name.
    const Record category = bill.at(CategoryId).isEmptyValue() ? Record() : m_store.findCategory(bill.text(CategoryId));
    // Read from the store's cached map of latest payments, so one row does not scan all payments.
    const Record last = m_store.latestPayment(bill.id());
    QString tone;
    const QString pillText = pill(bill, &tone);
    return {
        { QStringLiteral("billId"), bill.id() },
        { QStringLiteral("name"), bill.text(Name) },
        { QStringLiteral("kind"), bill.text(Kind) },
        { QStringLiteral("amount"), m_formats.currencyCents(bill.integer(AmountCents)) },
        { QStringLiteral("categoryColor"), category.isNull() ? QStringLiteral("#8E8E93") : category.text(CategoryColor) },
        { QStringLiteral("line"), bill.boolean(Paid) ? QStringLiteral("Was due ") + m_formats.date(bill.text(NextDueDate))
                                                     : BillSchemas::describeFrequency(bill) },
        { QStringLiteral("category"), category.isNull() ? QString() : category.text(CategoryName) },
        { QStringLiteral("method"), bill.text(PaymentMethod) },
        { QStringLiteral("lastPaid"), last.isNull() ? QString() : QStringLiteral("Last paid ") + m_formats.date(last.text(PaidDate)) },
        { QStringLiteral("pill"), pillText },
        { QStringLiteral("tone"), tone },
        { QStringLiteral("canPay"), BillRules::isOpen(bill) },
        { QStringLiteral("active"), bill.boolean(Active) },
        { QStringLiteral("paid"), bill.boolean(Paid) },
    };
}

// Returns an empty map for an unknown id.
QVariantMap BillsPage::row(const QString &id) const
{
    const Record bill = m_store.findBill(id);
    return bill.isNull() ? QVariantMap() : rowOf(bill);
}

void BillsPage::refresh()
{
    QList<Record> shown;
    // Counts every bill that is not open, before the kind, category and search filters, so the
    // number describes the whole store. It stays 0 while the store is not ready, and then no rows
    // are shown.
    m_inactiveCount = 0;
    if (m_store.isReady()) {
        // The search is trimmed and folded the same way as the text it is matched against.
        const QString needle = folded(m_query.trimmed());
        // Category names are collected once per rebuild, so the search can match a bill by its
        // category's name. An unknown or empty category id adds an empty string.
        QHash<QString, QString> categoryNames;
        for (const Record &category : m_store.categories())
            categoryNames.insert(category.id(), category.text(CategoryName));
        for (const Record &bill : m_store.bills()) {
            const bool inactive = !BillRules::isOpen(bill);
            if (inactive)
                ++m_inactiveCount;
            if (inactive && !m_showInactive)
                continue;
            if (m_kind != QLatin1String("all") && bill.text(Kind) != m_kind)
                continue;
            // "none" keeps only bills without a category. Any other non-empty value must equal the
            // bill's category id exactly.
            if (m_category == QLatin1String("none") && !bill.at(CategoryId).isEmptyValue())
                continue;
            if (!m_category.isEmpty() && m_category != QLatin1String("none") && bill.text(CategoryId) != m_category)
                continue;
            if (!needle.isEmpty()) {
                // The fields are joined with newlines, so ordinary search text does not match
                // across the edge between two fields.
                const QString haystack = folded(bill.text(Name) + QLatin1Char('\n') + bill.text(Notes) + QLatin1Char('\n')
                                                + bill.text(PaymentMethod) + QLatin1Char('\n')
                                                + categoryNames.value(bill.text(CategoryId)));
                if (!haystack.contains(needle))
                    continue;
            }
            shown.append(bill);
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Open bills come before the others, then earlier due days come first, then names in
    // case-insensitive collation order. The stable sort keeps store order when all three are
    // equal.
    std::stable_sort(shown.begin(), shown.end(), [&collator](const Record &a, const Record &b) {
        const bool openA = BillRules::isOpen(a);
        const bool openB = BillRules::isOpen(b);
        if (openA != openB)
            return openA;
        if (a.at(NextDueDate).dateDays() != b.at(NextDueDate).dateDays())
            return a.at(NextDueDate).dateDays() < b.at(NextDueDate).dateDays();
        return collator.compare(a.text(Name), b.text(Name)) < 0;
    });
    qint64 monthly = 0;
    QList<QVariantMap> rows;
    rows.reserve(shown.size());
    for (const Record &bill : shown) {
        // Only open bills that pass the filters add to the total, so paused, paid and hidden bills
        // do not count.
        if (BillRules::isOpen(bill))
            monthly += BillRules::monthlyCostCents(bill);
        rows.append(rowOf(bill));
    }
    // For example "12 shown · about <amount> per month". It stays empty while the store is not
    // ready.
    m_subtitle = m_store.isReady() ? QStringLiteral("%1 shown · about %2 per month").arg(shown.size()).arg(m_formats.currencyCents(monthly))
                                   : QString();
    // update() decides between a value refresh and a full reset.
    m_rows->update(std::move(rows));
    // Sent on every rebuild, so every property with NOTIFY changed is read again.
    Q_EMIT changed();
}

void BillsPage::quickPay(const QString &id)
{
    try {
        // Pays with the store's defaults: today's date and the bill's own amount.
        const FinanceStore::Paying paying = m_store.markPaid(id);
        const QString name = paying.bill.text(Name);
        // A bill still marked Paid afterwards has no further due date, so the message names no
        // next date.
        const QString message = paying.bill.boolean(Paid)
            ? QStringLiteral("%1 marked as paid").arg(name)
            : QStringLiteral("%1 paid. Next due %2").arg(name, m_formats.relativeDay(paying.bill.text(NextDueDate)));
        const QString paymentId = paying.payment.id();
        // Only the payment id is captured, and undoing removes that payment, which may move the
        // bill back.
        m_toasts.undoable(message, [this, paymentId] { m_store.undoPayment(paymentId); }, QStringLiteral("Payment undone"));
    } catch (const Error &error) {
        // Store failures are shown as an error toast and are not passed on to QML.
        m_toasts.error(error.message(), QStringLiteral("Could not mark the bill as paid."));
    }
}

void BillsPage::setActive(const QString &id, bool active)
{
    try {
        // Only the active field is sent. The store keeps the other fields and handles the paid
        // flag itself.
        const Record bill = m_store.updateBill(id, { { QStringLiteral("active"), active } });
        m_toasts.success(active ? QStringLiteral("%1 resumed").arg(bill.text(Name)) : QStringLiteral("%1 paused").arg(bill.text(Name)));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the bill."));
    }
}

QVariantMap BillsPage::deleteConfirmation(const QString &id) const
{
    return {
        { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findBill(id).text(Name)) },
        { QStringLiteral("description"), QStringLiteral("The bill is removed. Its payment history stays in your monthly totals.") },
    };
}

// Returns whether the delete succeeded. The undo captures a copy of the removed record and puts it
// back through restoreBill.
bool BillsPage::deleteBill(const QString &id)
{
    try {
        const Record removed = m_store.deleteBill(id);
        m_toasts.undoable(QStringLiteral("%1 deleted").arg(removed.text(Name)), [this, removed] { m_store.restoreBill(removed); },
                          QStringLiteral("Bill restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete the bill."));
        return false;
    }
}

void BillsPage::reload()
{
    // Does nothing while the store's key() is false.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

} // namespace quillor::bills
