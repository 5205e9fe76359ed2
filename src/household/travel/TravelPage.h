#pragma once

// What the travel screens show and do, for QML (singleton `Travel`): the
// trips page (upcoming and past trips, packing templates), one trip's page
// (ID warnings, budget, itinerary, packing list and checklist), the trip,
// booking and template editors with their checks, the list edits, copying
// a template, the booking files, and every delete with its undo toast.

#include "Record.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class Router;
}
namespace quillor::bills {
class FinanceStore;
}
namespace quillor::vault {
class VaultPage;
class VaultStore;
}

namespace quillor::travel {

class TravelStore;

class TravelPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasTrips READ hasTrips NOTIFY changed)
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY changed)
    // Today's travel card: the next trip {found, id, name, line, statusText,
    // warnings, anyExpired}.
    Q_PROPERTY(QVariantMap nextTrip READ nextTrip NOTIFY changed)
    Q_PROPERTY(QVariantList past READ past NOTIFY changed)
    Q_PROPERTY(QVariantList templates READ templates NOTIFY changed)
    Q_PROPERTY(QVariantList statuses READ statuses CONSTANT)
    Q_PROPERTY(QVariantList bookingKinds READ bookingKinds CONSTANT)
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY changed)

public:
    TravelPage(TravelStore &store, vault::VaultStore &vaultStore, vault::VaultPage &vaultPage,
        bills::FinanceStore &finance, shell::Router &router, Toasts &toasts, const settings::Formats &formats,
        QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    int revision() const { return m_revision; }
    QString subtitle() const;
    bool hasTrips() const;
    QVariantList upcoming() const { return m_upcoming; }
    QVariantMap nextTrip() const { return m_nextTrip; }
    QVariantList past() const { return m_past; }
    QVariantList templates() const { return m_templates; }
    QVariantList statuses() const;
    QVariantList bookingKinds() const;
    QVariantList categoryChoices() const;

    // One trip's page; {found: false} for an unknown id.
    Q_INVOKABLE QVariantMap trip(const QString &id) const;

    Q_INVOKABLE QVariantMap tripForm(const QString &id) const;
    // The first failed check, or "" after saving.
    Q_INVOKABLE QString saveTrip(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteTripConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteTrip(const QString &id);

    Q_INVOKABLE QVariantMap bookingForm(const QString &id, const QString &tripId) const;
    Q_INVOKABLE QString saveBooking(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteBookingConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteBooking(const QString &id);
    Q_INVOKABLE int attachFiles(const QString &bookingId, const QList<QUrl> &urls);
    Q_INVOKABLE bool removeFile(const QString &bookingId, const QString &fileId);

    Q_INVOKABLE QVariantMap templateForm(const QString &id) const;
    Q_INVOKABLE QString saveTemplate(const QString &id, const QString &name, const QString &text);
    Q_INVOKABLE QVariantMap deleteTemplateConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteTemplate(const QString &id);

    // `which`: "packing" or "checklist".
    Q_INVOKABLE void addItem(const QString &tripId, const QString &which, const QString &text, const QString &section);
    Q_INVOKABLE void toggleItem(const QString &tripId, const QString &which, const QString &itemId);
    Q_INVOKABLE void removeItem(const QString &tripId, const QString &which, const QString &itemId);
    Q_INVOKABLE void untickAll(const QString &tripId, const QString &which);
    Q_INVOKABLE void copyTemplate(const QString &tripId, const QString &templateId);

    Q_INVOKABLE void reload();
    void refresh();

Q_SIGNALS:
    void changed();

private:
    QVariantMap card(const records::Record &trip) const;
    QVariantList listOf(const records::Record &trip, const QString &which) const;
    // The identity documents that expire too soon for the trip, as
    // {itemId, text}; sets `anyExpired` when one expires before it ends.
    QVariantList idWarnings(const records::Record &trip, bool *anyExpired) const;
    QVariantMap nextTripCard(const records::Record &trip) const;
    bool storeList(const QString &tripId, const QString &which, const QVariantList &items);
    QString money(qint64 cents) const;
    QString date(const QString &isoDate) const;

    TravelStore &m_store;
    vault::VaultStore &m_vaultStore;
    vault::VaultPage &m_vaultPage;
    bills::FinanceStore &m_finance;
    shell::Router &m_router;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    int m_revision = 0;
    QVariantList m_upcoming;
    QVariantList m_past;
    QVariantList m_templates;
    QVariantMap m_nextTrip;
};

} // namespace quillor::travel
