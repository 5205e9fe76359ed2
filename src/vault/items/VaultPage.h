#pragma once

// What the vault page, its editor and the files panel show and do, for QML
// (singleton `Vault`): the heading, the "Show" switch with its counts, the
// search, the rows grouped by kind, the editor's form and checks, deleting
// with undo, and the files of an item (attach, remove with undo, open,
// download).

#include "Record.h"

#include <QObject>
#include <QVariantList>

#include <functional>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::files {
class PrivateFileOpener;
}

namespace quillor::vault {

class VaultStore;

class VaultPage : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(int expiringCount READ expiringCount NOTIFY changed)
    // The first six expiring items as rows, by expiry date (Today's card).
    Q_PROPERTY(QVariantList expiringRows READ expiringRows NOTIFY changed)
    // "all" or "expiring".
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // [{kind, label, rows: [{id, title, holder, statusText, status, numberText, fileCount}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // [{value, label}] of the kinds, in order.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    // Bumped whenever the vault's records change (the files panels re-read;
    // other owners' panels also follow their own store).
    Q_PROPERTY(int filesRevision READ filesRevision NOTIFY filesChanged)

public:
    VaultPage(VaultStore &store, Toasts &toasts, const settings::Formats &formats, files::PrivateFileOpener &opener,
        QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QString subtitle() const;
    int itemCount() const;
    int expiringCount() const { return m_expiring; }
    QVariantList expiringRows() const { return m_expiringRows; }
    QString view() const { return m_view; }
    void setView(const QString &view);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList groups() const { return m_groups; }
    QString emptyText() const;
    QVariantList kinds() const;
    int filesRevision() const { return m_filesRevision; }

    // --- editor ---------------------------------------------------------------
    // The form of an item (empty id: a new one of `kind`, with `preset`
    // fields over the defaults).
    Q_INVOKABLE QVariantMap form(const QString &id, const QVariantMap &preset = {}) const;
    // Labels and placeholder that depend on the kind: {name, number, issuer,
    // issueDate, expiryDate}.
    Q_INVOKABLE QVariantMap labels(const QString &kind) const;
    Q_INVOKABLE QVariantList reminderChoices(int current) const;
    Q_INVOKABLE int defaultRemindDays(const QString &kind) const;
    // The first problem of the form, or "".
    Q_INVOKABLE QString problem(const QVariantMap &form) const;
    // Saves; the item's id, or "" after the failure toast. A new item with
    // `followUp` set runs that step (registered by the caller) before the
    // success toast.
    Q_INVOKABLE QString save(const QString &id, const QVariantMap &form, const QString &followUp = {});
    using FollowUp = std::function<void(const records::Record &item)>;
    void setFollowUp(const QString &name, FollowUp step) { m_followUps.insert(name, std::move(step)); }

    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteItem(const QString &id);
    Q_INVOKABLE void reload();

    // --- files ----------------------------------------------------------------
    // The existing files of `ids`, in that order: [{id, name, type, isImage,
    // sizeText, canOpen}].
    Q_INVOKABLE QVariantList files(const QStringList &ids) const;
    Q_INVOKABLE QStringList fileIds(const QString &itemId) const;
    // Attaches the files in turn and stores the new ids on the item; the
    // files stored before a failure stay linked. Returns the number attached.
    Q_INVOKABLE int attachFiles(const QString &itemId, const QList<QUrl> &urls);
    // Generic form for any owner: `store` receives the owner's new list.
    int attachFilesTo(const QStringList &current, const QList<QUrl> &urls,
        const std::function<void(const QStringList &ids)> &store);
    Q_INVOKABLE bool removeFile(const QString &itemId, const QString &fileId);
    bool removeFileFrom(const QStringList &current, const QString &fileId,
        const std::function<void(const QStringList &ids)> &store);
    Q_INVOKABLE bool openFile(const QString &fileId);
    Q_INVOKABLE QString downloadName(const QString &fileId) const;
    Q_INVOKABLE bool downloadFile(const QString &fileId, const QUrl &target);
    Q_INVOKABLE bool busy() const { return m_busy; }

    void refresh();

Q_SIGNALS:
    void changed();
    void filesChanged();
    void busyChanged();

private:
    QVariantMap row(const records::Record &item, const QString &today) const;
    QString today() const;

    VaultStore &m_store;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    files::PrivateFileOpener &m_opener;
    QString m_view = QStringLiteral("all");
    QString m_query;
    QVariantList m_groups;
    int m_expiring = 0;
    QVariantList m_expiringRows;
    int m_filesRevision = 0;
    bool m_busy = false;
    QHash<QString, FollowUp> m_followUps;
};

} // namespace quillor::vault
