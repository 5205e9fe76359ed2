#pragma once

// Vault items (kind 0, store `vaultItems`, by expiry date with undated items
// last, then title) and attached files (kind 1, store `attachments`, by
// creation), in memory while unlocked. Attached files also belong to
// appliances and trip bookings: they only hold the files' ids.
//
// Every operation follows the edit pattern of CombinedStore; deleting an
// item removes it and its files in one transaction, so a failed write never
// leaves an item without its files or files without their item.

#include "CombinedStore.h"

#include <QDate>

namespace quillor::vault {

class VaultStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Items = 0, Attachments = 1 };

    VaultStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    const QList<records::Record> &vaultItems() const { return items(Items); }
    const QList<records::Record> &attachments() const { return items(Attachments); }
    records::Record findItem(const QString &id) const { return find(Items, id); }
    records::Record findAttachment(const QString &id) const { return find(Attachments, id); }

    // Title, number, holder, issuer and notes trimmed; strict validation.
    records::Record createVaultItem(const QVariantMap &fields);
    records::Record updateVaultItem(const QString &id, const QVariantMap &changes);
    // The item and its files, removed together; the change set puts both back.
    collections::ChangeSet deleteVaultItem(const QString &id);
    void restoreVaultItem(const collections::ChangeSet &removed) { restore(removed); }

    // Refuses a file over 5 MB before reading a byte ("That file is larger
    // than 5 MB."); "That file could not be read." when reading fails.
    records::Record attachFile(const QString &path, const QString &type = {});
    // The same from bytes already in memory (name as chosen, type as reported).
    records::Record attachBytes(const QString &name, const QString &type, const QByteArray &bytes);
    collections::ChangeSet removeFiles(const QStringList &ids);
    void restoreFiles(const collections::ChangeSet &removed) { restore(removed); }

    // The bytes of a stored file (decoded from its data address); empty
    // when there is no such file.
    QByteArray fileBytes(const QString &id) const;

    // Items whose expiry is overdue, today or within their reminder, by expiry.
    QList<records::Record> expiringVaultItems(const QString &today) const;

    void importItems(const QList<records::Record> &records) { importData(Items, records); }
    void importAttachments(const QList<records::Record> &records) { importData(Attachments, records); }
    using CombinedStore::clearAll;
    using CombinedStore::commit;
};

} // namespace quillor::vault
