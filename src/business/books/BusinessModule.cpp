/*
 * Registers the books with the application shell: eight QML screens under /business, two palette
 * entries that open a page with ?new=1, search kinds for clients and invoices built on SearchIndex
 * over the store's record kinds, a Today widget and a sidebar count of overdue invoices. Every
 * palette entry and search kind carries the businessEnabled setting name, and the Today condition
 * reads the same setting. The module owns a BusinessScreens object. That object emits changed
 * after each store change, which recomputes the overdue count and re-checks the widget.
 */
#include "BusinessModule.h"

#include "BooksStore.h"
#include "BusinessScreens.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TodayCondition.h"

#include <QQmlEngine>

namespace quillor::business {

using records::Record;
using records::Value;

namespace {

// Builds the resource URL of a QML page, so screen("TimePage.qml") gives
// qrc:/qt/qml/Quillor/Business/qml/TimePage.qml.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Business/qml/%1").arg(QLatin1String(file)));
}

// The settings name handed to each palette entry and search kind below; the Today condition checks
// the same setting through Formats.
const QString flag = QStringLiteral("businessEnabled");

} // namespace

// The widget condition must exist before updateCount runs at the end, because updateCount calls
// m_widget->update(). The search indexes likewise exist before the search kinds that call into
// them are registered.
BusinessModule::BusinessModule(BooksStore &store, Toasts &toasts, shell::Router &router,
                               shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_modules(modules)
    , m_screens(new BusinessScreens(store, toasts, this))
{
    m_modules.addScreen(QStringLiteral("/business"), screen("OverviewPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/time"), screen("TimePage.qml"));
    m_modules.addScreen(QStringLiteral("/business/invoices"), screen("InvoicesPage.qml"));
    // The :invoiceId segment is the one searchInvoices fills with an invoice id when a result is
    // opened.
    m_modules.addScreen(QStringLiteral("/business/invoices/:invoiceId"), screen("InvoicePage.qml"));
    m_modules.addScreen(QStringLiteral("/business/clients"), screen("ClientsPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/expenses"), screen("ExpensesPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/reports"), screen("ReportsPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/profile"), screen("ProfilePage.qml"));

    // The callback ignores its text argument and opens the time page with new=1, the query the
    // page reads to start a new entry.
    m_modules.addCreateEntry({ QStringLiteral("timer"), QString(), QStringLiteral("Start a timer or add hours"),
                               QStringLiteral("timer"), flag, {},
                               [this](const QString &) { m_router.navigate(QStringLiteral("/business/time?new=1")); } });
    m_modules.addCreateEntry({ QStringLiteral("invoice"), QString(), QStringLiteral("New invoice"),
                               QStringLiteral("receipt"), flag, {},
                               [this](const QString &) { m_router.navigate(QStringLiteral("/business/invoices?new=1")); } });
    // A client is indexed with its name as the first text, and with contact person, email, notes
    // and BTW number joined by newlines as the second.
    m_clientIndex = new shell::SearchIndex(m_store, BooksStore::Clients, [](const Record &client) {
        return shell::SearchIndex::Texts { client.text(ClientField::Name),
            QStringList { client.text(ClientField::ContactPerson), client.text(ClientField::Email),
                client.text(ClientField::Notes), client.text(ClientField::BtwNumber) }
                .join(QLatin1Char('\n')) };
    }, this);
    // An invoice is found by what its row shows ("Credit 2025-014 · Acme")
    // and by its reference, notes and line descriptions.
    m_invoiceIndex = new shell::SearchIndex(m_store, BooksStore::Invoices, [](const Record &invoice) {
        QStringList secondary { invoice.text(InvoiceField::Reference), invoice.text(InvoiceField::Notes) };
        // Each line's description is added, so a search finds an invoice by what it billed.
        for (const Value &line : invoice.list(InvoiceField::Lines))
            secondary.append(line.toRecord().text(InvoiceLineField::Description));
        // The first text is the same invoiceTitle the search result shows, so a query matches the
        // words the user sees in the row.
        return shell::SearchIndex::Texts { invoiceTitle(invoice), secondary.join(QLatin1Char('\n')) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("bizClient"), QStringLiteral("Clients"), QStringLiteral("building-2"), flag,
                              [this](const QString &query) { return searchClients(query); } });
    m_modules.addSearchKind({ QStringLiteral("bizInvoice"), QStringLiteral("Invoices"), QStringLiteral("receipt"), flag,
                              [this](const QString &query) { return searchInvoices(query); } });

    // Shown when business admin is on and holds an invoice or a client.
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] {
        // The setting is read through Formats, so the connection to Formats::changed below is what
        // re-checks the widget when the module is switched on or off.
        return m_store.formats().settings().businessEnabled
            && (!m_store.invoices().isEmpty() || !m_store.clients().isEmpty());
    });
    // The lambda holds its own copy of the shared pointer, so the condition lives as long as the
    // registry keeps the callback.
    m_modules.addTodayWidget(QStringLiteral("business"), screen("BusinessWidget.qml"),
                             [widget = m_widget] { return (*widget)(); });
    connect(&m_store.formats(), &settings::Formats::changed, this, [this] { m_widget->update(); });

    // Previewed documents are overwritten and removed when the shell is left.
    m_modules.addShellHooks({}, [this] { m_screens->clearPreviews(); });
    // BusinessScreens emits changed after every store change, so the count and the widget follow
    // each write. The direct call sets them once at start.
    connect(m_screens, &BusinessScreens::changed, this, &BusinessModule::updateCount);
    updateCount();
}

