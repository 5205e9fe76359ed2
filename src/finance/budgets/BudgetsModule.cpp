/*
 * Wires the finance overview, the budgets page, the category editor and a dialog controller into
 * the shell. It creates all four as its QObject children, registers the two screens and the
 * "budgets" dialog host, and prepares the editor whenever the category dialog changes.
 */
#include "BudgetsModule.h"

#include "BudgetsPage.h"
#include "DialogController.h"
#include "FinanceOverview.h"
#include "ModuleRegistry.h"

#include <QQmlEngine>

namespace quillor::budgets {

namespace {

QUrl screen(const char *file)
{
    // Builds the resource URL of a QML file in the budgets folder.
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Budgets/qml/%1").arg(QLatin1String(file)));
}

} // namespace

BudgetsModule::BudgetsModule(bills::FinanceStore &store, const settings::Formats &formats, Toasts &toasts,
                             shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_overview(new FinanceOverview(store, formats, this))
    , m_page(new BudgetsPage(store, formats, toasts, this))
    , m_editor(new CategoryEditorController(store, formats, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/finance"), screen("FinanceOverviewPage.qml"));
    modules.addScreen(QStringLiteral("/finance/budgets"), screen("BudgetsPage.qml"));
    modules.addDialogs(QStringLiteral("budgets"), m_dialogs, screen("BudgetDialogHost.qml"));
    connect(m_dialogs, &shell::DialogController::changed, this, &BudgetsModule::dialogChanged);
    // The shell hook resets the editor to a blank new category.
    modules.addShellHooks({}, [this] { m_editor->startNew(); });
}

void BudgetsModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "FinanceOverview", m_overview);
    qmlRegisterSingletonInstance(uri, 1, 0, "Budgets", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "CategoryEditor", m_editor);
    qmlRegisterSingletonInstance(uri, 1, 0, "BudgetDialogs", m_dialogs);
}

void BudgetsModule::dialogChanged()
{
    // Only the category editor needs preparing; other kinds are left alone.
    if (m_dialogs->kind() != QLatin1String("category"))
        return;
    const QString id = m_dialogs->payload().value(QStringLiteral("id")).toString();
    // Without an id the editor starts a new category. An id the store no longer knows closes the
    // dialog.
    if (id.isEmpty())
        m_editor->startNew();
    else if (!m_editor->startEdit(id))
        m_dialogs->close();
}

} // namespace quillor::budgets
