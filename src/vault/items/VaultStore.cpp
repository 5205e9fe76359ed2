/*
 * Holds vault items and attached files as the two kinds of one CombinedStore and turns files into
 * attachment records. A file is measured, read with a cap, given a media type and stored whole as
 * a base64 data address; fileBytes decodes it again. Deletions are committed as a ChangeSet and
 * that set is returned so callers can pass it to the restore methods for undo. storeKinds lists
 * the kinds in the order of the Kind enum, Items then Attachments.
 */
#include "VaultStore.h"

#include "Error.h"
#include "VaultRules.h"
#include "VaultSchemas.h"

#include "Conventions.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace quillor::vault {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;

namespace {

// Attachments are ordered by createdAt in milliseconds, so the oldest file comes first.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("vaultItems"), VaultSchemas::item(), VaultRules::itemBefore, QStringLiteral("item") },
        { QStringLiteral("attachments"), VaultSchemas::attachment(),
          [](const Record &a, const Record &b) {
              return a.at(AttachmentField::CreatedAt).timestampMs() < b.at(AttachmentField::CreatedAt).timestampMs();
          },
          QStringLiteral("file") },
    };
}

const QString tooLarge = QStringLiteral("That file is larger than 5 MB.");
const QString unreadableFile = QStringLiteral("That file could not be read.");

} // namespace

VaultStore::VaultStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
}

Record VaultStore::createVaultItem(const QVariantMap &fields)
{
    QVariantMap values = fields;
    // A given remindDays, 0 included, is kept; only a missing one takes the kind's default, e.g.
    // 180 for "id".
    if (!values.contains(QStringLiteral("remindDays")))
        values.insert(QStringLiteral("remindDays"),
            VaultSchemas::defaultRemindDays(values.value(QStringLiteral("kind")).toString()));
    return createIn(Items, values);
}

Record VaultStore::updateVaultItem(const QString &id, const QVariantMap &changes)
{
    return updateIn(Items, id, changes);
}

ChangeSet VaultStore::deleteVaultItem(const QString &id)
{
    // The item is read first so that its attachment ids are known before anything is removed.
    const Record item = require(Items, id);
    ChangeSet changes;
    // Every linked file goes into the same change set as the item.
    for (const records::Value &fileId : item.list(VaultItemField::AttachmentIds))
        changes.remove(Attachments, fileId.toString());
    changes.remove(Items, id);
    return commit(changes);
}

Record VaultStore::attachFile(const QString &path, const QString &type)
{
    requireKey();
    const QFileInfo info(path);
    // A file that does not exist skips the size check and then fails to open with the unreadable
    // message.
    if (info.exists() && info.size() > VaultSchemas::AttachmentLimit)
        throw Error::validation(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::general(unreadableFile);
    // Read one byte past the limit: a file that grew since it was measured
    // is still refused without holding more than that.
    const QByteArray bytes = file.read(VaultSchemas::AttachmentLimit + 1);
    if (file.error() != QFileDevice::NoError)
        throw Error::general(unreadableFile);
    QString mediaType = type;
    // A caller's type wins; otherwise it is guessed from name and bytes, and the generic default
    // type leaves it empty for attachBytes to replace.
    if (mediaType.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), bytes);
        if (mime.isValid() && !mime.isDefault())
            mediaType = mime.name();
    }
    // attachBytes checks the size again, which refuses the extra byte read from a file that grew
    // after being measured.
    return attachBytes(info.fileName(), mediaType, bytes);
}

Record VaultStore::attachBytes(const QString &name, const QString &type, const QByteArray &bytes)
{
    requireKey();
    // Exactly AttachmentLimit bytes still passes.
    if (bytes.size() > VaultSchemas::AttachmentLimit)
        throw Error::validation(tooLarge);
    QString mediaType = type.trimmed();
    // Only a plain "type/subtype" goes into the data address.
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    // Anything else falls back, e.g. "text/plain; charset=utf-8", since neither ';' nor a space
    // fits the pattern; 120 is the schema's limit for type.
    if (mediaType.isEmpty() || mediaType.size() > 120 || !plainType.match(mediaType).hasMatch())
        mediaType = QStringLiteral("application/octet-stream");
    // 200 is the schema's limit for name.
    QString fileName = name.left(200);
    if (fileName.isEmpty())
        fileName = QStringLiteral("file");
    const QVariantMap values {
        { QStringLiteral("id"), records::Conventions::newId() },
        { QStringLiteral("name"), fileName },
        { QStringLiteral("type"), mediaType },
        { QStringLiteral("size"), qint64(bytes.size()) },
        { QStringLiteral("dataUrl"),
          QString(QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64())) },
        { QStringLiteral("createdAt"), clock().nowIso() },
    };
    // The values are checked strictly against the attachment schema before anything is committed.
    const Record record = kind(Attachments).schema.fromVariantStrict(values);
    ChangeSet changes;
    changes.put(Attachments, record);
    // The record returned is the one that was put, not read back from the store.
    commit(changes);
    return record;
}

ChangeSet VaultStore::removeFiles(const QStringList &ids)
{
    requireKey();
    ChangeSet changes;
    // All ids go out in one change set, which restoreFiles takes back for undo.
    changes.remove(Attachments, ids);
    return commit(changes);
}

QByteArray VaultStore::fileBytes(const QString &id) const
{
    const Record file = findAttachment(id);
    if (file.isNull())
        return {};
    const QStringView address = file.at(AttachmentField::DataUrl).textView();
    // attachBytes only stores types without commas, so in its addresses the first comma ends the
    // "data:type;base64" header.
    const qsizetype comma = address.indexOf(u',');
    // An address without a comma gives the same empty result as a missing file.
    if (comma < 0)
        return {};
    return QByteArray::fromBase64(address.mid(comma + 1).toLatin1());
}

QList<Record> VaultStore::expiringVaultItems(const QString &today) const
{
    // The items are held by expiry date already.
    QList<Record> result;
    // Unlike VaultRules::expiring, nothing is sorted here; the stored order is kept.
    for (const Record &item : vaultItems()) {
        if (VaultRules::isExpiring(item, today))
            result.append(item);
    }
    return result;
}

} // namespace quillor::vault
