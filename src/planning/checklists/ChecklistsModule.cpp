/*
 * Connects the checklist feature to the application shell. The constructor registers the three
 * screens, the dialog host, the palette's create entry, two search indexes with their search kinds
 * and a leave-shell hook, and wires store and date signals. It owns the page, template editor, run
 * page and dialog controller as Qt children. Store changes go through storeChanged, which updates
 * the sidebar count and runs a schedule pass only when a text signature of all template schedules
 * differs from the last one seen. runSchedules toasts the runs it made and stores the new
 * signature, so its own writes do not start a second pass.
 */
#include "ChecklistsModule.h"

#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"
#include "DialogController.h"
#include "Error.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "RunPage.h"
#include "SearchIndex.h"
#include "SearchText.h"
#include "TemplateEditor.h"
#include "Toasts.h"

#include <QQmlEngine>

namespace quillor::checklists {

using records::Record;
using records::Value;

namespace {

// Builds the resource URL of a QML file in the module's folder: "RunPage.qml" becomes the same
// prefix followed by "RunPage.qml".
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Checklists/qml/%1").arg(QLatin1String(file)));
}

} // namespace

// The four members created here have this module as parent, so Qt deletes them with it; the store,
// toasts, router and registry are held by reference and must outlive the module.
ChecklistsModule::ChecklistsModule(ChecklistStore &store, Toasts &toasts, shell::Router &router,
                                   shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_router(router)
    , m_modules(modules)
    , m_page(new ChecklistsPage(store, toasts, this))
    , m_editor(new TemplateEditor(store, toasts, this))
    , m_runPage(new RunPage(store, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    m_modules.addScreen(QStringLiteral("/checklists"), screen("ChecklistsPage.qml"));
    m_modules.addScreen(QStringLiteral("/checklists/template/:templateId"), screen("TemplateEditorPage.qml"));
    m_modules.addScreen(QStringLiteral("/checklists/run/:runId"), screen("RunPage.qml"));
    m_modules.addDialogs(QStringLiteral("checklists"), m_dialogs, screen("ChecklistDialogHost.qml"));
    // Choosing the entry opens the "newTemplate" dialog with the palette's typed query as its
    // preset "name".
    m_modules.addCreateEntry({ QStringLiteral("checklist"), QStringLiteral("New checklist template “{q}”"),
                               QStringLiteral("New checklist template"), QStringLiteral("list-checks"), QString(), {},
                               [this](const QString &query) {
                                   m_dialogs->open(QStringLiteral("newTemplate"),
                                                   { { QStringLiteral("name"), query } });
                               } });
    // Templates: description, section titles and item texts; runs: the note.
    m_templateIndex = new shell::SearchIndex(m_store, ChecklistStore::Templates, [](const Record &checklistTemplate) {
        QStringList secondary { checklistTemplate.text(TemplateDescription) };
        for (const Value &sectionValue : checklistTemplate.list(TemplateSections)) {
            const Record section = sectionValue.toRecord();
            secondary.append(section.text(SectionTitle));
            for (const Value &itemValue : section.list(SectionItems))
                secondary.append(itemValue.toRecord().text(ItemText));
        }
        return shell::SearchIndex::Texts { checklistTemplate.text(TemplateName), secondary.join(QLatin1Char('\n')) };
    }, this);
    m_runIndex = new shell::SearchIndex(m_store, ChecklistStore::Runs,
        [](const Record &run) { return shell::SearchIndex::Texts { run.text(RunName), run.text(RunNote) }; }, this);
    m_modules.addSearchKind({ QStringLiteral("checklist"), QStringLiteral("Checklist templates"),
                              QStringLiteral("list-checks"), QString(),
                              [this](const QString &query) { return searchTemplates(query); } });
    m_modules.addSearchKind({ QStringLiteral("checklistRun"), QStringLiteral("Checklists"),
                              QStringLiteral("list-checks"), QString(),
                              [this](const QString &query) { return searchRuns(query); } });
    // Leaving the shell empties the forms (their changes were written when
    // the lock began, see flushEditors).
    m_modules.addShellHooks({}, [this] {
        m_editor->close();
        m_runPage->close();
    });

    connect(&m_store, &ChecklistStore::stateChanged, this, &ChecklistsModule::storeChanged);
    // Run changes only touch the open-run count, since runs carry no schedule; any other kind goes
    // through storeChanged so schedule edits are checked.
    connect(&m_store, &ChecklistStore::itemsChanged, this, [this](int kind) {
        if (kind == ChecklistStore::Runs)
            updateCount();
        else
            storeChanged();
    });
    // A new day runs a pass without the signature check, because a schedule that was not yet due
    // becomes due without any record changing.
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, [this] { runSchedules(); });
    updateCount();
}

void ChecklistsModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    // The registered objects stay owned by this module; QML only gets access to them under these
    // names.
    qmlRegisterSingletonInstance(uri, 1, 0, "Checklists", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "ChecklistTemplateEditor", m_editor);
    qmlRegisterSingletonInstance(uri, 1, 0, "ChecklistRun", m_runPage);
    qmlRegisterSingletonInstance(uri, 1, 0, "ChecklistDialogs", m_dialogs);
}

