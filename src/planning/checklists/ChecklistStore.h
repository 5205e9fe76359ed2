#pragma once

// Checklist templates (kind 0, store `checklistTemplates`, sorted by `order`
// then `createdAt`) and runs (kind 1, store `checklistRuns`, newest start
// first), in memory while unlocked. Every operation follows the edit pattern:
// strict validation, memory first, one transaction, memory restored when the
// write fails, the locked error without a key, "That checklist template no
// longer exists." / "That checklist no longer exists." for ids it does not
// hold.

#include "CombinedStore.h"

#include "RecurrenceRule.h"

#include <QDate>
#include <QHash>

#include <optional>

namespace quillor::settings {
class Formats;
}

namespace quillor::checklists {

class ChecklistStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Templates = 0, Runs = 1 };

    ChecklistStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                   QObject *parent = nullptr);

    const QList<records::Record> &templates() const { return items(Templates); }
    const QList<records::Record> &runs() const { return items(Runs); }
    records::Record findTemplate(const QString &id) const { return find(Templates, id); }
    records::Record findRun(const QString &id) const { return find(Runs, id); }

    // --- templates -------------------------------------------------------------
    // Name trimmed; one untitled empty section unless `sections` are given
    // ([{id?, title, items: [{id?, text}]}], missing ids are made); the
    // colour defaults to the one offered; order 1 + the largest.
    records::Record createTemplate(const QString &name, const QString &color = {},
                                   const QVariantList &sections = {}, const QVariantMap &schedule = {});
    // Changes by field name: name, description, color, sections, schedule
    // (a map, or null to turn it off).
    records::Record updateTemplate(const QString &id, const QVariantMap &changes);
    // A copy named by copyName(), same description, colour, sections and
    // items with new ids, no schedule, placed last.
    records::Record duplicateTemplate(const QString &id);
    records::Record deleteTemplate(const QString &id);
    void restoreTemplate(const records::Record &checklistTemplate);
    // The schedule started afresh on `start` (occurrence 1, not paused).
    records::Record setSchedule(const QString &id, const RecurrenceRule &rule, const QDate &start);
    records::Record setSchedulePaused(const QString &id, bool paused);
    QList<records::Record> reorderTemplates(const QStringList &ids);

    // --- runs ------------------------------------------------------------------
    records::Record startRun(const QString &templateId);
    records::Record tick(const QString &runId, const QString &itemId, bool done);
    // Every item whose state differs gets `done` and `doneAt`; returns the run
    // as it was (for undo through restoreTicks).
    records::Record tickAll(const QString &runId, bool done);
    // Puts each item's tick back as `previous` (the same run earlier) had it.
    records::Record restoreTicks(const QString &runId, const records::Record &previous);
    records::Record finish(const QString &runId);
    records::Record reopen(const QString &runId);
    // Written only when the text differs; answers whether it wrote.
    bool saveNote(const QString &runId, const QString &note);
    records::Record deleteRun(const QString &id);
    void restoreRun(const records::Record &run);

    // The scheduled runs due on `today`: one pass at a time (a pass asked
    // for while one runs does nothing), nothing before the store is ready.
    // For each template with a schedule the due run is added unless a run
    // for that template and date exists, and the schedule advances either
    // way; new runs and advanced templates are written in one transaction.
    // Returns the runs it created.
    QList<records::Record> runSchedules(const QDate &today);
    bool schedulePassRunning() const { return m_passRunning; }

    void importTemplates(const QList<records::Record> &templates) { importData(Templates, templates); }
    void importRuns(const QList<records::Record> &runs) { importData(Runs, runs); }
    using CombinedStore::clearAll;

    QDate today() const;
    int weekStartsOn() const;
    const settings::Formats &formats() const { return m_formats; }

    int openRunCount() const;

private:
    records::Record updateRun(const QString &runId, const std::function<void(records::Record &)> &change);

    const settings::Formats &m_formats;
    bool m_passRunning = false;
};

} // namespace quillor::checklists
