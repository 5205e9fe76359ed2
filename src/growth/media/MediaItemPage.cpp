/*
 * Backs one item's page. It keeps the shown item's id and notes, rebuilds its display maps from
 * the store on every store or format change, and routes edits to the store with toasts. Notes go
 * through an Autosave whose save callback reads m_id when it runs, so a pending save must be
 * flushed before m_id changes. refresh never touches m_notes and only open emits notesLoaded, so a
 * store refresh does not overwrite text being typed. Status changes and highlight removals offer
 * undo through closures that hold the id and the earlier record.
 */
#include "MediaItemPage.h"

#include "MediaRules.h"
#include "MediaStore.h"

#include "Autosave.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "Toasts.h"

namespace quillor::media {

using records::Record;
using records::Value;
namespace MF = growth::MediaField;
namespace HF = growth::HighlightField;
namespace RF = growth::ReadingGoalField;

MediaItemPage::MediaItemPage(MediaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    // The save writes the notes to whichever id is open at that moment. The second callback allows
    // a save only with an item open and the notes within the schema limit.
    m_autosave = new Autosave(
        toasts, [this] { m_store.saveNotes(m_id, m_notes); },
        [this] { return !m_id.isEmpty() && m_notes.size() <= growth::GrowthSchemas::MediaNotesLimit; }, this);
    connect(&m_store, &MediaStore::itemsChanged, this, &MediaItemPage::refresh);
    connect(&m_store, &MediaStore::stateChanged, this, &MediaItemPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &MediaItemPage::refresh);
}

QString MediaItemPage::state() const
{
    if (m_store.status() != QLatin1String("ready"))
        return QStringLiteral("loading");
    return m_item.isEmpty() ? QStringLiteral("missing") : QStringLiteral("ready");
}

void MediaItemPage::open(const QString &id)
{
    // Flushing before m_id is replaced keeps the pending notes of the previous item going to that
    // item. Reopening the same id skips the flush.
    if (id != m_id)
        m_autosave->flush();
    m_id = id;
    const Record item = m_store.findItem(id);
    m_notes = item.text(MF::Notes);
    // The loaded notes become the autosave's starting point.
    m_autosave->reset(m_notes.toUtf8());
    refresh();
    Q_EMIT notesLoaded();
}

void MediaItemPage::close()
{
    // Pending notes are written before the id is cleared. Afterwards refresh leaves the item map
    // empty, so state reads missing once the store is ready.
    m_autosave->flush();
    m_id.clear();
    m_notes.clear();
    m_autosave->reset(QByteArray());
    refresh();
}

void MediaItemPage::setNotes(const QString &notes)
{
    // With no item open, or no change, nothing is queued.
    if (m_id.isEmpty() || notes == m_notes)
        return;
    m_notes = notes;
    m_autosave->changed(m_notes.toUtf8());
}

bool MediaItemPage::flush()
{
    return m_autosave->flush();
}

void MediaItemPage::refresh()
{
    // An id the store no longer holds gives a null record, leaving both maps empty.
    const Record item = m_id.isEmpty() ? Record() : m_store.findItem(m_id);
    m_item.clear();
    m_highlights.clear();
    if (!item.isNull()) {
        const QString kind = item.text(MF::Kind);
        const QString status = item.text(MF::Status);
        const QString started = item.text(MF::StartedOn);
        const QString finished = item.text(MF::FinishedOn);
        QStringList dates;
        if (!started.isEmpty())
            dates.append(QStringLiteral("Started ") + m_formats.date(started));
        if (!finished.isEmpty()) {
            dates.append((status == QLatin1String("abandoned") ? QStringLiteral("Stopped ") : QStringLiteral("Finished "))
                         + m_formats.date(finished));
        }
        QString took;
        if (status == QLatin1String("done") && !started.isEmpty() && !finished.isEmpty()) {
            // Both ends count: finishing on the start day gives 0 + 1 = 1, "in 1 day"; finishing
            // two days later gives 3.
            const qint64 days = QDate::fromString(started, Qt::ISODate).daysTo(QDate::fromString(finished, Qt::ISODate)) + 1;
            took = days == 1 ? QStringLiteral("in 1 day") : QStringLiteral("in %1 days").arg(days);
        }
        QVariantList statusOptions;
        // The want option uses a fixed label; the others take the kind's status wording.
        for (const QString &value : growth::GrowthSchemas::mediaStatuses())
            statusOptions.append(QVariantMap { { "value", value },
                                               { "label", value == QLatin1String("want") ? QStringLiteral("Want")
                                                                                        : MediaRules::statusLabel(value, kind) } });
        QStringList tags;
        for (const Value &tag : item.list(MF::Tags))
            tags.append(tag.toString());
        m_item = {
            { "kind", kind },
            { "kindLabel", MediaRules::kindLabel(kind) },
            { "icon", MediaRules::kindIcon(kind) },
            { "color", MediaRules::kindColor(kind) },
            { "title", item.text(MF::Title) },
            { "creator", item.text(MF::Creator) },
            { "status", status },
            { "rating", item.at(MF::Rating).isEmptyValue() ? 0 : int(item.integer(MF::Rating)) },
            { "dateLine", dates.isEmpty() ? QStringLiteral("No dates yet") : dates.join(QStringLiteral(" · ")) },
            { "took", took },
            { "tags", tags },
            { "locationPlaceholder", MediaRules::locationPlaceholder(kind) },
            { "statusOptions", statusOptions },
        };
        for (const Value &value : item.list(MF::Highlights)) {
            const Record h = value.toRecord();
            m_highlights.append(QVariantMap { { "id", h.text(HF::Id) },
                                              { "text", h.text(HF::Text) },
                                              { "location", h.text(HF::Location) } });
        }
    }
    Q_EMIT changed();
}

bool MediaItemPage::setStatus(const QString &status)
{
    const Record before = m_store.findItem(m_id);
    // There is no write or toast for a missing item or for the status it already has.
    if (before.isNull() || before.text(MF::Status) == status)
        return false;
    try {
        // The id is copied so the undo still targets this item after another one is opened; before
        // is the whole record the undo puts back.
        const QString id = m_id;
        const Record after = m_store.setStatus(id, status, m_formats.todayDate());
        const QString kind = after.text(MF::Kind);
        QString message = QStringLiteral("Marked as ") + MediaRules::statusLabel(status, kind).toLower();
        const QString finished = after.text(MF::FinishedOn);
        // A finished book with a reading goal for its finish year replaces the message with a
        // count such as "Book 7 of 12 for" that year. The year is the first four characters of the
        // finish date, and the cheer is added only when the count equals the target.
        if (kind == QLatin1String("book") && status == QLatin1String("done") && !finished.isEmpty()) {
            const int year = finished.left(4).toInt();
            const Record goal = m_store.readingGoal(year);
            if (!goal.isNull()) {
                const int n = MediaRules::booksFinished(m_store.items(), year);
                const int target = int(goal.integer(RF::Target));
                message = QStringLiteral("Book %1 of %2 for %3").arg(n).arg(target).arg(year);
                if (n == target)
                    message += QStringLiteral(". Reading goal reached! 🎉");
            }
        }
        m_toasts.undoable(message, [this, id, before] { m_store.restoreStatus(id, before); });
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not change the status."));
        return false;
    }
}

bool MediaItemPage::setRating(int stars)
{
    const int current = m_item.value("rating").toInt();
    try {
        // Choosing the shown rating again sends 0, clearing it: with 3 stars shown, a tap on 3
        // stores 0 and a tap on 4 stores 4.
        m_store.setRating(m_id, stars == current ? 0 : stars);
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not save the rating."));
        return false;
    }
}

bool MediaItemPage::saveHighlight(const QString &highlightId, const QString &text, const QString &location)
{
    try {
        m_store.saveHighlight(m_id, highlightId, text, location);
        // An empty highlight id means a new highlight.
        m_toasts.success(highlightId.isEmpty() ? QStringLiteral("Highlight added") : QStringLiteral("Highlight saved"));
        return true;
    } catch (const Error &error) {
        // Validation errors show their own message; any other error shows a general one.
        m_toasts.error(error.kind() == Error::Kind::Validation ? error.message()
                                                                : QStringLiteral("Could not save the highlight."));
        return false;
    }
}

bool MediaItemPage::deleteHighlight(const QString &highlightId)
{
    try {
        const QString id = m_id;
        const Record removed = m_store.deleteHighlight(id, highlightId);
        // Nothing was removed: no toast and no undo.
        if (removed.isNull())
            return false;
        m_toasts.undoable(QStringLiteral("Highlight deleted"), [this, id, removed] { m_store.restoreHighlight(id, removed); },
                          QStringLiteral("Highlight restored"));
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not delete the highlight."));
        return false;
    }
}

} // namespace quillor::media
