/*
 * Keeps one process-wide registry of companions behind a mutex, each tagged with its store, the
 * QObject whose destruction removes it, and a serial id. prepareAll and adoptAll each work on a
 * copy of the store's entries taken under the lock, so prepare and adopt run without holding it.
 * adoptAll matches each prepared result back to its companion by that id.
 */
#include "LoadCompanions.h"

#include <QMutex>

#include <algorithm>

namespace quillor::collections {

namespace {

struct Entry
{
    quint64 id;
    const CombinedStore *store;
    const QObject *owner;
    LoadCompanions::Companion companion;
};

QMutex &mutex()
{
    static QMutex lock;
    return lock;
}

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

std::vector<Entry> entriesOf(const CombinedStore *store)
{
    QMutexLocker locker(&mutex());
    std::vector<Entry> found;
    for (const Entry &entry : entries()) {
        if (entry.store == store)
            found.push_back(entry);
    }
    return found;
}

} // namespace

void LoadCompanions::add(const CombinedStore *store, QObject *owner, Companion companion)
{
    // Incremented only under the mutex; ids start at 1 and are never reused, so a result can never
    // reach a companion added after prepareAll.
    static quint64 next = 0;
    {
        QMutexLocker locker(&mutex());
        entries().push_back({++next, store, owner, std::move(companion)});
    }
    // Removes every entry this owner added, whatever its store, once the owner is destroyed.
    QObject::connect(owner, &QObject::destroyed, [owner] {
        QMutexLocker locker(&mutex());
        auto &all = entries();
        all.erase(std::remove_if(all.begin(), all.end(), [owner](const Entry &entry) { return entry.owner == owner; }),
                  all.end());
    });
}

LoadCompanions::Prepared LoadCompanions::prepareAll(const CombinedStore *store, const Kinds &kinds)
{
    Prepared prepared;
    // A companion without prepare still gets an item with a null result, so its adopt is called
    // with nullptr.
    for (const Entry &entry : entriesOf(store))
        prepared.emplace_back(entry.id, entry.companion.prepare ? entry.companion.prepare(kinds) : nullptr);
    return prepared;
}

void LoadCompanions::adoptAll(const CombinedStore *store, Prepared prepared)
{
    for (const Entry &entry : entriesOf(store)) {
        const auto made = std::find_if(prepared.begin(), prepared.end(),
                                       [&entry](const auto &item) { return item.first == entry.id; });
        // A companion removed since prepareAll is missing from the fresh copy, so its result is
        // dropped.
        if (made != prepared.end() && entry.companion.adopt)
            entry.companion.adopt(std::move(made->second));
    }
}

} // namespace quillor::collections