QString ChecklistsModule::scheduleSignature() const
{
    // Starts empty but not null, which storeChanged relies on: a computed signature is never null,
    // even when no template has a schedule. Each scheduled template adds a line "<id> <next
    // date>", with " p" when paused and then a newline; templates without a schedule add nothing,
    // so adding or removing a schedule also changes the text.
    QString signature = QStringLiteral("");
    for (const Record &checklistTemplate : m_store.templates()) {
        const Value &schedule = checklistTemplate.at(TemplateSchedule);
        if (schedule.isEmptyValue())
            continue;
        const Record fields = schedule.toRecord();
        signature += checklistTemplate.id() + QLatin1Char(' ') + fields.text(ScheduleNextDate)
            + (fields.boolean(SchedulePaused) ? QStringLiteral(" p\n") : QStringLiteral("\n"));
    }
    return signature;
}

void ChecklistsModule::storeChanged()
{
    updateCount();
    // Clearing makes the signature null, so the next time the store is ready a pass runs even if
    // the schedules are unchanged.
    if (!m_store.isReady()) {
        m_scheduleSignature.clear();
        return;
    }
    // A pass runs when the store has just become ready and whenever a
    // schedule's next date or pause changed (an edit, an import, a sync);
    // the pass's own advance changes the signature again, which the next
    // check finds nothing due for.
    const QString signature = scheduleSignature();
    // The isNull test forces the first pass after the store becomes ready, when the cleared
    // signature could otherwise equal an empty computed one.
    if (signature == m_scheduleSignature && !m_scheduleSignature.isNull())
        return;
    m_scheduleSignature = signature;
    runSchedules();
}

int ChecklistsModule::runSchedules()
{
    // Answers 0 without a pass while the store is not ready or already reports a pass running;
    // this keeps the store's own change signals during a pass from re-entering here.
    if (!m_store.isReady() || m_store.schedulePassRunning())
        return 0;
    try {
        const QList<Record> created = m_store.runSchedules(m_store.today());
        if (created.size() == 1) {
            m_toasts.success(QStringLiteral("Checklist “%1” is ready for today").arg(created.first().text(RunName)));
        } else if (created.size() > 1) {
            m_toasts.success(QStringLiteral("%1 scheduled checklists are ready").arg(created.size()));
        }
        // Taken after the pass, so the next dates the pass advanced do not count as a change when
        // storeChanged next compares.
        m_scheduleSignature = scheduleSignature();
        return int(created.size());
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not create your scheduled checklists."));
        return 0;
    }
}

void ChecklistsModule::flushEditors()
{
    m_editor->flush();
    m_runPage->flush();
}

void ChecklistsModule::updateCount()
{
    // Shows 0 while the store is not ready instead of asking it for open runs.
    m_modules.setCount(QStringLiteral("checklists"), m_store.isReady() ? m_store.openRunCount() : 0,
                       QStringLiteral("Checklists in progress"));
}

QList<shell::SearchKind::Result> ChecklistsModule::searchTemplates(const QString &query) const
{
    // Each hit becomes a result titled with the template name and subtitled "Template · " with the
    // item count text; the id is captured by value, so activating it navigates to the editor route
    // without holding the record.
    return m_templateIndex->find(query, [this](const Record &checklistTemplate) -> shell::SearchKind::Result {
        const QString id = checklistTemplate.id();
        return { checklistTemplate.text(TemplateName),
                 QStringLiteral("Template · ")
                     + ChecklistRules::count(ChecklistRules::itemCount(checklistTemplate), QStringLiteral("item")),
                 QString(), 0, [this, id] { m_router.navigate(QStringLiteral("/checklists/template/") + id); } };
    });
}

QList<shell::SearchKind::Result> ChecklistsModule::searchRuns(const QString &query) const
{
    const settings::Formats &formats = m_store.formats();
    // Finished runs rank a little lower, open ones a little higher.
    const auto openFirst = [](const Record &run) { return run.text(RunStatus) == QLatin1String("done") ? -0.5 : 0.2; };
    // Open runs read "In progress"; finished ones read "Finished", followed by the formatted
    // completion date only when a completion time is stored. openFirst gives -0.5 to "done" runs
    // and 0.2 to every other status.
    return m_runIndex->find(query, [this, &formats](const Record &run) -> shell::SearchKind::Result {
        QString subtitle = QStringLiteral("In progress");
        if (run.text(RunStatus) == QLatin1String("done")) {
            subtitle = QStringLiteral("Finished");
            if (!run.at(RunCompletedAt).isEmptyValue())
                subtitle += QLatin1Char(' ') + formats.date(formats.dateOfMoment(run.text(RunCompletedAt)));
        }
        const QString id = run.id();
        return { run.text(RunName), subtitle, QString(), 0,
                 [this, id] { m_router.navigate(QStringLiteral("/checklists/run/") + id); } };
    }, openFirst);
}

} // namespace quillor::checklists
