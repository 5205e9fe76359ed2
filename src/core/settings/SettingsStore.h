#pragma once

// The settings of this device, kept in plain form in the meta row
// "settings" of the local database: readable before unlock (the gate screens
// already use the user's theme and accent), never synced.
//
// Built in the composition root with the database and handed to QML as a
// singleton instance. Operations are synchronous; a failure throws
// quillor::Error and leaves the current record as it was. QML calls the
// *OrError variants, which return the failure's message instead.

#include "Settings.h"

#include <QCborMap>
#include <QObject>
#include <QVariantMap>

namespace quillor::storage {
class LocalDatabase;
}

namespace quillor::settings {

class SettingsStore : public QObject {
    Q_OBJECT
    // The current record (defaults until load), as a map of its fields.
    Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY changed)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    static constexpr QLatin1StringView MetaKey { "settings" };

    explicit SettingsStore(storage::LocalDatabase &database, QObject *parent = nullptr);

    const Settings &settings() const { return m_settings; }
    QVariantMap settingsMap() const { return m_settings.toVariantMap(); }
    bool isLoaded() const { return m_loaded; }

    // Reads the stored record (none counts as an empty record), repairs it
    // and makes it current. A stored value that cannot even be decoded is
    // repaired like any other damage; only a database that cannot be read
    // throws.
    void load();

    // Lays the changed fields over the current record, repairs the result,
    // makes it current and writes it. When the write fails the previous
    // record becomes current again and the error is passed on. A new time
    // zone the date library does not accept is refused (Validation error)
    // and nothing changes.
    void update(const QCborMap &changes);
    void update(const QVariantMap &changes) { update(QCborMap::fromVariantMap(changes)); }

    // Writes the default record and makes it current; on failure nothing
    // changes and the error is passed on.
    void reset();

    // For QML: the failure's message, or empty text when it succeeded.
    Q_INVOKABLE QString updateOrError(const QVariantMap &changes);
    Q_INVOKABLE QString resetOrError();

Q_SIGNALS:
    void changed();
    void loadedChanged();

private:
    void makeCurrent(const Settings &settings);

    storage::LocalDatabase &m_database;
    Settings m_settings;
    bool m_loaded = false;
};

} // namespace quillor::settings
