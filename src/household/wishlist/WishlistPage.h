#pragma once

// What the wishlist shows and does, for QML (singleton `Wishlist`): the
// three views with their cards, the totals, the editor's form and checks,
// the bought dialog with the hand-over to the vault for a warranty, drop and
// back on the list (both undoable, restoring the wish as it was), delete,
// and opening a wish's link after checking it.

#include "Record.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
}
namespace quillor::vault {
class VaultPage;
}

namespace quillor::wishlist {

class WishStore;

class WishlistPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList wanted READ wanted NOTIFY changed)
    // Wanted wishes whose cooling-off has passed (0 with cooling-off off).
    Q_PROPERTY(int pastCoolingOff READ pastCoolingOff NOTIFY changed)
    Q_PROPERTY(QVariantList bought READ bought NOTIFY changed)
    Q_PROPERTY(QVariantList dropped READ dropped NOTIFY changed)
    Q_PROPERTY(QVariantList priorities READ priorities CONSTANT)

public:
    // Opens a web address with the desktop; tests hand in their own.
    using UrlOpener = std::function<bool(const QUrl &)>;

    WishlistPage(WishStore &store, vault::VaultPage &vaultPage, shell::DialogController &vaultDialogs, Toasts &toasts,
        const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    int revision() const { return m_revision; }
    QString subtitle() const;
    bool isEmpty() const;
    QString emptyText() const;
    QVariantList wanted() const { return m_wanted; }
    int pastCoolingOff() const;
    QVariantList bought() const { return m_bought; }
    QVariantList dropped() const { return m_dropped; }
    QVariantList priorities() const;
    int coolingDays() const;

    Q_INVOKABLE QVariantMap wishForm(const QString &id) const;
    // The first failed check, or "" after saving (with its toast).
    Q_INVOKABLE QString saveWish(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap boughtForm(const QString &id) const;
    // Marks it bought; with `warranty` the vault editor opens next.
    Q_INVOKABLE QString markBought(const QString &id, const QString &date, const QString &paid, const QString &store,
        bool warranty);
    Q_INVOKABLE void addWarrantyToVault(const QString &id);
    Q_INVOKABLE void drop(const QString &id);
    Q_INVOKABLE void putBack(const QString &id);
    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteWish(const QString &id);
    Q_INVOKABLE bool openLink(const QString &id);
    Q_INVOKABLE void reload();
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void refresh();

Q_SIGNALS:
    void changed();

private:
    QVariantMap card(const records::Record &wish) const;
    QString money(qint64 cents) const;

    WishStore &m_store;
    vault::VaultPage &m_vaultPage;
    shell::DialogController &m_vaultDialogs;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    UrlOpener m_openUrl;
    QString m_warrantyFor;
    int m_revision = 0;
    QVariantList m_wanted;
    QVariantList m_bought;
    QVariantList m_dropped;
};

} // namespace quillor::wishlist
