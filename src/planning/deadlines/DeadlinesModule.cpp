/*
 * Plugs deadlines into the application shell. The constructor registers the page route, the today
 * widget, the dialog host, a "New deadline" create entry and a search kind with ModuleRegistry. It
 * builds a SearchIndex over titles and notes and hands the page a navigation callback through the
 * Router. It then keeps the sidebar count, taken from the page's attention count, in step with
 * store changes and the day rolling over. registerQmlSingletons exposes the page and the dialog
 * controller to QML.
 */
#include "DeadlinesModule.h"

#include "DeadlineStore.h"
#include "DeadlinesPage.h"
#include "DialogController.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "PlanningSchemas.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::deadlines {

namespace DF = planning::DeadlineField;
using records::Record;

DeadlinesModule::DeadlinesModule(DeadlineStore &store, DeadlinesPage &page, const settings::Formats &formats,
                                 shell::Router &router, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(page)
    , m_formats(formats)
    , m_modules(modules)
    , m_dialogs(new shell::DialogController(this))
{
    // The callback holds the router by reference, so the router must outlive the page's use of
    // navigate.
    m_page.setNavigate([&router](const QString &path) { router.navigate(path); });
    modules.addScreen(QStringLiteral("/deadlines"),
                      QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Deadlines/qml/DeadlinesPage.qml")));
    modules.addTodayWidget(QStringLiteral("deadlines"),
                           QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Deadlines/qml/DeadlinesWidget.qml")));
    modules.addDialogs(QStringLiteral("deadlines"), m_dialogs,
                       QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Deadlines/qml/DeadlineDialogHost.qml")));
    // The palette's typed query fills "{q}" in the label. Choosing the entry opens the edit dialog
    // with the query as the preset title.
    modules.addCreateEntry({ QStringLiteral("deadline"), QStringLiteral("New deadline “{q}”"),
                             QStringLiteral("New deadline"), QStringLiteral("calendar-clock"), QString(), {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("edit"), { { QStringLiteral("title"), query } });
                             } });
    // Indexes collection 0 of the store; only title and notes are searchable.
    m_index = new shell::SearchIndex(m_store, 0, [](const Record &deadline) {
        return shell::SearchIndex::Texts { deadline.text(DF::Title), deadline.text(DF::Notes) };
    }, this);
    modules.addSearchKind({ QStringLiteral("deadline"), QStringLiteral("Deadlines"), QStringLiteral("calendar-clock"),
                            QString(), [this](const QString &query) { return search(query); } });
    // The attention count depends on the items, the load state and today's date, so any of the
    // three triggers a recount. The call below sets the first value.
    connect(&m_store, &DeadlineStore::stateChanged, this, &DeadlinesModule::updateCount);
    connect(&m_store, &DeadlineStore::itemsChanged, this, &DeadlinesModule::updateCount);
    connect(&m_formats, &settings::Formats::todayChanged, this, &DeadlinesModule::updateCount);
    updateCount();
}

void DeadlinesModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Deadlines", &m_page);
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "DeadlineDialogs", m_dialogs);
}

void DeadlinesModule::updateCount()
{
    // Shows 0 until the store is ready, so a loading or failed store shows no count.
    m_modules.setCount(QStringLiteral("deadlines"), m_store.isReady() ? m_page.attentionCount() : 0,
                       QStringLiteral("Deadlines coming up or overdue"));
}

QList<shell::SearchKind::Result> DeadlinesModule::search(const QString &query) const
{
    // Each hit shows the title and "Done" or "Due <date>". Activating a hit opens the edit dialog
    // by id. The lambda captures the id text rather than the record, so the dialog opens whatever
    // is stored under that id at that moment.
    return m_index->find(query, [this](const Record &deadline) -> shell::SearchKind::Result {
        const QString id = deadline.id();
        return { deadline.text(DF::Title),
                 deadline.boolean(DF::Done) ? QStringLiteral("Done")
                                            : QStringLiteral("Due ") + m_formats.date(deadline.text(DF::Date)),
                 QString(), 0, [this, id] { m_dialogs->open(QStringLiteral("edit"), { { QStringLiteral("id"), id } }); } };
    });
}

} // namespace quillor::deadlines
