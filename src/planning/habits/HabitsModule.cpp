/*
 * Sets up the habits feature in the shell. The constructor creates the page, editor and dialog
 * controller, and registers the screen, dialogs, a create entry, a shell hook and a search kind
 * with the module registry. It also wires store and date signals to the sidebar count. Opening the
 * "habit" dialog goes through dialogChanged, which starts the editor empty or loads it from an id.
 */
#include "HabitsModule.h"

#include "DialogController.h"
#include "Formats.h"
#include "HabitEditorController.h"
#include "HabitsPage.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::habits {

using records::Record;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Habits/qml/%1").arg(QLatin1String(file)));
}

} // namespace

HabitsModule::HabitsModule(HabitStore &store, const settings::Formats &formats, Toasts &toasts,
                           shell::Router &router, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_modules(modules)
    , m_page(new HabitsPage(store, formats, toasts, this))
    , m_editor(new HabitEditorController(store, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/habits"), screen("HabitsPage.qml"));
    m_modules.addDialogs(QStringLiteral("habits"), m_dialogs, screen("HabitDialogHost.qml"));
    connect(m_dialogs, &shell::DialogController::changed, this, &HabitsModule::dialogChanged);
    // The entry ignores its string argument and opens the editor dialog without a payload.
    m_modules.addCreateEntry({ QStringLiteral("habit"), QString(), QStringLiteral("New habit"),
                               QStringLiteral("circle-check"), QString(), {},
                               [this](const QString &) { m_dialogs->open(QStringLiteral("habit")); } });
    // Leaving the shell (locking) empties the editor's form.
    m_modules.addShellHooks({}, [this] { m_editor->startNew(); });
    connect(&m_store, &HabitStore::itemsChanged, this, &HabitsModule::updateCount);
    connect(&m_store, &HabitStore::stateChanged, this, &HabitsModule::updateCount);
    // The count depends on today and on the week start, so date and format changes trigger a
    // recount as well as store changes.
    connect(&formats, &settings::Formats::todayChanged, this, &HabitsModule::updateCount);
    connect(&formats, &settings::Formats::changed, this, &HabitsModule::updateCount);
    m_index = new shell::SearchIndex(m_store, 0,
        [](const Record &habit) { return shell::SearchIndex::Texts { habit.text(Name), QString() }; }, this);
    m_modules.addSearchKind({ QStringLiteral("habit"), QStringLiteral("Habits"), QStringLiteral("circle-check"),
                              QString(), [this](const QString &query) { return searchHabits(query); } });
    // Sets the count once at construction, before any signal arrives.
    updateCount();
}

void HabitsModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Habits", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "HabitEditor", m_editor);
    qmlRegisterSingletonInstance(uri, 1, 0, "HabitDialogs", m_dialogs);
}

void HabitsModule::dialogChanged()
{
    // Only the habit editor dialog loads the editor; other kinds return here.
    if (m_dialogs->kind() != QLatin1String("habit"))
        return;
    const QVariantMap payload = m_dialogs->payload();
    const QString id = payload.value(QStringLiteral("id")).toString();
    // When startEdit returns false for an id the store no longer holds, the dialog is closed at
    // once.
    if (id.isEmpty())
        m_editor->startNew(payload.value(QStringLiteral("name")).toString());
    else if (!m_editor->startEdit(id))
        m_dialogs->close();
}

void HabitsModule::updateCount()
{
    // While the store is not ready the count is 0 and leftToday is not called.
    m_modules.setCount(QStringLiteral("habits"), m_store.isReady() ? m_store.leftToday() : 0,
                       QStringLiteral("Habits left to do today"));
}

QList<shell::SearchKind::Result> HabitsModule::searchHabits(const QString &query) const
{
    return m_index->find(query, [this](const Record &habit) -> shell::SearchKind::Result {
        // Each result opens the habits screen as a whole; the chosen habit is not passed to the
        // router.
        return { habit.text(Name), habit.boolean(Archived) ? QStringLiteral("Archived habit") : QStringLiteral("Habit"),
                 QString(), 0, [this] { m_router.navigate(QStringLiteral("/habits")); } };
    });
}

} // namespace quillor::habits
