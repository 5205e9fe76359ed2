#pragma once

// What the vehicle screens show and do, for QML (singleton `Vehicles`):
// the vehicles page (in use and archived cards, coming up), one vehicle's
// page (tiles, cost per month, reminders, linked bills, the log), the
// vehicle editor, the log dialog and the reminder editor with their checks,
// mark done, archive, the bill links and every delete with its undo toast.

#include "Record.h"

#include <QLocale>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
class Router;
}
namespace quillor::bills {
class BillEditorController;
class FinanceStore;
}

namespace quillor::vehicles {

class VehicleStore;

class VehiclesPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList inUse READ inUse NOTIFY changed)
    Q_PROPERTY(QVariantList archived READ archived NOTIFY changed)
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY changed)
    Q_PROPERTY(QVariantList fuelTypes READ fuelTypes CONSTANT)
    Q_PROPERTY(QVariantList reminderKinds READ reminderKinds CONSTANT)
    Q_PROPERTY(QStringList palette READ palette CONSTANT)

public:
    VehiclesPage(VehicleStore &store, bills::FinanceStore &finance, shell::DialogController &billDialogs,
        bills::BillEditorController &billEditor, shell::Router &router, Toasts &toasts,
        const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    int revision() const { return m_revision; }
    QString subtitle() const;
    QVariantList inUse() const { return m_inUse; }
    QVariantList archived() const { return m_archived; }
    QVariantList upcoming() const { return m_upcoming; }
    QVariantList fuelTypes() const;
    QVariantList reminderKinds() const;
    QStringList palette() const;

    // One vehicle's page; {found: false} for an unknown id. The log rows
    // are the first 15 (newest first) unless `allEntries`; `logCount` has
    // the number of entries.
    Q_INVOKABLE QVariantMap vehicle(const QString &id, bool allEntries = false) const;

    // --- vehicle editor -------------------------------------------------------
    Q_INVOKABLE QVariantMap vehicleForm(const QString &id) const;
    // Field -> message for the first failing checks; empty after saving.
    Q_INVOKABLE QVariantMap saveVehicle(const QString &id, const QVariantMap &form);
    Q_INVOKABLE void setArchived(const QString &id, bool archived);
    Q_INVOKABLE QVariantMap deleteVehicleConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteVehicle(const QString &id);

    // --- log dialog --------------------------------------------------------------
    // {vehicleId, kind, date, odometer, amount, cost, location, notes}.
    Q_INVOKABLE QVariantMap logForm(const QString &id, const QString &vehicleId) const;
    // Those in use plus the entry's own: [{value, label}].
    Q_INVOKABLE QVariantList vehicleChoices(const QString &ownVehicleId) const;
    Q_INVOKABLE QStringList logKindsOf(const QString &vehicleId) const;
    // {placeholder, hint} of the odometer field.
    Q_INVOKABLE QVariantMap odometerHint(const QString &vehicleId, const QString &date, const QString &entryId) const;
    Q_INVOKABLE QString costHint(const QString &amount, const QString &cost, const QString &kind) const;
    Q_INVOKABLE QVariantMap saveLog(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteLogConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteLog(const QString &id);

    // --- reminders ---------------------------------------------------------------
    Q_INVOKABLE QVariantMap reminderForm(const QString &id, const QString &vehicleId) const;
    Q_INVOKABLE QVariantList repeatChoices(int current) const;
    Q_INVOKABLE int defaultRepeat(const QString &kind) const;
    Q_INVOKABLE QString kindLabel(const QString &kind) const;
    Q_INVOKABLE QVariantMap saveReminder(const QString &id, const QVariantMap &form);
    Q_INVOKABLE void markDone(const QString &id);
    Q_INVOKABLE void reopen(const QString &id);
    Q_INVOKABLE QVariantMap deleteReminderConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteReminder(const QString &id);

    // --- bills ---------------------------------------------------------------------
    // Every bill: [{value, label, detail, checked}].
    Q_INVOKABLE QVariantList billChoices(const QString &vehicleId) const;
    Q_INVOKABLE bool saveBillLinks(const QString &vehicleId, const QStringList &billIds);
    Q_INVOKABLE void unlinkBill(const QString &vehicleId, const QString &billId);
    // "roadTax" or "insurance": the bill editor preset for this vehicle; the
    // bill saved from it is linked at once.
    Q_INVOKABLE void addBill(const QString &vehicleId, const QString &preset);

    Q_INVOKABLE void reload();
    void refresh();

    // Display helpers, also for tests.
    QString km(qint64 km) const;
    QString decimal(double value, int maxDecimals, bool fixed = false) const;

Q_SIGNALS:
    void changed();

private:
    QVariantMap card(const records::Record &vehicle) const;
    QVariantMap reminderRow(const records::Record &reminder, bool withVehicle) const;
    QVariantList tiles(const records::Record &vehicle, const QList<records::Record> &logs) const;
    void addChart(QVariantMap &page, const records::Record &vehicle, const QList<records::Record> &logs) const;
    QVariantMap logRow(const records::Record &entry, const QVariantMap &stop, bool oneKind) const;
    void setBillIds(const QString &vehicleId, const QStringList &ids, const QString &message);
    QString money(qint64 cents) const;
    QString date(const QString &isoDate) const;

    VehicleStore &m_store;
    QLocale m_numbers;
    bills::FinanceStore &m_finance;
    shell::DialogController &m_billDialogs;
    shell::Router &m_router;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    int m_revision = 0;
    QVariantList m_inUse;
    QVariantList m_archived;
    QVariantList m_upcoming;
};

} // namespace quillor::vehicles
