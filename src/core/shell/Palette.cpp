/*
 * Serves the search and quick-create palette as a flat list model of heading, item and message
 * rows. Setting open or query calls rebuild, which gathers the record results of the registry's
 * search kinds, the Go to destinations, an optional no-results message, the create entries and,
 * with an empty query, the App group. It then swaps these rows into the model and moves the
 * current row to the first item. Each item row holds its own action closure: activate copies it
 * out, closes the palette and then runs it, turning thrown errors into toasts. Settings and
 * registry changes rebuild the rows only while the palette is open.
 */
#include "Palette.h"

#include "GoToCatalogue.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"
#include "SectionCatalogue.h"

#include "Error.h"
#include "SettingsStore.h"
#include "Toasts.h"

#include <QCollator>

#include <algorithm>

namespace quillor::shell {

Palette::Palette(Router &router, settings::SettingsStore &settings, ModuleRegistry &modules, Toasts &toasts,
                 std::function<void()> lock, QObject *parent)
    : QAbstractListModel(parent)
    , m_router(router)
    , m_settings(settings)
    , m_modules(modules)
    , m_toasts(toasts)
    , m_lock(std::move(lock))
{
    // Switching a module off while the palette is open hides its rows at once.
    connect(&m_settings, &settings::SettingsStore::changed, this, [this] {
        // While the palette is closed the rows are empty anyway, and opening it triggers a
        // rebuild, so skipping these rebuilds loses nothing.
        if (m_open)
            rebuild();
    });
    connect(&m_modules, &ModuleRegistry::paletteSourcesChanged, this, [this] {
        if (m_open)
            rebuild();
    });
}

Palette::~Palette() = default;

int Palette::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant Palette::data(const QModelIndex &index, int role) const
{
    // An out-of-range index or an unknown role yields an invalid QVariant. DisplayRole and
    // TextRole return the same text.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case KindRole:
        return row.kind;
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    case SubtitleRole:
        return row.subtitle;
    case IconRole:
        return row.icon;
    case GroupRole:
        return row.group;
    }
    return {};
}

QHash<int, QByteArray> Palette::roleNames() const
{
    // The kind is exposed to QML as "rowKind" and the icon as "iconName".
    return {{KindRole, "rowKind"}, {TextRole, "text"}, {SubtitleRole, "subtitle"}, {IconRole, "iconName"},
            {GroupRole, "group"}};
}

void Palette::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    // Closing clears the query first, so reopening starts empty. With m_open false, rebuild then
    // empties the list, and it runs before openChanged so the rows are ready when the signal
    // arrives.
    if (!open && !m_query.isEmpty()) {
        m_query.clear();
        Q_EMIT queryChanged();
    }
    rebuild();
    Q_EMIT openChanged();
}

void Palette::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    // Every distinct query rebuilds the whole list, which also moves the current row back to the
    // first item.
    rebuild();
}

void Palette::setCurrentRow(int row)
{
    // An index that points at a heading, a message or past the end is ignored.
    if (row >= 0 && (row >= int(m_rows.size()) || m_rows[size_t(row)].kind != QLatin1String("item")))
        return;
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged();
}

const QStringList &Palette::createOrder()
{
    // Ids not listed here rank after all listed ones, and the stable sort keeps them in registry
    // order.
    static const QStringList ids{
        QStringLiteral("task"),     QStringLiteral("note"),  QStringLiteral("goal"),
        QStringLiteral("recipe"),   QStringLiteral("shopping"), QStringLiteral("deadline"),
        QStringLiteral("media"),    QStringLiteral("checklist"),
    };
    return ids;
}

const QStringList &Palette::quickCreateOrder()
{
    static const QStringList ids{
        QStringLiteral("task"),        QStringLiteral("note"),         QStringLiteral("journal"),
        QStringLiteral("habit"),       QStringLiteral("goal"),         QStringLiteral("media"),
        QStringLiteral("deadline"),    QStringLiteral("checklist"),    QStringLiteral("bill"),
        QStringLiteral("fuel"),        QStringLiteral("application"),  QStringLiteral("education"),
        QStringLiteral("recipe"),      QStringLiteral("vaultItem"),    QStringLiteral("maintenance"),
        QStringLiteral("meterReading"), QStringLiteral("wish"),        QStringLiteral("trip"),
        QStringLiteral("vehicle"),     QStringLiteral("timer"),        QStringLiteral("invoice"),
    };
    return ids;
}

