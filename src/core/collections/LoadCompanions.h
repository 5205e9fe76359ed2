#pragma once

// Things kept beside a store's records and built from them while the store
// loads, on the loading thread (the palette's folded search texts): prepare
// gets every kind of the store, freshly read and sorted, and must only read
// what it is given; adopt takes its result on the GUI thread just before the
// store announces the loaded records. A companion is added before the load
// it should take part in, and goes when its owner is destroyed.

#include "Record.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillor::collections {

class CombinedStore;

class LoadCompanions
{
public:
    using Kinds = std::vector<const QList<records::Record> *>;
    struct Companion
    {
        std::function<std::shared_ptr<void>(const Kinds &kinds)> prepare;
        std::function<void(std::shared_ptr<void>)> adopt;
    };
    // What prepareAll made, each with the companion it is for.
    using Prepared = std::vector<std::pair<quint64, std::shared_ptr<void>>>;

    static void add(const CombinedStore *store, QObject *owner, Companion companion);
    // Any thread.
    static Prepared prepareAll(const CombinedStore *store, const Kinds &kinds);
    // GUI thread; companions added after prepareAll get nothing.
    static void adoptAll(const CombinedStore *store, Prepared prepared);
};

} // namespace quillor::collections
