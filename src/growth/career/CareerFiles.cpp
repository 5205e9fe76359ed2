/*
 * Keeps chosen files as Base64 text inside records of the store's `careerFiles` kind, and reads
 * them back for download or display. `storeFromPath` checks the size on disk, reads at most one
 * byte past the limit and detects the MIME type from the name and the first 4096 bytes. It then
 * hands off to `storeBytes`, which builds the record through the kind's schema and imports it.
 * `bytes`, `saveTo` and `describe` all reach the record through `find`. `FileUploads` keeps two id
 * sets from `begin` until `afterSave` or `afterCancel`, and each of those clears both sets.
 */
#include "CareerFiles.h"

#include "CombinedStore.h"
#include "Conventions.h"
#include "Error.h"
#include "GrowthSchemas.h"
#include "SafeFileName.h"
#include "CareerRules.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

namespace quillor::career {

using records::Record;
namespace FF = growth::CareerFileField;

namespace {

// Writers resolve the kind on every call and throw a general error with an empty message when the
// store has no `careerFiles` kind; `find` treats the same case as "not found" instead.
int fileKind(const collections::CombinedStore &store)
{
    const int kind = store.kindIndex(u"careerFiles");
    if (kind < 0)
        throw Error::general(QString());
    return kind;
}

} // namespace

QString CareerFiles::tooLargeMessage(const QString &name)
{
    return QStringLiteral("“%1” is larger than 10 MB. Choose a smaller file.").arg(name);
}

Record CareerFiles::storeFromPath(collections::CombinedStore &store, const QString &path, const QString &nowIso)
{
    const QFileInfo info(path);
    // QFileInfo reports size 0 for a path that does not exist, so a missing file passes this check
    // and is refused at `open` below.
    if (info.size() > Limit)
        throw Error::validation(tooLargeMessage(info.fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::general(QStringLiteral("Could not attach the file."));
    // Read at most one byte past the limit: a file that grew meanwhile is
    // still refused without being read whole.
    const QByteArray bytes = file.read(Limit + 1);
    if (bytes.size() > Limit)
        throw Error::validation(tooLargeMessage(info.fileName()));
    // When neither the name nor the sniffed content matches a known type, QMimeDatabase returns
    // its default type.
    const QString type = QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), bytes.left(4096)).name();
    return storeBytes(store, info.fileName(), type, bytes, nowIso);
}

Record CareerFiles::storeBytes(collections::CombinedStore &store, const QString &name, const QString &type,
                               const QByteArray &bytes, const QString &nowIso)
{
    // An empty name becomes "file", both in the too-large message and in the stored record.
    const QString shownName = name.isEmpty() ? QStringLiteral("file") : name;
    // Checked again here because `storeBytes` is public and may get bytes that never went through
    // `storeFromPath`.
    if (bytes.size() > Limit)
        throw Error::validation(tooLargeMessage(shownName));
    const int kind = fileKind(store);
    // `size` is the raw byte count, not the Base64 length, which is about 4/3 larger: a file of
    // exactly 10,485,760 bytes is 3,495,254 three-byte groups, so 13,981,016 characters of text.
    // The name is cut to 255 characters, the type to 120, and both timestamps start equal.
    const QVariantMap values {
        { QStringLiteral("id"), records::Conventions::newId() },
        { QStringLiteral("name"), shownName.left(255) },
        { QStringLiteral("type"),
          type.isEmpty() ? QStringLiteral("application/octet-stream") : type.left(120) },
        { QStringLiteral("size"), qint64(bytes.size()) },
        { QStringLiteral("data"), QString::fromLatin1(bytes.toBase64()) },
        { QStringLiteral("createdAt"), nowIso },
        { QStringLiteral("updatedAt"), nowIso },
    };
    // The record is built by the kind's own schema before import and returned whole, so the caller
    // gets the generated id from it.
    const Record record = store.kind(kind).schema.fromVariantStrict(values);
    store.importData(kind, { record });
    return record;
}

// Drops empty ids and duplicates while keeping first-seen order: ["a", "", "a", "b"] becomes ["a",
// "b"]. When nothing is left, no call is made, so an empty list never throws even without the
// kind.
void CareerFiles::deleteFiles(collections::CombinedStore &store, const QStringList &ids)
{
    QStringList wanted;
    for (const QString &id : ids)
        if (!id.isEmpty() && !wanted.contains(id))
            wanted.append(id);
    if (!wanted.isEmpty())
        store.removeIds(fileKind(store), wanted);
}

Record CareerFiles::find(const collections::CombinedStore &store, const QString &id)
{
    const int kind = store.kindIndex(u"careerFiles");
    if (kind < 0 || id.isEmpty())
        return Record();
    return store.find(kind, id);
}

QByteArray CareerFiles::bytes(const collections::CombinedStore &store, const QString &id)
{
    const Record file = find(store, id);
    if (file.isNull())
        throw Error::general(goneMessage());
    // The Data field holds Latin-1 Base64 text; decoding turns it back into the original bytes.
    return QByteArray::fromBase64(file.text(FF::Data).toLatin1());
}

void CareerFiles::saveTo(const collections::CombinedStore &store, const QString &id, const QString &path)
{
    const QByteArray data = bytes(store, id);
    // QSaveFile writes to a temporary file and replaces `path` only on `commit`, so a short write
    // or a failed commit leaves any existing target untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error::general(QStringLiteral("Could not save the file."));
}

QString CareerFiles::safeName(const QString &storedName)
{
    return files::SafeFileName::of(storedName);
}

QVariantMap CareerFiles::describe(const collections::CombinedStore &store, const QString &id)
{
    const Record file = find(store, id);
    if (file.isNull())
        return {};
    return {
        { QStringLiteral("id"), file.id() },
        { QStringLiteral("name"), file.text(FF::Name) },
        { QStringLiteral("safeName"), safeName(file.text(FF::Name)) },
        { QStringLiteral("sizeText"), CareerRules::sizeText(file.integer(FF::Size)) },
    };
}

// Resets both sets, so anything remembered from an unfinished session is dropped. Empty ids are
// skipped, because an empty file slot means no file.
void FileUploads::begin(const QStringList &attachedBefore)
{
    m_before.clear();
    m_uploaded.clear();
    for (const QString &id : attachedBefore)
        if (!id.isEmpty())
            m_before.insert(id);
}

QStringList FileUploads::afterSave(const QStringList &attachedNow)
{
    // Example: before {cv1}, uploaded {cv2, cl1}, now attached {cv2, ""}. The union {cv1, cv2,
    // cl1} minus the attached ids leaves [cl1, cv1] after sorting, so the replaced CV and the
    // abandoned upload are deleted.
    QSet<QString> gone = m_before | m_uploaded;
    for (const QString &id : attachedNow)
        gone.remove(id);
    m_before.clear();
    m_uploaded.clear();
    QStringList ids = gone.values();
    ids.sort();
    return ids;
}

QStringList FileUploads::afterCancel()
{
    // Only this session's uploads are returned; files attached before stay, because the stored
    // record still points at them.
    QStringList ids = m_uploaded.values();
    ids.sort();
    m_before.clear();
    m_uploaded.clear();
    return ids;
}

} // namespace quillor::career
