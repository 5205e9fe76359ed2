/*
 * Wires goals into the shell. The constructor builds the goals and dreams controllers, a dialog
 * controller and a motion preference, all parented to the module, then registers the goal screens,
 * the goal dialog host, a Today widget gated by the goalsEnabled setting, a palette create entry
 * and goal search, and two picture sources served by the dreams controller. The destructor removes
 * those picture sources. setReadingStores finds the media and reading-goal stores and hands them
 * to the goals controller, and registerQmlSingletons exposes the four objects to QML.
 */
#include "GoalsModule.h"

#include "CombinedStore.h"
#include "DialogController.h"
#include "DreamsController.h"
#include "Formats.h"
#include "GoalStore.h"
#include "GoalsController.h"
#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "MotionPreference.h"
#include "PictureProvider.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TodayCondition.h"

#include <QQmlEngine>

namespace quillor::goals {

using records::Record;
namespace G = growth::GoalField;

namespace {

// Builds a resource URL under the goals QML folder, e.g. "GoalsPage.qml" gives
// "qrc:/qt/qml/Quillor/Goals/qml/GoalsPage.qml".
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Goals/qml/%1").arg(QLatin1String(file)));
}

} // namespace

// Members are initialised in header order; every created object takes this module as parent, so Qt
// deletes them with it.
GoalsModule::GoalsModule(GoalStore &store, tasks::TaskStore &tasks, habits::HabitStore &habits,
                         areas::AreaStore &areas, Toasts &toasts, shell::Router &router,
                         shell::ModuleRegistry &modules, QSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_goals(new GoalsController(store, tasks, habits, areas, toasts, router, this))
    , m_dreams(new DreamsController(store, areas, toasts, router, preferences, this))
    , m_dialogs(new shell::DialogController(this))
    , m_motion(new MotionPreference(this))
{
    modules.addScreen(QStringLiteral("/goals"), screen("GoalsPage.qml"));
    modules.addScreen(QStringLiteral("/goals/:goalId"), screen("GoalPage.qml"));
    modules.addScreen(QStringLiteral("/goals/dreams"), screen("DreamsPage.qml"));
    modules.addScreen(QStringLiteral("/goals/letters"), screen("LettersPage.qml"));
    modules.addScreen(QStringLiteral("/goals/achievements"), screen("AchievementsPage.qml"));
    modules.addDialogs(QStringLiteral("goals"), m_dialogs, screen("GoalDialogHost.qml"));
    // The condition reads goalsEnabled from the store's formats each time it is asked.
    m_widget = std::make_shared<shell::TodayCondition>(modules, [this] { return m_store.formats().settings().goalsEnabled; });
    // The callback holds its own copy of the shared pointer, so the condition stays alive for as
    // long as the registry keeps the callback.
    modules.addTodayWidget(QStringLiteral("goals"), screen("GoalsWidget.qml"), [widget = m_widget] { return (*widget)(); });
    // A settings change can flip goalsEnabled, so the widget's condition is re-evaluated.
    connect(&m_store.formats(), &settings::Formats::changed, this, [this] { m_widget->update(); });
    modules.addCreateEntry({ QStringLiteral("goal"), QStringLiteral("New goal “{q}”"), QStringLiteral("New goal"),
                             QStringLiteral("target"), QStringLiteral("goalsEnabled"), {},
                             [this](const QString &query) {
                                 // The typed query becomes the new goal's preset title.
                                 m_dialogs->open(QStringLiteral("goal"), { { QStringLiteral("title"), query } });
                             } });
    // Indexes only the Goals kind of the store, by title and description.
    auto *goals = new shell::SearchIndex(m_store, GoalStore::Goals, [](const Record &goal) {
        return shell::SearchIndex::Texts { goal.text(G::Title), goal.text(G::Description) };
    }, this);
    modules.addSearchKind({ QStringLiteral("goal"), QStringLiteral("Goals"), QStringLiteral("target"),
        QStringLiteral("goalsEnabled"), [this, goals](const QString &query) {
            return goals->find(query, [this](const Record &goal) -> shell::SearchKind::Result {
                // An active goal shows its formatted deadline, or "Goal" when it has none; an
                // achieved goal shows "Achieved"; any other status, empty included, shows
                // "Archived".
                const QString status = goal.text(G::Status);
                QString subtitle = QStringLiteral("Archived");
                if (status == QLatin1String("achieved"))
                    subtitle = QStringLiteral("Achieved");
                else if (status == QLatin1String("active"))
                    subtitle = goal.at(G::Deadline).isEmptyValue()
                        ? QStringLiteral("Goal")
                        : QStringLiteral("Deadline ") + m_store.formats().date(goal.text(G::Deadline));
                // Copying the id lets the navigation callback run without holding the record; it
                // opens "/goals/<id>".
                const QString id = goal.id();
                return { goal.text(G::Title), subtitle, QString(), 0,
                    [this, id] { m_router.navigate(QStringLiteral("/goals/") + id); } };
            });
        } });
    ui::PictureProvider::addSource(QStringLiteral("dreams"),
                                               [this](const QString &rest) { return m_dreams->picture(rest); });
    // Draft pictures share the dreams lookup under a "draft/" prefix, so a request for "abc"
    // reaches it as "draft/abc".
    ui::PictureProvider::addSource(QStringLiteral("draft"), [this](const QString &rest) {
        return m_dreams->picture(QStringLiteral("draft/") + rest);
    });
    modules.addShellHooks({}, [this] { m_dreams->clearDraft(); });
}

// Both sources capture this module, so they are removed before it is destroyed; otherwise a later
// picture request would call into a deleted object.
GoalsModule::~GoalsModule()
{
    ui::PictureProvider::removeSource(QStringLiteral("dreams"));
    ui::PictureProvider::removeSource(QStringLiteral("draft"));
}

void GoalsModule::setReadingStores(const QList<collections::CombinedStore *> &stores)
{
    const collections::CombinedStore *media = nullptr;
    const collections::CombinedStore *readingGoals = nullptr;
    int mediaKind = 0;
    int readingGoalsKind = 0;
    // When several stores hold a kind, the last one in the list wins; a kind found in no store
    // leaves a null pointer and index 0.
    for (const collections::CombinedStore *store : stores) {
        if (store->kindIndex(u"media") >= 0) {
            media = store;
            mediaKind = store->kindIndex(u"media");
        }
        if (store->kindIndex(u"readingGoals") >= 0) {
            readingGoals = store;
            readingGoalsKind = store->kindIndex(u"readingGoals");
        }
    }
    m_goals->setReadingStores(media, readingGoals, mediaKind, readingGoalsKind);
}

void GoalsModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    // The instances stay owned by this module.
    qmlRegisterSingletonInstance(uri, 1, 0, "Goals", m_goals);
    qmlRegisterSingletonInstance(uri, 1, 0, "Dreams", m_dreams);
    qmlRegisterSingletonInstance(uri, 1, 0, "GoalDialogs", m_dialogs);
    qmlRegisterSingletonInstance(uri, 1, 0, "Motion", m_motion);
}

} // namespace quillor::goals
