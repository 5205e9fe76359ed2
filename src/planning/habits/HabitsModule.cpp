#include "HabitsModule.h"

#include "Formats.h"
#include "HabitSchemas.h"
#include "HabitStore.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"

namespace quillor::habits {

using records::Record;

HabitsModule::HabitsModule(HabitStore &store, const settings::Formats &formats, shell::Router &router,
                           shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_modules(modules)
{
    connect(&m_store, &HabitStore::itemsChanged, this, &HabitsModule::updateCount);
    connect(&m_store, &HabitStore::stateChanged, this, &HabitsModule::updateCount);
    connect(&formats, &settings::Formats::todayChanged, this, &HabitsModule::updateCount);
    connect(&formats, &settings::Formats::changed, this, &HabitsModule::updateCount);
    m_modules.addSearchKind({ QStringLiteral("habit"), QStringLiteral("Habits"), QStringLiteral("circle-check"),
                              QString(), [this](const QString &query) { return searchHabits(query); } });
    updateCount();
}

void HabitsModule::updateCount()
{
    m_modules.setCount(QStringLiteral("habits"), m_store.isReady() ? m_store.leftToday() : 0,
                       QStringLiteral("Habits left to do today"));
}

QList<shell::SearchKind::Result> HabitsModule::searchHabits(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &habit : m_store.habits()) {
        const double score = shell::SearchText::score(tokens, habit.text(Name), QString());
        if (score <= 0)
            continue;
        results.append({ habit.text(Name),
                         habit.boolean(Archived) ? QStringLiteral("Archived habit") : QStringLiteral("Habit"),
                         QString(), score, [this] { m_router.navigate(QStringLiteral("/habits")); } });
    }
    return results;
}

} // namespace quillor::habits
