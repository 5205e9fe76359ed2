#pragma once

// Maintenance jobs (kind 0, `homeMaintenance`: not done first, then by next
// date), appliances (kind 1, `homeAppliances`, by name) and contracts (kind
// 2, `homeContracts`, by provider), in memory while unlocked, with the edit
// pattern of CombinedStore.

#include "CombinedStore.h"

namespace quillor::home {

class HomeStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Jobs = 0, Appliances = 1, Contracts = 2 };

    HomeStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &jobs() const { return items(Jobs); }
    const QList<records::Record> &appliances() const { return items(Appliances); }
    const QList<records::Record> &contracts() const { return items(Contracts); }
    records::Record findJob(const QString &id) const { return find(Jobs, id); }
    records::Record findAppliance(const QString &id) const { return find(Appliances, id); }
    records::Record findContract(const QString &id) const { return find(Contracts, id); }

    // A new job is not done; a done job saved with another next date, or
    // repeating, is reopened.
    records::Record saveJob(const QString &id, const QVariantMap &fields);
    struct Done {
        records::Record before;
        records::Record after;
    };
    // Logs the day with its cost and note; a repeating job is planned
    // `every` units from that day, a one-off job becomes done.
    Done markJobDone(const QString &id, const QString &date, qint64 costCents, const QString &note);
    // Puts a record back as it was (the undo of an edit or of mark done).
    void putBack(int kind, const records::Record &record);

    records::Record saveAppliance(const QString &id, const QVariantMap &fields);
    records::Record updateAppliance(const QString &id, const QVariantMap &changes);
    // The appliance goes and its jobs lose their link, in one transaction;
    // the change set puts both back. Its files belong to the vault store,
    // which removes them after this succeeded (see HomePage).
    collections::ChangeSet deleteAppliance(const QString &id);

    // "The end date is before the start date." when both are set the wrong way.
    records::Record saveContract(const QString &id, const QVariantMap &fields);

    collections::ChangeSet deleteJob(const QString &id) { return deleteIn(Jobs, { id }); }
    collections::ChangeSet deleteContract(const QString &id) { return deleteIn(Contracts, { id }); }
    using CombinedStore::clearAll;
    using CombinedStore::restore;
};

} // namespace quillor::home
