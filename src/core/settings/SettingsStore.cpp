#include "SettingsStore.h"

#include "TimeZones.h"

#include "Error.h"
#include "LocalDatabase.h"

namespace quillor::settings {

namespace {

template <typename Operation> QString messageOf(Operation &&operation, const QString &fallback)
{
    try {
        operation();
        return {};
    } catch (const Error &error) {
        return error.message().isEmpty() ? fallback : error.message();
    } catch (const std::exception &) {
        return fallback;
    }
}

} // namespace

SettingsStore::SettingsStore(storage::LocalDatabase &database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

void SettingsStore::load()
{
    QCborValue stored;
    try {
        stored = m_database.readMeta(MetaKey).value_or(QCborMap());
    } catch (const Error &error) {
        if (error.kind() != Error::Kind::Storage)
            throw;
        // The row's bytes may not decode. Tell that apart from a database
        // that cannot be read at all: if another read works, only the stored
        // record is damaged, and a damaged record never stops start-up.
        try {
            (void)m_database.readMeta(QStringLiteral("dataVersion"));
        } catch (const Error &) {
            throw error;
        }
        stored = QCborValue();
    }
    makeCurrent(Settings::repair(stored));
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT loadedChanged();
    }
}

void SettingsStore::update(const QCborMap &changes)
{
    const Settings next = m_settings.merged(changes);
    // A zone is saved only when the date library accepts it; keeping the
    // zone that is already current is no change and always allowed.
    const QCborValue zone = changes.value(QLatin1String("timeZone"));
    if (!zone.isUndefined()) {
        const bool unchanged = zone.isString() && zone.toString() == m_settings.timeZone;
        if (!unchanged && !(zone.isString() && TimeZones::isUsable(zone.toString()))) {
            throw Error::validation(QStringLiteral("That time zone is not known on this device."),
                QStringLiteral("timeZone"));
        }
    }

    const Settings previous = m_settings;
    makeCurrent(next);
    try {
        m_database.writeMeta(MetaKey, next.toCbor());
    } catch (...) {
        makeCurrent(previous);
        throw;
    }
}

void SettingsStore::reset()
{
    const Settings defaults;
    m_database.writeMeta(MetaKey, defaults.toCbor());
    makeCurrent(defaults);
}

QString SettingsStore::updateOrError(const QVariantMap &changes)
{
    return messageOf([&] { update(changes); }, QStringLiteral("Could not save settings."));
}

QString SettingsStore::resetOrError()
{
    return messageOf([&] { reset(); }, QStringLiteral("Could not save settings."));
}

void SettingsStore::makeCurrent(const Settings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

} // namespace quillor::settings
