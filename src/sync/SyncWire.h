#pragma once

// Wire items and pull pages: what goes to the sync server and what is read
// back from its answers. Plain functions over Qt's JSON types.

#include "StorageTypes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quillor::sync {

struct PullPage {
    QJsonArray items;
    qint64 cursor = 0;
    bool more = false;
};

// A wire item read back: the item as the local database takes it, or
// `damaged` when it is no deletion yet lacks a readable iv or data (or an
// id): such an item must never touch the local row.
struct WireItem {
    storage::ServerItem item;
    QString device;
    bool damaged = false;
};

// The wire item of a change entry; a deletion, or an entry whose row is
// gone, carries null iv and data.
QJsonObject wireItem(const storage::ChangeEntry &entry, const std::optional<storage::StoredRow> &row,
    const QString &device);
WireItem readWireItem(const QJsonObject &object);
// A pull answer; the cursor stays at `since` when the answer has none.
PullPage readPullPage(const QJsonObject &answer, qint64 since);

} // namespace quillor::sync
