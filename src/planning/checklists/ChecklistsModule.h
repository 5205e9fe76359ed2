#pragma once

// The checklist module in the application shell: the three screens
// (/checklists, /checklists/template/:templateId, /checklists/run/:runId),
// the dialogs mounted once ("newTemplate" with an optional preset "name",
// "schedule", "deleteTemplate" and "deleteRun" with an "id"), the sidebar
// count of checklists in progress, the palette's template and run results
// and its "New checklist template" entry.
//
// It also runs the schedules, whatever page is open: when the store becomes
// ready, when today's date changes and when any template's schedule (next
// date, paused) changes, with the toast "Checklist “{name}” is ready for
// today" or "{n} scheduled checklists are ready".

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::checklists {

class ChecklistStore;
class ChecklistsPage;
class RunPage;
class TemplateEditor;

class ChecklistsModule : public QObject {
    Q_OBJECT

public:
    ChecklistsModule(ChecklistStore &store, Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules,
                     QObject *parent = nullptr);

    ChecklistsPage &page() const { return *m_page; }
    TemplateEditor &editor() const { return *m_editor; }
    RunPage &runPage() const { return *m_runPage; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Checklists (the page), ChecklistTemplateEditor,
    // ChecklistRun and ChecklistDialogs.
    void registerQmlSingletons();

    // One pass of the schedules on today; the number of runs it made.
    int runSchedules();
    // Writes the editors' pending changes (before a lock empties the store).
    void flushEditors();

    QList<shell::SearchKind::Result> searchTemplates(const QString &query) const;
    QList<shell::SearchKind::Result> searchRuns(const QString &query) const;

private:
    void storeChanged();
    void updateCount();
    QString scheduleSignature() const;

    ChecklistStore &m_store;
    shell::SearchIndex *m_templateIndex = nullptr;
    shell::SearchIndex *m_runIndex = nullptr;
    Toasts &m_toasts;
    shell::Router &m_router;
    shell::ModuleRegistry &m_modules;
    ChecklistsPage *m_page = nullptr;
    TemplateEditor *m_editor = nullptr;
    RunPage *m_runPage = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    QString m_scheduleSignature;
};

} // namespace quillor::checklists