void Palette::rebuild()
{
    std::vector<Row> rows;
    if (m_open) {
        // The query is trimmed, so "  tea " searches for "tea" and labels use "tea". A query of
        // only spaces counts as empty and brings back quick create and the App group.
        const QString query = m_query.trimmed();
        addRecordResults(rows, query);
        // Taken before any Go to rows are added, while rows still holds nothing but record
        // results.
        const bool foundRecords = !rows.empty();

        std::vector<Row> destinations;
        for (const GoToCatalogue::Entry &entry : GoToCatalogue::visible(query, m_settings.settings())) {
            const QString path = entry.path;
            // The path is copied into the closure, so the action does not depend on the catalogue
            // entry outliving this loop.
            destinations.push_back({QStringLiteral("item"), entry.label, {}, entry.icon, {},
                                    [this, path] { m_router.navigate(path); }});
        }
        const bool foundDestinations = !destinations.empty();
        addGroup(rows, QStringLiteral("Go to"), std::move(destinations));

        // The message appears only when a non-empty query found neither records nor destinations,
        // and it sits directly above the create group.
        if (!query.isEmpty() && !foundRecords && !foundDestinations) {
            rows.push_back({QStringLiteral("message"),
                            QStringLiteral("No results for “%1”. Create it instead:").arg(query), {}, {}, {}, {}});
        }
        addCreateEntries(rows, query);

        if (query.isEmpty()) {
            addGroup(rows, QStringLiteral("App"),
                     {{QStringLiteral("item"), QStringLiteral("Lock Quillor"), {}, QStringLiteral("lock"), {},
                       [this] {
                           if (m_lock)
                               m_lock();
                       }}});
        }
    }

    // Rows go and come as a removal and an insertion rather than a reset: a
    // view still creating delegates for the old rows copes with those.
    if (!m_rows.empty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (!rows.empty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
    // After the swap, the current row is the first item, or -1 when there are no items.
    // currentRowChanged is emitted only if that differs from before.
    const int first = nextItem(-1, 1);
    if (first != m_current) {
        m_current = first;
        Q_EMIT currentRowChanged();
    }
}

void Palette::addGroup(std::vector<Row> &rows, const QString &heading, std::vector<Row> items)
{
    // An empty group adds nothing, not even its heading. The heading row carries its own heading
    // as its group too.
    if (items.empty())
        return;
    rows.push_back({QStringLiteral("heading"), heading, {}, {}, heading, {}});
    for (Row &item : items) {
        item.group = heading;
        rows.push_back(std::move(item));
    }
}

void Palette::addRecordResults(std::vector<Row> &rows, const QString &query)
{
    // A query that yields no search tokens skips every search kind.
    if (SearchText::tokens(query).isEmpty())
        return;
    struct Group
    {
        const SearchKind *kind;
        QList<SearchKind::Result> results;
    };
    std::vector<Group> groups;
    QCollator collator;
    for (const SearchKind &kind : m_modules.searchKinds()) {
        if (!kind.search || !SectionCatalogue::isEnabled(kind.flag, m_settings.settings()))
            continue;
        QList<SearchKind::Result> results;
        for (SearchKind::Result &result : kind.search(query)) {
            // Results with a score of zero or below are dropped.
            if (result.score > 0)
                results.append(std::move(result));
        }
        if (results.isEmpty())
            continue;
        // Orders results by score, highest first, breaking ties by locale-aware title order. Only
        // the top ResultsPerKind (5) are then kept.
        std::stable_sort(results.begin(), results.end(), [&](const auto &a, const auto &b) {
            if (a.score != b.score)
                return a.score > b.score;
            return collator.compare(a.title, b.title) < 0;
        });
        results.resize(std::min<qsizetype>(results.size(), ResultsPerKind));
        groups.push_back({&kind, std::move(results)});
    }
    // Groups are ordered by their best result's score. Every group has at least one result here,
    // because empty ones were skipped. The stable sort keeps registry order between equal scores.
    std::stable_sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        return a.results.constFirst().score > b.results.constFirst().score;
    });
    for (Group &group : groups) {
        std::vector<Row> items;
        for (SearchKind::Result &result : group.results) {
            // A result without its own icon takes its kind's icon.
            items.push_back({QStringLiteral("item"), result.title, result.subtitle,
                             result.icon.isEmpty() ? group.kind->icon : result.icon, {}, std::move(result.open)});
        }
        addGroup(rows, group.kind->heading, std::move(items));
    }
}

