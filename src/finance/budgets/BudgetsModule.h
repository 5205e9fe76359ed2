#pragma once

// The finance screens beside the bills in the shell: the overview at
// /finance and its FinanceOverview singleton.

#include <QObject>

namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class ModuleRegistry;
}
namespace quillor::bills {
class FinanceStore;
}

namespace quillor::budgets {

class FinanceOverview;

class BudgetsModule : public QObject {
    Q_OBJECT

public:
    BudgetsModule(bills::FinanceStore &store, const settings::Formats &formats, shell::ModuleRegistry &modules,
                  QObject *parent = nullptr);

    FinanceOverview &overview() const { return *m_overview; }
    // FinanceOverview in Quillor.Core.
    void registerQmlSingletons();

private:
    FinanceOverview *m_overview = nullptr;
};

} // namespace quillor::budgets
