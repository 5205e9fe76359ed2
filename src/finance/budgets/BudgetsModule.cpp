#include "BudgetsModule.h"

#include "FinanceOverview.h"
#include "ModuleRegistry.h"

#include <QQmlEngine>

namespace quillor::budgets {

BudgetsModule::BudgetsModule(bills::FinanceStore &store, const settings::Formats &formats,
                             shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_overview(new FinanceOverview(store, formats, this))
{
    modules.addScreen(QStringLiteral("/finance"),
                      QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Budgets/qml/FinanceOverviewPage.qml")));
}

void BudgetsModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "FinanceOverview", m_overview);
}

} // namespace quillor::budgets
