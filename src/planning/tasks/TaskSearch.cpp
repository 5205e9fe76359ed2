/*
 * Builds each task's search text from its title, notes, list name, tags marked with "#" and
 * subtask titles, joined by line breaks, then folds it with TextFolding and tests the query terms
 * against it. Folded texts are kept in two caches. An id-keyed cache serves foldedText and
 * matches. A vector in task order serves filter, which on its first run is seeded from the texts
 * made by prepare(). An entry is reused only while it holds the very same shared record and was
 * built with the same list name; otherwise the text is folded again and the fold count rises.
 */
#include "TaskSearch.h"

#include "TaskSchemas.h"
#include "TextFolding.h"

namespace quillor::tasks {

using records::Record;
using records::Value;

QString TaskSearch::searchText(const Record &task, const QString &listName)
{
    // The title always comes first, with no separator before it. Empty parts are skipped, so the
    // text never has blank lines.
    QString text = task.text(Title);
    const auto add = [&text](QStringView part, QStringView prefix = {}) {
        if (part.isEmpty())
            return;
        text.append(u'\n');
        text.append(prefix);
        text.append(part);
    };
    add(task.at(Notes).textView());
    add(listName);
    // The size is checked first, so an empty or absent list is skipped before list() is read.
    if (task.at(Tags).listSize() > 0) {
        for (const Value &tag : task.list(Tags))
            add(tag.textView(), u"#");
    }
    if (task.at(Subtasks).listSize() > 0) {
        for (const Value &subtask : task.list(Subtasks))
            add(subtask.toRecord().at(SubtaskTitle).textView());
    }
    return text;
}

TaskSearch::Entry TaskSearch::makeEntry(const Record &task, const QString &listName)
{
    // Static and uncounted, so the texts folded by prepare() never add to foldCount.
    return { task, listName, TextFolding::fold(searchText(task, listName)) };
}

std::shared_ptr<const TaskSearch::Prepared> TaskSearch::prepare(
    const QList<Record> &tasks, const QHash<QString, QString> &listNames)
{
    auto prepared = std::make_shared<Prepared>();
    prepared->entries.reserve(size_t(tasks.size()));
    for (const Record &task : tasks) {
        const Value &listId = task.at(ListId);
        // A task with no list, or with a list id missing from the map, gets an empty list name,
        // which searchText leaves out.
        const QString listName = listId.isEmptyValue() ? QString() : listNames.value(listId.toString());
        prepared->entries.push_back(makeEntry(task, listName));
    }
    // Kept so that filter() can compare it with the names of its first call and reuse the entries
    // without rebuilding names.
    prepared->listNames = listNames;
    return prepared;
}

TaskSearch::Entry TaskSearch::foldEntry(const Record &task, const QString &listName)
{
    // Counts only the folds this object does itself.
    ++m_folds;
    return makeEntry(task, listName);
}

void TaskSearch::clear()
{
    m_cache.clear();
    m_ordered.clear();
    m_orderedListNames.clear();
    m_prepared.reset();
}

const QString &TaskSearch::foldedText(const Record &task, const QString &listName)
{
    const QString id = task.text(Id);
    auto it = m_cache.find(id);
    // A hit needs the same shared record and the same list name. An edited task is a new record,
    // so its old text is never returned.
    if (it != m_cache.end() && it->task.isSharedWith(task) && it->listName == listName)
        return it->folded;
    // The stale entry for the same id is overwritten in place rather than added a second time.
    if (it == m_cache.end())
        it = m_cache.insert(id, foldEntry(task, listName));
    else
        *it = foldEntry(task, listName);
    return it->folded;
}

bool TaskSearch::matches(const Record &task, const QString &listName, const QStringList &terms)
{
    // With no terms nothing matches, the same rule filter() keeps.
    return !terms.isEmpty() && TextFolding::containsAll(foldedText(task, listName), terms);
}

QList<Record> TaskSearch::filter(
    const QList<Record> &tasks, const QHash<QString, QString> &listNames, const QStringList &terms)
{
    QList<Record> found;
    if (terms.isEmpty())
        return found;

    // The first search starts from the texts the store folded while loading:
    // the store's tasks come in the same order, so they are met by position.
    if (m_ordered.empty() && m_prepared) {
        // Copies the shared, read-only entries, because the loop below moves entries out of
        // m_ordered. This happens only while m_ordered is empty and a prepared set is present.
        m_ordered = m_prepared->entries;
        m_orderedListNames = m_prepared->listNames;
    }
    // When the name map is unchanged, a reused entry's list name is still right without looking it
    // up again.
    const bool sameListNames = listNames == m_orderedListNames;
    const auto listNameOf = [&listNames](const Record &task) {
        const Value &listId = task.at(ListId);
        return listId.isEmptyValue() ? QString() : listNames.value(listId.toString());
    };
    // Entries that are not at their old position (the list changed since
    // the last search) are found by id among the old ones.
    QHash<QString, Entry *> byId;
    // The id index is built only on the first task found out of place, so a search over an
    // unchanged list never hashes an id.
    const auto moved = [&](const Record &task) -> Entry * {
        if (byId.isEmpty()) {
            byId.reserve(qsizetype(m_ordered.size()));
            for (Entry &entry : m_ordered)
                byId.insert(entry.task.text(Id), &entry);
        }
        return byId.value(task.text(Id));
    };

    std::vector<Entry> entries;
    entries.reserve(size_t(tasks.size()));
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const Record &task = tasks[i];
        // Taken over by moving: m_ordered is replaced below. A moved-from
        // entry holds a null record, which no task shares.
        Entry *old = size_t(i) < m_ordered.size() && m_ordered[size_t(i)].task.isSharedWith(task)
            ? &m_ordered[size_t(i)]
            : nullptr;
        // m_ordered is not resized during the loop, so pointers into it stay valid. An entry
        // already moved out holds a null record and fails isSharedWith.
        if (!old && !m_ordered.empty()) {
            old = moved(task);
            // Same id with a different record means the task was edited, so its text is folded
            // again.
            if (old && !old->task.isSharedWith(task))
                old = nullptr;
        }
        // With changed names the entry is still kept if the task's own list name is the same. For
        // example, renaming list B refolds only the tasks in B.
        if (old && sameListNames) {
            entries.push_back(std::move(*old));
        } else {
            const QString listName = listNameOf(task);
            if (old && old->listName == listName)
                entries.push_back(std::move(*old));
            else
                entries.push_back(foldEntry(task, listName));
        }
        // found follows the order of the given tasks.
        if (TextFolding::containsAll(entries.back().folded, terms))
            found.append(task);
    }
    // Entries for tasks left out of this call are dropped, so m_ordered always mirrors the last
    // list searched.
    m_ordered = std::move(entries);
    m_orderedListNames = listNames;
    return found;
}

} // namespace quillor::tasks
