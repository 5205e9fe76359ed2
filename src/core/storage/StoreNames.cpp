/*
 * Derives the record-store list from StoreHistory by dropping the meta and changes stores, keeping
 * the history order. It builds the list and a lookup set once, on first use, in function-local
 * statics. It also forms "store:id" record addresses.
 */
#include "StoreNames.h"

#include <QSet>

namespace quillor::storage {

const QStringList &recordStoreNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const StoreIntroduction &store : StoreHistory) {
            if (store.name != MetaStore && store.name != ChangesStore)
                list.append(store.name);
        }
        return list;
    }();
    return names;
}

bool isRecordStore(const QString &name)
{
    // The set is built from the ordered list on the first call, so lookups do not scan all 49
    // names.
    static const QSet<QString> names(recordStoreNames().cbegin(), recordStoreNames().cend());
    return names.contains(name);
}

QString recordAddress(QStringView store, QStringView id)
{
    QString address;
    // For example, store "tasks" and id "a1" reserve 5 + 1 + 2 = 8 characters and give "tasks:a1".
    address.reserve(store.size() + 1 + id.size());
    address.append(store).append(QLatin1Char(':')).append(id);
    return address;
}

} // namespace quillor::storage
