#pragma once

// The finance screens beside the bills in the shell: the overview at
// /finance, the budgets page at /finance/budgets, and the category dialogs
// mounted once (kinds "category": the editor, payload "id" to edit;
// "deleteCategory": payload "id").

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
class ModuleRegistry;
}
namespace quillor::bills {
class FinanceStore;
}

namespace quillor::budgets {

class BudgetsPage;
class CategoryEditorController;
class FinanceOverview;

class BudgetsModule : public QObject {
    Q_OBJECT

public:
    BudgetsModule(bills::FinanceStore &store, const settings::Formats &formats, Toasts &toasts,
                  shell::ModuleRegistry &modules, QObject *parent = nullptr);

    FinanceOverview &overview() const { return *m_overview; }
    BudgetsPage &page() const { return *m_page; }
    CategoryEditorController &editor() const { return *m_editor; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // FinanceOverview, Budgets, CategoryEditor and BudgetDialogs in Quillor.Core.
    void registerQmlSingletons();

private:
    void dialogChanged();

    FinanceOverview *m_overview = nullptr;
    BudgetsPage *m_page = nullptr;
    CategoryEditorController *m_editor = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::budgets
