/*
 * Deadline store: a CombinedStore holding one collection at index 0, kept open first, then by
 * date, then by title. Each mutation reads the stored record as a full field map, applies its
 * change and writes with createIn or updateIn. Updates first call requireKey. Most writes pass
 * through DeadlineRules::normalise. markDone deliberately skips normalise so that the repeat
 * anchor survives, and it returns the record before and after so the page can undo through
 * restoreVersion.
 */
#include "DeadlineStore.h"

#include "DeadlineRules.h"
#include "Error.h"
#include "PlanningSchemas.h"

#include <QCollator>

namespace quillor::deadlines {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;

namespace DF = planning::DeadlineField;

namespace {

// The collection's sort order. Open comes before done, then by due day, then by collated title.
bool deadlineBefore(const Record &a, const Record &b)
{
    if (a.boolean(DF::Done) != b.boolean(DF::Done))
        return !a.boolean(DF::Done);
    if (a.at(DF::Date).dateDays() != b.at(DF::Date).dateDays())
        return a.at(DF::Date).dateDays() < b.at(DF::Date).dateDays();
    static const QCollator collator;
    return collator.compare(a.text(DF::Title), b.text(DF::Title)) < 0;
}

} // namespace

// Registers the single "deadlines" collection with its schema and order. It is collection 0 in
// every call below.
DeadlineStore::DeadlineStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock,
                    { CollectionKind(QStringLiteral("deadlines"), planning::PlanningSchemas::deadline(), deadlineBefore,
                                     QStringLiteral("deadline")) },
                    parent)
{
    planning::PlanningSchemas::registerKinds();
    setLoadFailureText(QStringLiteral("Could not load deadlines."));
}

Record DeadlineStore::create(const QVariantMap &fields)
{
    // id, history and done are removed so a new deadline always starts open with an empty history,
    // whatever the caller passed.
    QVariantMap values = fields;
    values.remove(QStringLiteral("id"));
    values.remove(QStringLiteral("history"));
    values.remove(QStringLiteral("done"));
    // The default reminders of 14 and 1 days apply only when the key is absent; an explicit empty
    // list stays empty.
    if (!values.contains(QStringLiteral("reminderDays")))
        values.insert(QStringLiteral("reminderDays"), QVariantList { 14, 1 });
    DeadlineRules::normalise(values);
    return createIn(0, values);
}

Record DeadlineStore::update(const QString &id, const QVariantMap &changes)
{
    requireKey();
    const Record current = require(0, id);
    QVariantMap values = current.toVariantMap();
    // Changes override stored fields key by key, so a partial map leaves the other fields as
    // stored.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    // Dates are compared as stored text. Moving a done deadline to another day reopens it, while
    // re-saving the same date keeps its done flag.
    if (values.value(QStringLiteral("date")).toString() != current.text(DF::Date))
        values.insert(QStringLiteral("done"), false);
    DeadlineRules::normalise(values);
    return updateIn(0, id, values);
}

DeadlineStore::Marked DeadlineStore::markDone(const QString &id)
{
    requireKey();
    const Record before = require(0, id);
    // A done deadline cannot be marked again, so at most one done entry is logged per completion.
    if (before.boolean(DF::Done))
        throw Error::validation(QStringLiteral("This deadline is already done."));
    QVariantMap values = before.toVariantMap();
    QVariantList history = values.value(QStringLiteral("history")).toList();
    // Each history entry records the due date that was completed and the moment it was done.
    history.append(QVariantMap { { QStringLiteral("dueDate"), before.text(DF::Date) },
                                 { QStringLiteral("doneAt"), clock().nowIso() } });
    values.insert(QStringLiteral("history"), history);
    // nextDate uses the stored anchorDay. A one-off deadline, or any unit nextDate does not step,
    // gets no next date, so the deadline keeps its date and becomes done.
    if (const auto next = DeadlineRules::nextDate(before, before.at(DF::Date).toDate()))
        values.insert(QStringLiteral("date"), next->toString(Qt::ISODate));
    else
        values.insert(QStringLiteral("done"), true);
    // The step keeps the anchor: a monthly deadline on the 31st moved to
    // 28 February goes back to the 31st in March. Only an edit takes the
    // anchor from the date again.
    const Record after = updateIn(0, id, values);
    // before is the untouched stored record, which the page hands back to restoreVersion to undo.
    return { before, after };
}

Record DeadlineStore::reopen(const QString &id)
{
    requireKey();
    const Record current = require(0, id);
    QVariantMap values = current.toVariantMap();
    QVariantList kept;
    // Only entries for the current date are removed. A done one-off deadline loses its completion
    // entry. A repeating one that already moved on keeps the entry for its earlier date, because
    // the current date is the next one.
    for (const QVariant &entry : values.value(QStringLiteral("history")).toList()) {
        if (entry.toMap().value(QStringLiteral("dueDate")).toString() != current.text(DF::Date))
            kept.append(entry);
    }
    values.insert(QStringLiteral("history"), kept);
    values.insert(QStringLiteral("done"), false);
    return updateIn(0, id, values);
}

void DeadlineStore::restoreVersion(const Record &deadline)
{
    // Writes the whole saved record back through importData, so date, done and history return
    // together.
    importData(0, { deadline });
}

Record DeadlineStore::link(const QString &id, const QString &field, const QString &linked)
{
    requireKey();
    const Record current = require(0, id);
    QVariantMap values = current.toVariantMap();
    QVariantList ids = values.value(field).toList();
    // An id already present is not added twice; normalise also drops empty and repeated ids.
    if (!ids.contains(linked))
        ids.append(linked);
    values.insert(field, ids);
    DeadlineRules::normalise(values);
    return updateIn(0, id, values);
}

Record DeadlineStore::linkNote(const QString &id, const QString &noteId)
{
    return link(id, QStringLiteral("noteIds"), noteId);
}

Record DeadlineStore::linkTask(const QString &id, const QString &taskId)
{
    return link(id, QStringLiteral("taskIds"), taskId);
}

ChangeSet DeadlineStore::remove(const QStringList &ids)
{
    // The returned ChangeSet is what the page passes to restore for undo.
    return deleteIn(0, ids);
}

int DeadlineStore::openCount() const
{
    int open = 0;
    for (const Record &deadline : deadlines())
        open += deadline.boolean(DF::Done) ? 0 : 1;
    return open;
}

} // namespace quillor::deadlines
