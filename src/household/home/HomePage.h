/*
 * A QObject that the QML pages read and call into. All of its data properties share the single
 * changed signal, except the constant contractKinds. Some getters return lists cached in members,
 * and others are computed on each read. The Q_INVOKABLE methods build editor forms, run the saves,
 * mark-done and deletes, and reach the vault for warranties and files. The page holds the stores,
 * the vault page, the dialog controller, toasts and formats by reference, so each of them must
 * outlive it.
 */
#pragma once

// What the home pages show and do, for QML (singleton `Home`): the
// overview's tiles and upcoming list, the upkeep page with its cost log,
// the appliances and one appliance (warranty in the vault, files, jobs),
// the contracts, every editor's form and checks, mark done and the deletes
// with their undo toasts.

#include "Record.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace quillor {
// Forward declarations are enough here because the page keeps these types only as references.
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
class VaultStore;
}

namespace quillor::home {

class HomeStore;

// Uses Q_OBJECT, so the moc must process it before QML can see its properties, invokables and
// signal.
class HomePage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString overviewSubtitle READ overviewSubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY changed)
    // How many of `upcoming` lie before today.
    Q_PROPERTY(int upcomingOverdue READ upcomingOverdue NOTIFY changed)
    Q_PROPERTY(QString checkedLine READ checkedLine NOTIFY changed)
    Q_PROPERTY(QString upkeepSubtitle READ upkeepSubtitle NOTIFY changed)
    Q_PROPERTY(int jobCount READ jobCount NOTIFY changed)
    Q_PROPERTY(QVariantList plannedJobs READ plannedJobs NOTIFY changed)
    Q_PROPERTY(QVariantList doneJobs READ doneJobs NOTIFY changed)
    Q_PROPERTY(QVariantList costLog READ costLog NOTIFY changed)
    Q_PROPERTY(QString appliancesSubtitle READ appliancesSubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList applianceRows READ applianceRows NOTIFY changed)
    Q_PROPERTY(QVariantList applianceChoices READ applianceChoices NOTIFY changed)
    Q_PROPERTY(QString contractsSubtitle READ contractsSubtitle NOTIFY changed)
    Q_PROPERTY(int contractCount READ contractCount NOTIFY changed)
    Q_PROPERTY(QVariantList activeContracts READ activeContracts NOTIFY changed)
    Q_PROPERTY(QVariantList endedContracts READ endedContracts NOTIFY changed)
    Q_PROPERTY(QVariantList contractKinds READ contractKinds CONSTANT)

public:
    // Every argument except meterCount and parent binds a reference member. Passing a temporary
    // would leave that member dangling once the constructor returns.
    HomePage(HomeStore &store, vault::VaultStore &vaultStore, vault::VaultPage &vaultPage,
        shell::DialogController &vaultDialogs, Toasts &toasts, const settings::Formats &formats,
        std::function<int()> meterCount, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    bool isEmpty() const;
    QString overviewSubtitle() const;
    QVariantList tiles() const;
    // These inline getters return the cached members exactly as they stand, so QML only sees new
    // values after those members are rebuilt and changed is emitted.
    QVariantList upcoming() const { return m_upcoming; }
    int upcomingOverdue() const { return m_upcomingOverdue; }
    QString checkedLine() const;
    QString upkeepSubtitle() const;
    int jobCount() const;
    QVariantList plannedJobs() const { return m_planned; }
    QVariantList doneJobs() const { return m_done; }
    QVariantList costLog() const { return m_costLog; }
    QString appliancesSubtitle() const;
    QVariantList applianceRows() const { return m_appliances; }
    QVariantList applianceChoices() const;
    QString contractsSubtitle() const;
    int contractCount() const;
    QVariantList activeContracts() const { return m_active; }
    QVariantList endedContracts() const { return m_ended; }
    QVariantList contractKinds() const;

    // One appliance's page: {found, name, notes, details: [{label, value}],
    // linked, vaultTitle, vaultItemId, fileIds, jobs}.
    Q_INVOKABLE QVariantMap appliance(const QString &id) const;
    // This overload takes an id from QML. The private overload below takes a record that has
    // already been fetched.
    Q_INVOKABLE QVariantMap jobRow(const QString &id) const;

    // --- jobs -----------------------------------------------------------------
    Q_INVOKABLE QVariantMap jobForm(const QString &id, const QString &applianceId = {}) const;
    // Being static, it depends only on its two strings and no page state. QML can still call it
    // through the singleton.
    Q_INVOKABLE static QString repeatText(const QString &every, const QString &unit);
    // The first failed check, or "" after saving (with its toast).
    Q_INVOKABLE QString saveJob(const QString &id, const QVariantMap &form);
    // The date and the cost arrive as strings straight from the form, so any parsing of them
    // happens inside this call.
    Q_INVOKABLE QString markDone(const QString &id, const QString &date, const QString &cost, const QString &note);
    // Builds the confirmation content without changing anything, being const. deleteJob is the
    // call that actually removes the job and reports success as a bool.
    Q_INVOKABLE QVariantMap deleteJobConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteJob(const QString &id);

    // --- appliances -------------------------------------------------------------
    Q_INVOKABLE QVariantMap applianceForm(const QString &id) const;
    Q_INVOKABLE QString saveAppliance(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteApplianceConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteAppliance(const QString &id);
    // Opens the vault editor preset from the appliance; the new item is
    // then linked to it.
    Q_INVOKABLE void addWarrantyToVault(const QString &id);
    Q_INVOKABLE void unlinkWarranty(const QString &id);
    // Takes the urls as a list, so several files can be attached in one call.
    Q_INVOKABLE int attachFiles(const QString &id, const QList<QUrl> &urls);
    Q_INVOKABLE bool removeFile(const QString &id, const QString &fileId);

    // --- contracts --------------------------------------------------------------
    Q_INVOKABLE QVariantMap contractForm(const QString &id) const;
    Q_INVOKABLE QString saveContract(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteContractConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteContract(const QString &id);

    // Callable from QML. refresh below has no Q_INVOKABLE, so only C++ can call it.
    Q_INVOKABLE void reload();
    void refresh();

Q_SIGNALS:
    // Each emission makes QML re-read every property bound to it. Updating one list therefore
    // re-reads all of them.
    void changed();

private:
    // Private row builders turn a records::Record into the QVariantMap shape that the page lists
    // hold.
    QVariantMap jobRow(const records::Record &job) const;
    QVariantMap applianceRow(const records::Record &appliance) const;
    QVariantMap contractRow(const records::Record &contract) const;
    QString warrantyOf(const records::Record &appliance) const;
    QString today() const;
    QString date(const QString &isoDate) const;
    // Amounts are handled as whole cents in a qint64, which avoids floating-point rounding before
    // formatting.
    QString money(qint64 cents) const;
    void storeApplianceFiles(const QString &id, const QStringList &ids);

    HomeStore &m_store;
    vault::VaultStore &m_vaultStore;
    vault::VaultPage &m_vaultPage;
    shell::DialogController &m_vaultDialogs;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    // The count is kept as a callback instead of a stored number, so each call returns the
    // supplier's value at that moment.
    std::function<int()> m_meterCount;
    QString m_warrantyFor;
    QVariantList m_upcoming;
    // Initialised to zero so upcomingOverdue has a defined value even before any list has been
    // filled.
    int m_upcomingOverdue = 0;
    QVariantList m_planned;
    QVariantList m_done;
    QVariantList m_costLog;
    QVariantList m_appliances;
    QVariantList m_active;
    QVariantList m_ended;
};

} // namespace quillor::home
