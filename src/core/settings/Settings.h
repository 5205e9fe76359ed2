#pragma once

// The settings record of one device: look, time zone and formats, money,
// auto-lock, module switches, dashboard and sidebar layout, and the backup
// reminder state. A plain value; the members are declared in the record's
// field order, which is also the order toCbor() writes.
//
// Stored values are never trusted: repair() examines every field alone, so a
// record that is damaged, partly invalid, from another version or not a
// record at all still yields usable settings, and start-up never stops on it.

#include <QCborMap>
#include <QCborValue>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quillor::settings {

// The Today dashboard's layout: widget ids in display order and the hidden ones.
struct DashboardLayout {
    QStringList order;
    QStringList hidden;

    bool operator==(const DashboardLayout &) const = default;
};

struct Settings {
    QString theme = QStringLiteral("system");
    QString accent = QStringLiteral("#5E5CE6");
    QString timeZone = QStringLiteral("Europe/Amsterdam");
    int weekStartsOn = 1;
    QString timeFormat = QStringLiteral("24h");
    QString dateFormat = QStringLiteral("dd-MM-yyyy");
    QString currency = QStringLiteral("EUR");
    QString numberLocale = QStringLiteral("nl-NL");
    int autoLockMinutes = 15;
    QString displayName;
    DashboardLayout dashboard = defaultDashboard();
    QStringList navOrder = defaultNavOrder();
    std::optional<QString> lastBackupAt;
    bool backupReminder = true;
    bool businessEnabled = true;
    bool mealsEnabled = true;
    bool goalsEnabled = true;
    bool homeEnabled = true;
    bool travelEnabled = true;
    bool wishlistEnabled = true;
    int wishlistCoolingDays = 30;
    bool careerEnabled = true;
    std::optional<QString> backupSnoozedUntil;

    bool operator==(const Settings &) const = default;

    // The field names in record order.
    static const QStringList &fieldNames();

    // Builds a record from any stored or merged value: each field that is
    // missing or invalid takes its default, unknown fields are dropped, and
    // the dashboard and sidebar orders are filtered against their catalogues
    // with missing ids appended. Never throws.
    static Settings repair(const QCborValue &stored);

    // The record as stored: every field, in field order; "nothing" is null.
    QCborMap toCbor() const;

    // The record for QML (null for "nothing", lists as lists).
    QVariantMap toVariantMap() const;
    static Settings fromVariantMap(const QVariantMap &map)
    {
        return repair(QCborMap::fromVariantMap(map));
    }

    // This record with the given fields laid over it, then repaired.
    Settings merged(const QCborMap &changes) const;

    static DashboardLayout defaultDashboard();
    static QStringList defaultNavOrder();
};

} // namespace quillor::settings
