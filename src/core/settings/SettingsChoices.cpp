/*
 * Exposes the catalogue lists to QML as variant lists built once in the constructor, and forwards
 * accent-name look-ups to SettingsCatalogue.
 */
#include "SettingsChoices.h"

#include "SettingsCatalogue.h"
#include "TimeZones.h"

#include <QVariantMap>

namespace quillor::settings {

SettingsChoices::SettingsChoices(QObject *parent)
    : QObject(parent)
    , m_accentColours(SettingsCatalogue::toVariantList(SettingsCatalogue::accentColours()))
    , m_currencies(SettingsCatalogue::toVariantList(SettingsCatalogue::currencies()))
    , m_numberFormats(SettingsCatalogue::toVariantList(SettingsCatalogue::numberFormats()))
    , m_autoLock(SettingsCatalogue::toVariantList(SettingsCatalogue::autoLockChoices()))
    , m_coolingOff(SettingsCatalogue::toVariantList(SettingsCatalogue::coolingOffChoices()))
    , m_dashboardWidgets(SettingsCatalogue::dashboardWidgets())
    , m_pages(SettingsCatalogue::pages())
{
    // Time zones are converted here rather than through toVariantList, but into the same
    // "value"/"label" map shape.
    for (const TimeZones::Choice &zone : TimeZones::choices())
        m_timeZones.append(QVariantMap {
            { QStringLiteral("value"), zone.id }, { QStringLiteral("label"), zone.label } });
}

QString SettingsChoices::accentName(const QString &value) const
{
    return SettingsCatalogue::accentName(value);
}

} // namespace quillor::settings
