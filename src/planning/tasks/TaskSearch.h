#pragma once

// Text search over tasks. A task matches when every folded term of the query
// occurs in the folded text made of its title, notes, list name, each tag
// written with a leading "#" and every subtask title.
//
// Folding a task's text costs far more than looking for the terms in it, and
// a search runs on every keystroke over all tasks, so the folded texts are
// kept between searches. An entry stays valid while the store still holds
// the very same record (records are immutable, shared handles: an edit makes
// a new one) and the task's list keeps its name. filter() keeps its entries
// in the order of the tasks it was given, so that the next keystroke over
// the same list finds each entry by position, without hashing an id.
//
// The store folds every task's text once while it loads, on the loading
// thread (prepare()); a search's first keystroke takes those texts instead of
// folding 20,000 tasks itself.

#include "Record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quillor::tasks {

class TaskSearch {
    struct Entry {
        records::Record task;
        QString listName;
        QString folded;
    };

public:
    // Folded texts made ahead of the first search, shared read-only.
    struct Prepared {
        std::vector<Entry> entries; // in the order of the tasks given
        QHash<QString, QString> listNames;
    };
    static std::shared_ptr<const Prepared> prepare(
        const QList<records::Record> &tasks, const QHash<QString, QString> &listNames);
    // A search that has nothing of its own yet starts from these.
    void usePrepared(std::shared_ptr<const Prepared> prepared) { m_prepared = std::move(prepared); }

    // The unfolded text a task is searched in; parts are joined by line
    // breaks, which no term can contain.
    static QString searchText(const records::Record &task, const QString &listName);

    // The folded search text of the task, from the cache when still valid.
    const QString &foldedText(const records::Record &task, const QString &listName);
    bool matches(const records::Record &task, const QString &listName, const QStringList &terms);

    // The tasks (in their given order) matching every term; listNames maps
    // list ids to names. No terms: no task.
    QList<records::Record> filter(const QList<records::Record> &tasks,
        const QHash<QString, QString> &listNames, const QStringList &terms);

    void clear();
    qsizetype cachedCount() const { return m_cache.size() + qsizetype(m_ordered.size()); }
    // How many task texts this search folded itself (not from the cache nor
    // from the prepared texts).
    qsizetype foldCount() const { return m_folds; }

private:
    static Entry makeEntry(const records::Record &task, const QString &listName);
    Entry foldEntry(const records::Record &task, const QString &listName);

    // Entries looked up by id (foldedText, and tasks filter() met before).
    QHash<QString, Entry> m_cache;
    // filter()'s entries, in the order of its last task list, and the list
    // names they were made with.
    std::vector<Entry> m_ordered;
    QHash<QString, QString> m_orderedListNames;
    std::shared_ptr<const Prepared> m_prepared;
    qsizetype m_folds = 0;
};

} // namespace quillor::tasks
