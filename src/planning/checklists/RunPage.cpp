/*
 * Backs the checklist run page. It keeps the id of the open run and, whenever the store's items or
 * state or the date formats change, rebuilds a cached copy of that run plus a list of section
 * maps, then announces them to QML through changed. The note is handled apart from the run:
 * m_noteRunId names the stored run the note belongs to, and edits go to an Autosave that writes
 * the trimmed note into that run. open, close and finish flush a pending note before the run they
 * act on changes. Tick, tick-all, finish and reopen forward to the store and report failures
 * through toasts; tick-all and finish also offer undo.
 */
#include "RunPage.h"

#include "Autosave.h"
#include "ChecklistRules.h"
#include "ChecklistSchemas.h"
#include "ChecklistStore.h"
#include "ChecklistsPage.h"
#include "Error.h"
#include "Formats.h"
#include "Toasts.h"

namespace quillor::checklists {

using records::Record;
using records::Value;

// The save callback writes into m_noteRunId, not m_id, so nothing is saved for an id that had no
// stored run when opened. The second callback holds saving back while the note is longer than
// NoteLimit characters.
RunPage::RunPage(ChecklistStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_autosave(new Autosave(
          toasts,
          [this] {
              if (!m_noteRunId.isEmpty())
                  m_store.saveNote(m_noteRunId, m_note.trimmed());
          },
          [this] { return m_note.size() <= ChecklistSchemas::NoteLimit; }, this))
{
    connect(m_autosave, &Autosave::statusChanged, this, &RunPage::noteStatusChanged);
    // Any store or format change rebuilds m_run and m_sections, so counts, status and relative
    // days in the header stay current.
    connect(&m_store, &ChecklistStore::itemsChanged, this, &RunPage::refresh);
    connect(&m_store, &ChecklistStore::stateChanged, this, &RunPage::refresh);
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &RunPage::refresh);
    connect(&m_store.formats(), &settings::Formats::changed, this, &RunPage::refresh);
}

RunPage::~RunPage() = default;

bool RunPage::open(const QString &id)
{
    // A new run, or the same one once the store has loaded it.
    if (id != m_id || m_noteRunId != id) {
        // Only switching to a different run saves the previous note; a same-id reload has nothing
        // pending for another run.
        if (id != m_id)
            flush();
        m_id = id;
        const Record run = m_store.findRun(id);
        m_noteRunId = run.isNull() ? QString() : id;
        m_note = run.text(RunNote);
        // The autosave restarts from the note just read, and opened makes QML re-read the note
        // property.
        m_autosave->reset(m_note.toUtf8());
        Q_EMIT opened();
    }
    refresh();
    // True only when the store has a run with this id after the refresh.
    return found();
}

void RunPage::close()
{
    // Saving comes first so a pending note reaches its run before the ids that address it are
    // cleared.
    flush();
    m_id.clear();
    m_noteRunId.clear();
    m_note.clear();
    m_autosave->reset({});
    Q_EMIT opened();
    refresh();
}

void RunPage::release(const QString &id)
{
    if (id == m_id)
        close();
}

bool RunPage::flush()
{
    // A run deleted meanwhile has nothing left to save into.
    if (m_noteRunId.isEmpty() || m_store.findRun(m_noteRunId).isNull())
        return true;
    return m_autosave->flush();
}

void RunPage::refresh()
{
    // An empty id or a deleted run leaves m_run as a null record.
    m_run = m_id.isEmpty() ? Record() : m_store.findRun(m_id);
    m_sections.clear();
    for (const Value &sectionValue : m_run.list(RunSections)) {
        const Record section = sectionValue.toRecord();
        QVariantList items;
        int done = 0;
        for (const Value &itemValue : section.list(SectionItems)) {
            const Record item = itemValue.toRecord();
            done += item.boolean(ItemDone) ? 1 : 0;
            items.append(QVariantMap { { QStringLiteral("itemId"), item.text(ItemId) },
                                       { QStringLiteral("text"), item.text(ItemText) },
                                       { QStringLiteral("done"), item.boolean(ItemDone) } });
        }
        m_sections.append(QVariantMap {
            { QStringLiteral("sectionId"), section.text(SectionId) },
            { QStringLiteral("title"), section.text(SectionTitle) },
            { QStringLiteral("countText"), QStringLiteral("%1/%2").arg(done).arg(items.size()) },
            { QStringLiteral("items"), items },
        });
    }
    Q_EMIT changed();
}

QString RunPage::name() const
{
    return m_run.text(RunName);
}

QString RunPage::runColor() const
{
    return m_run.text(RunColor);
}

bool RunPage::finished() const
{
    return m_run.text(RunStatus) == QLatin1String("done");
}

int RunPage::percent() const
{
    return ChecklistRules::progress(m_run).percent();
}

int RunPage::doneCount() const
{
    return ChecklistRules::progress(m_run).done;
}

int RunPage::total() const
{
    return ChecklistRules::progress(m_run).total;
}

bool RunPage::templateExists() const
{
    return !templateId().isEmpty();
}

QString RunPage::templateId() const
{
    const QString id = m_run.text(RunTemplateId);
    return !id.isEmpty() && !m_store.findTemplate(id).isNull() ? id : QString();
}

QString RunPage::headerText() const
{
    if (m_run.isNull())
        return {};
    const settings::Formats &formats = m_store.formats();
    // Splits an ISO moment into its day, worded relative to today for use mid-sentence, and its
    // time.
    const auto moment = [&](const Value &value) {
        const QString iso = value.toString();
        return midSentence(formats.relativeDay(formats.dateOfMoment(iso))) + QStringLiteral(" at ")
            + formats.time(formats.timeOfMoment(iso));
    };
    QString text;
    // The parts are "Scheduled for …" only when a scheduled date is set, then always "Started …",
    // then the finish part only for a done run with a completion moment.
    if (!m_run.at(RunScheduledFor).isEmptyValue())
        text = QStringLiteral("Scheduled for %1 · ").arg(formats.date(m_run.text(RunScheduledFor)));
    text += QStringLiteral("Started ") + moment(m_run.at(RunStartedAt));
    if (finished() && !m_run.at(RunCompletedAt).isEmptyValue()) {
        text += QStringLiteral(" · finished ") + moment(m_run.at(RunCompletedAt)) + QStringLiteral(" (took ")
            + ChecklistRules::duration(m_run.at(RunStartedAt).timestampMs(), m_run.at(RunCompletedAt).timestampMs())
            + QStringLiteral(")");
    }
    return text;
}

QString RunPage::noteStatusText() const
{
    return m_autosave->statusText();
}

void RunPage::tick(const QString &itemId, bool done)
{
    try {
        m_store.tick(m_id, itemId, done);
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not save that tick."));
    }
}

void RunPage::tickAll(bool done)
{
    // The id is copied so undo restores ticks on the run that was changed, even after the page has
    // moved to another run.
    const QString id = m_id;
    try {
        const Record previous = m_store.tickAll(id, done);
        m_toasts.undoable(done ? QStringLiteral("Everything ticked off") : QStringLiteral("All items unticked"),
                          [this, id, previous] { m_store.restoreTicks(id, previous); },
                          QStringLiteral("Ticks restored"));
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not update the checklist."));
    }
}

bool RunPage::finish()
{
    const QString id = m_id;
    try {
        // The note is saved before the store finishes the run.
        flush();
        const Record run = m_store.finish(id);
        const Progress progress = ChecklistRules::progress(run);
        // Items left unticked, e.g. 5 items with 3 done gives 2 and the "finished with 2 open"
        // message.
        const int open = progress.total - progress.done;
        const QString name = run.text(RunName);
        const QString message = open == 0
            ? QStringLiteral("🎉 “%1” done!").arg(name)
            : QStringLiteral("“%1” finished with %2 open").arg(name, ChecklistRules::count(open, QStringLiteral("item")));
        m_toasts.undoable(message, [this, id] { m_store.reopen(id); }, QStringLiteral("Checklist reopened"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not finish the checklist."));
        return false;
    }
}

void RunPage::reopen()
{
    try {
        m_store.reopen(m_id);
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not reopen the checklist."));
    }
}

void RunPage::setNote(const QString &note)
{
    // Ignores unchanged text, and any edit while no stored run owns the note, so the autosave only
    // hears of real changes.
    if (note == m_note || m_noteRunId.isEmpty())
        return;
    m_note = note;
    m_autosave->changed(m_note.toUtf8());
}

} // namespace quillor::checklists
