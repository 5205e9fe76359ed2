#include "BusinessModule.h"

#include "BooksStore.h"
#include "BusinessScreens.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"
#include "TodayCondition.h"

#include <QQmlEngine>

namespace quillor::business {

using records::Record;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Business/qml/%1").arg(QLatin1String(file)));
}

const QString flag = QStringLiteral("businessEnabled");

} // namespace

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
    m_modules.addScreen(QStringLiteral("/business/invoices/:invoiceId"), screen("InvoicePage.qml"));
    m_modules.addScreen(QStringLiteral("/business/clients"), screen("ClientsPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/expenses"), screen("ExpensesPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/reports"), screen("ReportsPage.qml"));
    m_modules.addScreen(QStringLiteral("/business/profile"), screen("ProfilePage.qml"));

    m_modules.addCreateEntry({ QStringLiteral("invoice"), QStringLiteral("New invoice"),
                               QStringLiteral("New invoice"), QStringLiteral("receipt"), flag, {},
                               [this](const QString &) { m_router.navigate(QStringLiteral("/business/invoices?new=1")); } });
    m_modules.addCreateEntry({ QStringLiteral("client"), QStringLiteral("New client “{q}”"),
                               QStringLiteral("New client"), QStringLiteral("building-2"), flag, {},
                               [this](const QString &query) {
                                   m_router.navigate(QStringLiteral("/business/clients?new=")
                                                     + QString::fromLatin1(QUrl::toPercentEncoding(query)));
                               } });
    m_modules.addCreateEntry({ QStringLiteral("time"), QStringLiteral("Add time"), QStringLiteral("Add time"),
                               QStringLiteral("clock"), flag, {},
                               [this](const QString &) { m_router.navigate(QStringLiteral("/business/time?new=1")); } });
    m_modules.addSearchKind({ QStringLiteral("bizClient"), QStringLiteral("Clients"), QStringLiteral("building-2"), flag,
                              [this](const QString &query) { return searchClients(query); } });
    m_modules.addSearchKind({ QStringLiteral("bizInvoice"), QStringLiteral("Invoices"), QStringLiteral("receipt"), flag,
                              [this](const QString &query) { return searchInvoices(query); } });

    // Shown when business admin is on and holds an invoice or a client.
    m_widget = std::make_shared<shell::TodayCondition>(m_modules, [this] {
        return m_store.formats().settings().businessEnabled
            && (!m_store.invoices().isEmpty() || !m_store.clients().isEmpty());
    });
    m_modules.addTodayWidget(QStringLiteral("business"), screen("BusinessWidget.qml"),
                             [widget = m_widget] { return (*widget)(); });
    connect(&m_store.formats(), &settings::Formats::changed, this, [this] { m_widget->update(); });

    // Previewed documents are overwritten and removed when the shell is left.
    m_modules.addShellHooks({}, [this] { m_screens->clearPreviews(); });
    connect(m_screens, &BusinessScreens::changed, this, &BusinessModule::updateCount);
    updateCount();
}

void BusinessModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Business", m_screens);
}

void BusinessModule::updateCount()
{
    m_widget->update();
    int overdue = 0;
    if (m_store.isReady()) {
        const QDate today = m_store.today();
        for (const Record &invoice : m_store.invoices())
            overdue += BooksRules::displayStatus(invoice, today) == QLatin1String("overdue") ? 1 : 0;
    }
    m_modules.setCount(QStringLiteral("business"), overdue, QStringLiteral("Overdue invoices"));
}

QList<shell::SearchKind::Result> BusinessModule::searchClients(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &client : m_store.clients()) {
        const double score = shell::SearchText::score(tokens, client.text(ClientField::Name),
                                                      client.text(ClientField::ContactPerson) + QLatin1Char(' ')
                                                          + client.text(ClientField::Email));
        if (score <= 0)
            continue;
        results.append({ client.text(ClientField::Name),
                         client.boolean(ClientField::Archived) ? QStringLiteral("Archived client")
                                                               : QStringLiteral("Client"),
                         QString(), score, [this] { m_router.navigate(QStringLiteral("/business/clients")); } });
    }
    return results;
}

QList<shell::SearchKind::Result> BusinessModule::searchInvoices(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &invoice : m_store.invoices()) {
        const QString number = invoice.text(InvoiceField::Number);
        const double score = shell::SearchText::score(tokens, number + QLatin1Char(' ')
                                                                  + invoice.text(InvoiceField::ClientName),
                                                      invoice.text(InvoiceField::Reference));
        if (score <= 0)
            continue;
        const QString id = invoice.id();
        results.append({ (BooksRules::isCredit(invoice) ? QStringLiteral("Credit ") : QString())
                             + (number.isEmpty() ? QStringLiteral("Draft") : number) + QStringLiteral(" · ")
                             + invoice.text(InvoiceField::ClientName),
                         m_screens->money(BooksRules::totals(invoice).grossCents), QString(), score,
                         [this, id] { m_router.navigate(QStringLiteral("/business/invoices/") + id); } });
    }
    return results;
}

} // namespace quillor::business
