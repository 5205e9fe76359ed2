#pragma once

// The bills in the application shell: the /finance/bills screen, the bill
// dialogs mounted once (dialog kinds "bill": the editor, payload "id" or
// preset fields; "payBill", "billHistory", "deleteBill": payload "id"), the
// Finance badges (overdue bills, bills due in the next 7 days) following
// the store and the day, the palette's bill results (choosing one opens the
// editor) and its "New bill or subscription" entry.

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::bills {

class BillEditorController;
class BillPayments;
class BillsPage;
class FinanceStore;

class BillsModule : public QObject {
    Q_OBJECT

public:
    BillsModule(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                shell::ModuleRegistry &modules, QObject *parent = nullptr);

    BillsPage &page() const { return *m_page; }
    BillEditorController &editor() const { return *m_editor; }
    BillPayments &payments() const { return *m_payments; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Bills, BillEditor, BillPayments and BillDialogs in Quillor.Core.
    void registerQmlSingletons();

    QList<shell::SearchKind::Result> searchBills(const QString &query) const;

private:
    void updateCounts();
    void dialogChanged();

    FinanceStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    const settings::Formats &m_formats;
    shell::ModuleRegistry &m_modules;
    BillsPage *m_page = nullptr;
    BillEditorController *m_editor = nullptr;
    BillPayments *m_payments = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::bills
