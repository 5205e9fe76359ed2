/*
 * Backs the vault screen in QML. It builds grouped rows from the store's vault items, serves the
 * item editor's form, labels and validation, and handles deletion and attaching, removing, opening
 * and downloading files. refresh() recomputes the groups, the expiring count and the first
 * expiring rows, then emits changed(). It runs on store state changes, on item changes, when the
 * day changes, and whenever the view or the query changes. Writes go through the store and are
 * reported through toasts, with undo for deletions and file removals. Files open through the
 * shared opener, and downloads use its atomic save.
 */
#include "VaultPage.h"

#include "Error.h"
#include "Formats.h"
#include "PrivateFileOpener.h"
#include "SafeFileName.h"
#include "Toasts.h"
#include "VaultRules.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QUrl>

namespace quillor::vault {

using records::Record;
using records::Value;

namespace {

// Gives "1 item" for one, "3 items" for three and "0 items" for zero.
QString plural(qsizetype n, const QString &word)
{
    return QString::number(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

QVariant dateOrNull(const QVariant &value)
{
    // Blank or whitespace-only dates are stored as null, not as empty text.
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(text);
}

} // namespace

VaultPage::VaultPage(VaultStore &store, Toasts &toasts, const settings::Formats &formats,
    files::PrivateFileOpener &opener, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_formats(formats)
    , m_opener(opener)
{
    connect(&m_store, &VaultStore::stateChanged, this, &VaultPage::refresh);
    // Files panels follow both kinds: the files and the owners' lists of them.
    connect(&m_store, &VaultStore::itemsChanged, this, [this] {
        ++m_filesRevision;
        Q_EMIT filesChanged();
        refresh();
    });
    connect(&m_formats, &settings::Formats::todayChanged, this, &VaultPage::refresh);
    refresh();
}

QString VaultPage::today() const
{
    return m_formats.today();
}

QString VaultPage::state() const
{
    // Any status other than error or ready is shown as loading.
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString VaultPage::errorText() const
{
    // Falls back to a generic message when the store has no error text.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

int VaultPage::itemCount() const
{
    return int(m_store.vaultItems().size());
}

QString VaultPage::subtitle() const
{
    QString text = plural(itemCount(), QStringLiteral("item"));
    // With 5 items and 2 expiring this gives "5 items · 2 expiring soon"; with none expiring the
    // second part is left out.
    if (m_expiring > 0)
        text += QStringLiteral(" · ") + QString::number(m_expiring) + QStringLiteral(" expiring soon");
    return text;
}

void VaultPage::setView(const QString &view)
{
    // Any view other than "expiring" becomes "all", so an unknown value never becomes the page's
    // filter.
    const QString value = view == QLatin1String("expiring") ? view : QStringLiteral("all");
    // Returns early on an unchanged value, so refresh and changed() are not triggered needlessly.
    if (value == m_view)
        return;
    m_view = value;
    refresh();
}

void VaultPage::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

QString VaultPage::emptyText() const
{
    // The text depends only on the view, not on whether a query is set.
    return m_view == QLatin1String("expiring") ? QStringLiteral("Nothing expires soon.")
                                               : QStringLiteral("Nothing matches your search.");
}

QVariantList VaultPage::kinds() const
{
    QVariantList list;
    for (const QString &kind : VaultSchemas::kinds())
        list.append(QVariantMap { { QStringLiteral("value"), kind }, { QStringLiteral("label"), VaultRules::kindLabel(kind) } });
    return list;
}

QVariantMap VaultPage::row(const Record &item, const QString &todayText) const
{
    // The status and the status text are both computed against the same today text, so they never
    // disagree about the day.
    const settings::DueStatus status = VaultRules::expiryStatus(item, todayText);
    const QString number = item.text(VaultItemField::Number);
    // numberText is empty when there is no number, and otherwise "No. " followed by the number.
    // fileCount counts the linked attachment ids, not the files that exist in the store.
    return {
        { QStringLiteral("id"), item.id() },
        { QStringLiteral("title"), item.text(VaultItemField::Title) },
        { QStringLiteral("holder"), item.text(VaultItemField::Holder) },
        { QStringLiteral("status"), status.name() },
        { QStringLiteral("statusText"),
          VaultRules::expiryText(item, todayText, [this](const QString &date) { return m_formats.date(date); }) },
        { QStringLiteral("numberText"), number.isEmpty() ? QString() : QStringLiteral("No. ") + number },
        { QStringLiteral("fileCount"), int(item.list(VaultItemField::AttachmentIds).size()) },
    };
}

void VaultPage::refresh()
{
    const QString todayText = today();
    const QStringList words = VaultRules::searchWords(m_query);
    const bool expiringOnly = m_view == QLatin1String("expiring");
    int expiring = 0;
    QHash<QString, QVariantList> byKind;
    for (const Record &item : m_store.vaultItems()) {
        // The expiring count covers every item, regardless of view and query, so the subtitle does
        // not shift while filtering.
        const bool isExpiring = VaultRules::isExpiring(item, todayText);
        if (isExpiring)
            ++expiring;
        if (expiringOnly && !isExpiring)
            continue;
        if (!VaultRules::matches(item, words))
            continue;
        // Rows are collected per kind text; within a kind they keep the store's item order.
        byKind[item.text(VaultItemField::Kind)].append(row(item, todayText));
    }
    QVariantList groups;
    // Groups follow the schema's kind order and empty kinds are skipped. An item whose kind is not
    // in that list never appears in any group.
    for (const QString &kind : VaultSchemas::kinds()) {
        const auto found = byKind.constFind(kind);
        if (found == byKind.constEnd())
            continue;
        groups.append(QVariantMap { { QStringLiteral("kind"), kind },
            { QStringLiteral("label"), VaultRules::kindLabel(kind) }, { QStringLiteral("rows"), *found } });
    }
    m_groups = groups;
    m_expiring = expiring;
    m_expiringRows.clear();
    // The expiring strip takes at most six rows from VaultRules::expiring, regardless of view and
    // query.
    const QList<Record> soon = VaultRules::expiring(m_store.vaultItems(), todayText);
    for (qsizetype i = 0; i < soon.size() && i < 6; ++i)
        m_expiringRows.append(row(soon.at(i), todayText));
    Q_EMIT changed();
}

// --- editor ---------------------------------------------------------------------

QVariantMap VaultPage::form(const QString &id, const QVariantMap &preset) const
{
    QVariantMap form;
    // An unknown id gives an empty map, so the dialog can tell that the item is gone; the preset
    // is ignored when editing.
    if (!id.isEmpty()) {
        const Record item = m_store.findItem(id);
        if (item.isNull())
            return {};
        form = item.toVariantMap();
    } else {
        // A new item defaults to the kind "id", and its reminder days default to that kind's
        // value.
        const QString kind = preset.value(QStringLiteral("kind"), QStringLiteral("id")).toString();
        form = { { QStringLiteral("kind"), kind }, { QStringLiteral("title"), QString() },
            { QStringLiteral("number"), QString() }, { QStringLiteral("holder"), QString() },
            { QStringLiteral("issuer"), QString() }, { QStringLiteral("issueDate"), QString() },
            { QStringLiteral("expiryDate"), QString() },
            { QStringLiteral("remindDays"), VaultSchemas::defaultRemindDays(kind) },
            { QStringLiteral("notes"), QString() } };
        // Preset values override the defaults key by key, so remindDays keeps the kind's default
        // unless the preset sets it.
        for (auto it = preset.constBegin(); it != preset.constEnd(); ++it)
            form.insert(it.key(), it.value());
    }
    // Dates that are null or missing become empty strings, so the date fields always receive text.
    for (const char *date : { "issueDate", "expiryDate" }) {
        const QString key = QLatin1String(date);
        if (form.value(key).isNull())
            form.insert(key, QString());
    }
    return form;
}

QVariantMap VaultPage::labels(const QString &kind) const
{
    const bool warranty = kind == QLatin1String("warranty");
    QString number = QStringLiteral("Number (optional)");
    if (kind == QLatin1String("id"))
        number = QStringLiteral("Document number");
    else if (kind == QLatin1String("insurance"))
        number = QStringLiteral("Policy number");
    return {
        { QStringLiteral("namePlaceholder"), VaultRules::namePlaceholder(kind) },
        { QStringLiteral("number"), number },
        { QStringLiteral("issuer"), warranty ? QStringLiteral("Shop or brand (optional)") : QStringLiteral("Issued by (optional)") },
        { QStringLiteral("issueDate"), warranty ? QStringLiteral("Bought on") : QStringLiteral("Issued on") },
        { QStringLiteral("expiryDate"), warranty ? QStringLiteral("Warranty ends") : QStringLiteral("Expires on") },
    };
}

QVariantList VaultPage::reminderChoices(int current) const
{
    return VaultRules::reminderChoices(current);
}

int VaultPage::defaultRemindDays(const QString &kind) const
{
    return VaultSchemas::defaultRemindDays(kind);
}

QString VaultPage::problem(const QVariantMap &form) const
{
    if (form.value(QStringLiteral("title")).toString().trimmed().isEmpty())
        return QStringLiteral("Give it a name.");
    const QString issue = form.value(QStringLiteral("issueDate")).toString();
    const QString expiry = form.value(QStringLiteral("expiryDate")).toString();
    // The dates are compared as text, which orders correctly only for a fixed-width, year-first
    // form. If either date is blank, the check is skipped.
    if (!issue.isEmpty() && !expiry.isEmpty() && expiry < issue)
        return QStringLiteral("The expiry date is before the issue date.");
    return {};
}

QString VaultPage::save(const QString &id, const QVariantMap &form, const QString &followUp)
{
    const QString failure = problem(form);
    if (!failure.isEmpty()) {
        m_toasts.error(failure);
        return {};
    }
    QVariantMap fields;
    // Only these keys are copied from the form, as text, so any extra form keys never reach the
    // store.
    for (const char *key : { "kind", "title", "number", "holder", "issuer", "notes" })
        fields.insert(QLatin1String(key), form.value(QLatin1String(key)).toString());
    fields.insert(QStringLiteral("issueDate"), dateOrNull(form.value(QStringLiteral("issueDate"))));
    fields.insert(QStringLiteral("expiryDate"), dateOrNull(form.value(QStringLiteral("expiryDate"))));
    // toInt gives 0 when remindDays is missing or is not a number.
    fields.insert(QStringLiteral("remindDays"), form.value(QStringLiteral("remindDays")).toInt());
    try {
        // An update ignores followUp; the step runs only after a new item is created.
        if (!id.isEmpty()) {
            m_store.updateVaultItem(id, fields);
            m_toasts.success(QStringLiteral("Saved"));
            return id;
        }
        const Record item = m_store.createVaultItem(fields);
        const auto step = m_followUps.constFind(followUp);
        // An empty or unknown followUp name is skipped silently; a known step receives the created
        // record.
        if (!followUp.isEmpty() && step != m_followUps.constEnd())
            (*step)(item);
        m_toasts.success(item.text(VaultItemField::Title) + QStringLiteral(" added to the vault"));
        return item.id();
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the item."));
        return {};
    }
}

QVariantMap VaultPage::deleteConfirmation(const QString &id) const
{
    const Record item = m_store.findItem(id);
    if (item.isNull())
        return {};
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(item.text(VaultItemField::Title)) },
        { QStringLiteral("message"),
          QStringLiteral("The item and its attached files are deleted. Links from appliances or purchases are kept "
                         "but show as missing.") } };
}

bool VaultPage::deleteItem(const QString &id)
{
    try {
        // The title is read before deleting, so the toast can still name the item.
        const QString title = m_store.findItem(id).text(VaultItemField::Title);
        const collections::ChangeSet removed = m_store.deleteVaultItem(id);
        // Undo restores the exact change set that the delete returned.
        m_toasts.undoable(title + QStringLiteral(" deleted"), [this, removed] { m_store.restoreVaultItem(removed); });
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the item."));
        return false;
    }
}

void VaultPage::reload()
{
    // Without a key there is nothing to reload, so nothing happens.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

// --- files ----------------------------------------------------------------------

QVariantList VaultPage::files(const QStringList &ids) const
{
    QVariantList list;
    // Ids with no stored file are skipped, so the list can be shorter than ids.
    for (const QString &id : ids) {
        const Record file = m_store.findAttachment(id);
        if (file.isNull())
            continue;
        const QString type = file.text(AttachmentField::Type);
        list.append(QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("name"), file.text(AttachmentField::Name) },
            { QStringLiteral("type"), type }, { QStringLiteral("isImage"), type.startsWith(QStringLiteral("image/")) },
            { QStringLiteral("sizeText"), VaultRules::sizeText(file.integer(AttachmentField::Size)) },
            { QStringLiteral("canOpen"), files::PrivateFileOpener::canOpen(type) },
            { QStringLiteral("safeName"), files::SafeFileName::of(file.text(AttachmentField::Name)) } });
    }
    return list;
}

QStringList VaultPage::fileIds(const QString &itemId) const
{
    QStringList ids;
    for (const Value &id : m_store.findItem(itemId).list(VaultItemField::AttachmentIds))
        ids.append(id.toString());
    return ids;
}

int VaultPage::attachFilesTo(const QStringList &current, const QList<QUrl> &urls,
    const std::function<void(const QStringList &ids)> &store)
{
    // busy is raised for the whole operation and lowered on every path before any toast is shown.
    m_busy = true;
    Q_EMIT busyChanged();
    QStringList added;
    QString failure;
    bool failed = false;
    for (const QUrl &url : urls) {
        try {
            // Attaching stops at the first failing file; the remaining urls are not tried.
            added.append(m_store.attachFile(url.toLocalFile()).id());
        } catch (const Error &error) {
            failure = error.message();
            failed = true;
            break;
        }
    }
    // Files stored before a failure stay linked: they are the user's and
    // already safe in the database.
    if (!added.isEmpty()) {
        try {
            // The owner's link list is written once, with all new ids appended after the current
            // ones.
            store(current + added);
        } catch (const Error &error) {
            // Without the link the new files would be unreachable.
            try {
                // A failed cleanup is ignored; the link error is the one reported.
                m_store.removeFiles(added);
            } catch (const Error &) {
            }
            failure = error.message();
            failed = true;
            // Clearing added makes the return value 0 when linking failed.
            added.clear();
        }
    }
    m_busy = false;
    Q_EMIT busyChanged();
    if (failed) {
        m_toasts.error(failure, QStringLiteral("Could not attach that file."));
    } else if (added.size() == 1) {
        m_toasts.success(QStringLiteral("File attached"));
    } else if (added.size() > 1) {
        m_toasts.success(QString::number(added.size()) + QStringLiteral(" files attached"));
    }
    // Returns the number of files both stored and linked. For example, it returns 2 when the third
    // of three urls fails, alongside an error toast.
    return int(added.size());
}

int VaultPage::attachFiles(const QString &itemId, const QList<QUrl> &urls)
{
    // The ids are written back to the vault item's attachmentIds field.
    return attachFilesTo(fileIds(itemId), urls, [this, itemId](const QStringList &ids) {
        m_store.updateVaultItem(itemId, { { QStringLiteral("attachmentIds"), ids } });
    });
}

bool VaultPage::removeFileFrom(const QStringList &current, const QString &fileId,
    const std::function<void(const QStringList &ids)> &store)
{
    // The record is fetched before removal, so its name is still available for the toast.
    const Record file = m_store.findAttachment(fileId);
    try {
        QStringList without = current;
        without.removeAll(fileId);
        // The link is dropped first; if that throws, the file is not removed.
        store(without);
        const collections::ChangeSet removed = m_store.removeFiles({ fileId });
        m_toasts.undoable(file.text(AttachmentField::Name) + QStringLiteral(" removed"),
            [this, removed, current, store] {
                m_store.restoreFiles(removed);
                store(current);
            },
            QStringLiteral("File restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not remove the file."));
        return false;
    }
}

bool VaultPage::removeFile(const QString &itemId, const QString &fileId)
{
    return removeFileFrom(fileIds(itemId), fileId, [this, itemId](const QStringList &ids) {
        m_store.updateVaultItem(itemId, { { QStringLiteral("attachmentIds"), ids } });
    });
}

bool VaultPage::openFile(const QString &fileId)
{
    const Record file = m_store.findAttachment(fileId);
    if (file.isNull()) {
        m_toasts.error(QStringLiteral("That file no longer exists."));
        return false;
    }
    QString error;
    // The stored bytes are handed to the opener, which writes them to a private copy and launches
    // it.
    const QString path = m_opener.open(file.text(AttachmentField::Name), file.text(AttachmentField::Type),
        m_store.fileBytes(fileId), &error);
    // A non-empty error also counts as failure, which covers a copy that was written but that no
    // program could open.
    if (path.isEmpty() || !error.isEmpty()) {
        m_toasts.error(error, QStringLiteral("Could not open the file."));
        return false;
    }
    return true;
}

QString VaultPage::downloadName(const QString &fileId) const
{
    // Uses the same cleaning as safeName in files(), so the suggested download name matches the
    // one shown.
    return files::SafeFileName::of(m_store.findAttachment(fileId).text(AttachmentField::Name));
}

bool VaultPage::downloadFile(const QString &fileId, const QUrl &target)
{
    const Record file = m_store.findAttachment(fileId);
    QString error;
    // A missing record skips the save, and the toast then receives an empty error text along with
    // the fallback.
    if (file.isNull() || !files::PrivateFileOpener::save(target.toLocalFile(), m_store.fileBytes(fileId), &error)) {
        m_toasts.error(error, QStringLiteral("Could not save the file."));
        return false;
    }
    m_toasts.success(QStringLiteral("File saved"));
    return true;
}

} // namespace quillor::vault
