#pragma once

// Meters (kind 0, `meters`: not archived first, then by creation) and their
// readings (kind 1, `meterReadings`, newest day first), in memory while
// unlocked, with the edit pattern of CombinedStore. Deleting a meter
// removes it and its readings in one transaction.

#include "CombinedStore.h"

namespace quillor::meters {

class MeterStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Meters = 0, Readings = 1 };

    MeterStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &meters() const { return items(Meters); }
    const QList<records::Record> &readings() const { return items(Readings); }
    records::Record findMeter(const QString &id) const { return find(Meters, id); }
    records::Record findReading(const QString &id) const { return find(Readings, id); }
    // The readings of one meter, newest first.
    QList<records::Record> readingsOf(const QString &meterId) const;

    records::Record saveMeter(const QString &id, const QVariantMap &fields);
    collections::ChangeSet deleteMeter(const QString &id);
    // The meter must exist and the reading checks pass (their message is
    // the error); the note is trimmed.
    records::Record saveReading(const QString &id, const QString &meterId, const QString &date, double value,
        const QString &note);
    collections::ChangeSet deleteReading(const QString &id) { return deleteIn(Readings, { id }); }
    using CombinedStore::clearAll;
    using CombinedStore::restore;
};

} // namespace quillor::meters
