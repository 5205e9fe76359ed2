/*
 * Exposes the store's time entries as a flat list model grouped by week, with per-week minute
 * totals. build() pairs each entry with the Julian day of its week start and a running flag, then
 * sorts by week, newest first. refresh() compares the new rows with the current ones by entry id,
 * emits a single insert or remove where it can and resets otherwise, and always recounts totals.
 * refreshLive() touches only running entries, so a ticking timer updates their minutes and the
 * totals without rebuilding.
 */
#include "TimeList.h"

#include "BooksStore.h"
#include "Formats.h"

#include <algorithm>

namespace quillor::business {

using records::Record;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Steps back to the configured week start, with weekdays numbered 0 for Sunday to 6. A Wednesday
// (3) with weeks starting Monday (1) goes back (3 - 1 + 7) % 7 = 2 days; a Sunday goes back 6. The
// +7 keeps the modulo operand non-negative.
qint64 weekStartDay(const QDate &day, int weekStartsOn)
{
    const int weekday = day.dayOfWeek() % 7; // Sunday 0
    return day.toJulianDay() - (weekday - weekStartsOn + 7) % 7;
}

} // namespace

TimeList::TimeList(const BooksStore &store, std::function<QString(const QString &)> clientLabel, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_clientLabel(std::move(clientLabel))
{
}

// Rows exist only at the root; no index has children.
int TimeList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> TimeList::roleNames() const
{
    return { { IdRole, "entryId" },     { TitleRole, "title" },       { DetailRole, "detail" },
             { MinutesRole, "minutes" }, { RunningRole, "running" }, { InvoicedRole, "invoiced" },
             { WeekRole, "week" } };
}

QVariant TimeList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const Record &entry = row.entry;
    switch (role) {
    case IdRole:
        return entry.id();
    // The title falls back from description to project to a fixed word.
    case TitleRole: {
        QString title = entry.text(TimeEntryField::Description);
        if (title.isEmpty())
            title = entry.text(TimeEntryField::Project);
        return title.isEmpty() ? s("Work") : title;
    }
    case DetailRole: {
        QStringList detail { m_store.formats().date(entry.at(TimeEntryField::Date).toDate().toString(Qt::ISODate)),
                             m_clientLabel(entry.text(TimeEntryField::ClientId)) };
        if (!entry.text(TimeEntryField::Project).isEmpty())
            detail.append(entry.text(TimeEntryField::Project));
        if (!entry.boolean(TimeEntryField::Billable))
            detail.append(s("Not billable"));
        if (!entry.text(TimeEntryField::InvoiceId).isEmpty())
            detail.append(s("Invoiced"));
        if (row.running)
            detail.append(s("Running"));
        return detail.join(s(" · "));
    }
    // Computed against the store's current time, so a running entry's value grows between
    // refreshLive() calls.
    case MinutesRole:
        return BooksRules::hoursMinutes(BooksRules::effectiveMinutes(entry, m_store.nowMs()));
    case RunningRole:
        return row.running;
    case InvoicedRole:
        return !entry.text(TimeEntryField::InvoiceId).isEmpty();
    // The week start as an ISO date, the same string weekHeading and weekTotal take.
    case WeekRole:
        return QDate::fromJulianDay(row.week).toString(Qt::ISODate);
    default:
        return {};
    }
}

QString TimeList::weekHeading(const QString &week) const
{
    return s("Week of ") + m_store.formats().date(week);
}

QString TimeList::weekTotal(const QString &week) const
{
    // A week with no entries, or a string that does not parse, gives 0 minutes.
    return BooksRules::hoursMinutes(m_totals.value(QDate::fromString(week, Qt::ISODate).toJulianDay())) + s(" h");
}

QList<TimeList::Row> TimeList::build() const
{
    const int weekStartsOn = m_store.formats().weekStartsOn();
    const QList<Record> &entries = m_store.timeEntries();
    QList<Row> rows;
    rows.reserve(entries.size());
    for (const Record &entry : entries) {
        // An entry counts as running while its StartedAt holds a value.
        rows.append({ entry, weekStartDay(entry.at(TimeEntryField::Date).toDate(), weekStartsOn),
                      !entry.at(TimeEntryField::StartedAt).isEmptyValue() });
    }
    // The store holds them newest date first, so this mostly finds the
    // weeks already in order; stable, so a week keeps the store order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.week > b.week; });
    return rows;
}

void TimeList::countTotals()
{
    const qint64 now = m_store.nowMs();
    m_totals.clear();
    for (const Row &row : std::as_const(m_rows))
        m_totals[row.week] += BooksRules::effectiveMinutes(row.entry, now);
    // The revision counter is bumped with every recount, together with totalsChanged.
    ++m_totalsRevision;
    Q_EMIT totalsChanged();
}

void TimeList::refresh()
{
    QList<Row> rows = build();
    const qsizetype before = m_rows.size();
    const qsizetype after = rows.size();
    // The first position where the two lists part, and the last (counted
    // from the end), to see whether one row came or went.
    qsizetype head = 0;
    // Ids [a, b, c] becoming [a, x, b, c] give head 1 and tail 2. Then head + tail = 3 = before,
    // so x is inserted at row 1.
    while (head < before && head < after && m_rows.at(head).entry.id() == rows.at(head).entry.id())
        ++head;
    qsizetype tail = 0;
    while (tail < before - head && tail < after - head
           && m_rows.at(before - 1 - tail).entry.id() == rows.at(after - 1 - tail).entry.id())
        ++tail;

    // Same ids in the same order means only contents may differ, so every row is reported changed.
    if (before == after && head == before) {
        m_rows = std::move(rows);
        if (after > 0)
            Q_EMIT dataChanged(index(0), index(int(after - 1)));
    } else if (after == before + 1 && head + tail == before) {
        beginInsertRows({}, int(head), int(head));
        m_rows = std::move(rows);
        endInsertRows();
        // After an insert, or after the remove below, all remaining rows are also reported
        // changed, because their fields may have changed too.
        if (after > 1)
            Q_EMIT dataChanged(index(0), index(int(after - 1)));
    } else if (after == before - 1 && head + tail == after) {
        beginRemoveRows({}, int(head), int(head));
        m_rows = std::move(rows);
        endRemoveRows();
        if (after > 0)
            Q_EMIT dataChanged(index(0), index(int(after - 1)));
    } else {
        // Any other change, such as reordering or several rows coming or going, resets the model.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    countTotals();
    if (before != after)
        Q_EMIT countChanged();
}

void TimeList::refreshLive()
{
    bool any = false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).running) {
            any = true;
            // Only the minutes of a running row change with time. Totals are recounted only when
            // at least one row is running.
            Q_EMIT dataChanged(index(int(i)), index(int(i)), { MinutesRole });
        }
    }
    if (any)
        countTotals();
}

} // namespace quillor::business
