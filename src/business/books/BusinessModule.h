#pragma once

// The business module in the application shell: the screens under
// /business, the sidebar count of overdue invoices, the palette's clients
// and invoices and its "New invoice", "New client" and "Add time" entries,
// all hidden while the module is switched off.

#include "Record.h"
#include "SearchKind.h"

#include <QObject>

#include <memory>

namespace quillor {
class Toasts;
}
namespace quillor::shell {
class SearchIndex;
class ModuleRegistry;
class Router;
class TodayCondition;
}

namespace quillor::business {

class BooksStore;
class BusinessScreens;

class BusinessModule : public QObject {
    Q_OBJECT

public:
    BusinessModule(BooksStore &store, Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules,
                   QObject *parent = nullptr);

    BusinessScreens &screens() const { return *m_screens; }
    // Singleton of Quillor.Core: Business.
    void registerQmlSingletons();

    QList<shell::SearchKind::Result> searchClients(const QString &query) const;
    QList<shell::SearchKind::Result> searchInvoices(const QString &query) const;
    // "Credit 2025-014 · Acme", "Draft · No client".
    static QString invoiceTitle(const records::Record &invoice);

private:
    void updateCount();

    BooksStore &m_store;
    shell::SearchIndex *m_clientIndex = nullptr;
    shell::SearchIndex *m_invoiceIndex = nullptr;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    std::shared_ptr<shell::TodayCondition> m_widget;
    BusinessScreens *m_screens = nullptr;
};

} // namespace quillor::business
