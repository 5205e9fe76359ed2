#include "JournalModule.h"

#include "JournalPage.h"
#include "ModuleRegistry.h"

#include <QQmlEngine>

namespace quillor::journal {

JournalModule::JournalModule(JournalStore &store, const tasks::TaskStore &tasks, const habits::HabitStore &habits,
                             const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules,
                             QObject *parent)
    : QObject(parent)
    , m_page(new JournalPage(store, tasks, habits, formats, toasts, this))
{
    const QUrl screen(QStringLiteral("qrc:/qt/qml/Quillor/Journal/qml/JournalPage.qml"));
    modules.addScreen(QStringLiteral("/journal"), screen);
    modules.addScreen(QStringLiteral("/journal/:date"), screen);
    modules.addShellHooks({}, [this] { m_page->flush(); });
}

void JournalModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Journal", m_page);
}

void JournalModule::flush()
{
    m_page->flush();
}

} // namespace quillor::journal
