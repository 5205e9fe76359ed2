#pragma once

// Several changes written in one transaction: records of any record stores
// to put or remove (each with its change entry) and meta rows to write or
// delete. Either all of them are stored or none: paying a bill writes the
// payment and the bill's next due date together.
//
// Operations apply in the order they were added, so a put followed by a
// remove of the same record leaves it removed (and logged as deleted).

#include <QByteArray>
#include <QCborValue>
#include <QList>
#include <QString>

namespace quillor::storage {

class WriteBatch {
public:
    enum class Action { Put, PutUnlogged, Remove, PutMeta, RemoveMeta };

    struct Operation {
        Action action;
        QString store; // record store, empty for meta
        QString key; // record id or meta key
        QByteArray json;
        QCborValue value;
    };

    // A whole record in plain JSON; it is encrypted when the batch is written.
    void put(const QString &store, const QString &id, QByteArray json);
    // A record every device creates for itself with the same id (seeded
    // defaults): stored without a change entry, so it is never uploaded; an
    // entry its address had is dropped.
    void putUnlogged(const QString &store, const QString &id, QByteArray json);
    // Removing an id that has no row is no error; it is still logged.
    void remove(const QString &store, const QString &id);
    void putMeta(const QString &key, QCborValue value);
    void removeMeta(const QString &key);

    void reserve(qsizetype operations) { m_operations.reserve(operations); }

    bool isEmpty() const { return m_operations.isEmpty(); }
    // True when the batch puts or removes records, that is, when writing it
    // logs changes and notifies local-change listeners.
    bool touchesRecords() const { return m_recordCount > 0; }
    const QList<Operation> &operations() const { return m_operations; }

private:
    QList<Operation> m_operations;
    qsizetype m_recordCount = 0;
};

} // namespace quillor::storage
