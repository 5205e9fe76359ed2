#pragma once

// The plain values that go in and out of the local database.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillor::storage {

// A record in plain form: its id and its compact JSON text (UTF-8). Storage
// neither parses nor validates the JSON; collections do.
struct RecordData {
    QString id;
    QByteArray json;

    friend bool operator==(const RecordData &, const RecordData &) = default;
};

// What readAllRecords found in one store: the readable records in ascending
// id order, and the ids of the rows that could not be decrypted (wrong key,
// damaged bytes, a row copied to another id or store). Unreadable rows stay
// in the database untouched.
struct StoreContents {
    QList<RecordData> records;
    QStringList unreadableIds;
};

// A row of a record store exactly as stored: iv (12 bytes) and data (the
// AES-GCM ciphertext followed by its 16-byte tag).
struct StoredRow {
    QString id;
    QByteArray iv;
    QByteArray data;

    friend bool operator==(const StoredRow &, const StoredRow &) = default;
};

// One entry of the change log: the latest local change of one record that
// the sync server has not accepted yet.
struct ChangeEntry {
    QString key; // the record address "store:id"
    QString table; // the store name
    QString id;
    bool deleted = false;
    qint64 at = 0; // milliseconds since the epoch, UTC

    friend bool operator==(const ChangeEntry &, const ChangeEntry &) = default;
};

// A record as the sync server holds it, already decoded from its wire form.
// An item that is deleted, or lacks iv or data, removes the local row.
struct ServerItem {
    QString table;
    QString id;
    QByteArray iv;
    QByteArray data;
    bool deleted = false;
    qint64 modifiedAt = 0;
};

// What applying server items changed.
struct ApplyResult {
    int applied = 0;
    QStringList stores; // each changed store once, in the order first met
    QStringList addresses; // the record address of every applied item
};

} // namespace quillor::storage