void Palette::addCreateEntries(std::vector<Row> &rows, const QString &query)
{
    // An empty query uses quickCreateOrder and each entry's quickLabel; otherwise it uses
    // createOrder and queryLabel. An entry is left out if its label for that mode is empty, it has
    // no run, its flag is switched off, or its available callback returns false.
    const QStringList &order = query.isEmpty() ? quickCreateOrder() : createOrder();
    std::vector<const CreateEntry *> entries;
    for (const CreateEntry &entry : m_modules.createEntries()) {
        const QString &label = query.isEmpty() ? entry.quickLabel : entry.queryLabel;
        if (label.isEmpty() || !entry.run || !SectionCatalogue::isEnabled(entry.flag, m_settings.settings()))
            continue;
        if (entry.available && !entry.available())
            continue;
        entries.push_back(&entry);
    }
    const auto rank = [&order](const CreateEntry *entry) {
        const qsizetype at = order.indexOf(entry->id);
        // Unknown ids rank as order.size(), after every listed one. With createOrder, "task" ranks
        // 0 and "bill" ranks 8.
        return at < 0 ? order.size() : at;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const CreateEntry *a, const CreateEntry *b) { return rank(a) < rank(b); });

    std::vector<Row> items;
    for (const CreateEntry *entry : entries) {
        QString label = query.isEmpty() ? entry->quickLabel : entry->queryLabel;
        // Each "{q}" is replaced by the query, so a label "New task {q}" with the query "milk"
        // becomes "New task milk".
        label.replace(QLatin1String("{q}"), query);
        const auto run = entry->run;
        // run and query are captured by value, so the closure still works after the rows have been
        // rebuilt.
        items.push_back({QStringLiteral("item"), label, {}, entry->icon, {}, [run, query] { run(query); }});
    }
    addGroup(rows, query.isEmpty() ? QStringLiteral("Quick create") : QStringLiteral("Create"), std::move(items));
}

int Palette::nextItem(int from, int step) const
{
    // Scans from the row after `from` in the direction of `step` and returns the first item row,
    // or -1. Called with -1 and 1, it finds the first item.
    for (int row = from + step; row >= 0 && row < int(m_rows.size()); row += step) {
        if (m_rows[size_t(row)].kind == QLatin1String("item"))
            return row;
    }
    return -1;
}

void Palette::moveCurrent(int delta)
{
    // Nothing moves when no row is current.
    if (delta == 0 || m_current < 0)
        return;
    int row = m_current;
    for (int step = 0; step < std::abs(delta); ++step) {
        // Each step skips headings and messages. Moving stops at the last reachable item, so a
        // delta of 3 with only one item below moves just one row.
        const int next = nextItem(row, delta > 0 ? 1 : -1);
        if (next < 0)
            break;
        row = next;
    }
    setCurrentRow(row);
}

void Palette::activate(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].kind != QLatin1String("item"))
        return;
    // Closing rebuilds the rows, so the action is taken out first.
    const std::function<void()> run = m_rows[size_t(row)].run;
    close();
    // The palette is already closed at this point, even if the row had no action.
    if (!run)
        return;
    // An Error is shown as its own toast and any other std::exception as the generic failure.
    // Other thrown types are not caught here.
    try {
        run();
    } catch (const Error &failure) {
        m_toasts.error(failure);
    } catch (const std::exception &) {
        m_toasts.error(Toasts::genericFailure());
    }
}

bool Palette::isToggleShortcut(int key, int modifiers)
{
    const Qt::KeyboardModifiers held(modifiers);
    // Either Control or Meta together with K counts, and Shift or Alt rules it out, so
    // Ctrl+Shift+K returns false.
    return key == Qt::Key_K && (held & (Qt::ControlModifier | Qt::MetaModifier))
        && !(held & (Qt::ShiftModifier | Qt::AltModifier));
}

} // namespace quillor::shell
