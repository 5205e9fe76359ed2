/*
 * Registers the Today page with the shell on construction: the start screen "/", five dashboard
 * widgets each mapped to a QML file in one resource folder, and a lock hook that ends customising.
 * registerQmlSingletons then exposes the same page object to QML as "Today". The page is held by
 * reference, so it must outlive this module.
 */
#include "TodayModule.h"

#include "ModuleRegistry.h"
#include "TodayPage.h"

#include <QQmlEngine>

namespace quillor::today {

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Today/qml/%1").arg(QLatin1String(file)));
}

} // namespace

TodayModule::TodayModule(TodayPage &page, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
    modules.addScreen(QStringLiteral("/"), screen("TodayPage.qml"));
    modules.addTodayWidget(QStringLiteral("greeting"), screen("GreetingWidget.qml"));
    modules.addTodayWidget(QStringLiteral("tasks"), screen("TasksWidget.qml"));
    modules.addTodayWidget(QStringLiteral("habits"), screen("HabitsWidget.qml"));
    modules.addTodayWidget(QStringLiteral("bills"), screen("BillsWidget.qml"));
    modules.addTodayWidget(QStringLiteral("checklists"), screen("ChecklistsWidget.qml"));
    // Leaving the shell (locking) ends customising.
    modules.addShellHooks({}, [this] {
        // The lambda reads the page through the reference held by this object, so locking ends
        // customising without a "saved" toast when the page was not customising.
        if (m_page.customising())
            m_page.done();
    });
}

void TodayModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Today", &m_page);
}

} // namespace quillor::today