void BusinessModule::registerQmlSingletons()
{
    // Exposes m_screens to QML as the singleton Business in Quillor.Core 1.0; this module stays
    // its QObject parent.
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Business", m_screens);
}

void BusinessModule::updateCount()
{
    // The Today widget is re-checked on the same trigger, since adding the first invoice or client
    // can make it appear.
    m_widget->update();
    int overdue = 0;
    // While the store is not ready the count stays 0 instead of counting a partial list.
    if (m_store.isReady()) {
        const QDate today = m_store.today();
        for (const Record &invoice : m_store.invoices())
            overdue += BooksRules::displayStatus(invoice, today) == QLatin1String("overdue") ? 1 : 0;
    }
    m_modules.setCount(QStringLiteral("business"), overdue, QStringLiteral("Overdue invoices"));
}

QList<shell::SearchKind::Result> BusinessModule::searchClients(const QString &query) const
{
    // A result shows the client's name and whether it is archived. Opening one goes to the clients
    // list, not to that client.
    return m_clientIndex->find(query, [this](const Record &client) -> shell::SearchKind::Result {
        return { client.text(ClientField::Name),
                 client.boolean(ClientField::Archived) ? QStringLiteral("Archived client") : QStringLiteral("Client"),
                 QString(), 0, [this] { m_router.navigate(QStringLiteral("/business/clients")); } };
    });
}

QString BusinessModule::invoiceTitle(const Record &invoice)
{
    // An unnumbered invoice reads Draft. A numbered ordinary invoice INV-7 for Acme reads "INV-7 ·
    // Acme", with no Credit prefix.
    QString title = BooksRules::isCredit(invoice) ? QStringLiteral("Credit ") : QString();
    title += invoice.at(InvoiceField::Number).isEmptyValue() ? QStringLiteral("Draft") : invoice.text(InvoiceField::Number);
    const QString client = invoice.text(InvoiceField::ClientName);
    return title + QStringLiteral(" · ") + (client.isEmpty() ? QStringLiteral("No client") : client);
}

QList<shell::SearchKind::Result> BusinessModule::searchInvoices(const QString &query) const
{
    // Today is read once per search, so every result is judged against the same date.
    const QDate today = m_store.today();
    return m_invoiceIndex->find(query, [this, today](const Record &invoice) -> shell::SearchKind::Result {
        const QString status = BooksRules::displayStatus(invoice, today);
        // The status word gets a capital first letter: overdue becomes Overdue.
        QString subtitle = status.left(1).toUpper() + status.mid(1);
        // The issue date is appended only when the invoice has one.
        if (!invoice.at(InvoiceField::IssueDate).isEmptyValue())
            subtitle += QStringLiteral(" · ") + m_store.formats().date(invoice.text(InvoiceField::IssueDate));
        const QString id = invoice.id();
        return { invoiceTitle(invoice), subtitle, QString(), 0,
                 [this, id] { m_router.navigate(QStringLiteral("/business/invoices/") + id); } };
    });
}

} // namespace quillor::business
