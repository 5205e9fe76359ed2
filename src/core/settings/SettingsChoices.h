#pragma once

// The catalogues of the settings page and the shell as QML reads them: lists
// of {"value", "label"} maps (and plain id lists for widgets and pages).
// Constant for the life of the application; the composition root hands one
// instance to QML.

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace quillor::settings {

class SettingsChoices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList accentColours MEMBER m_accentColours CONSTANT)
    Q_PROPERTY(QVariantList currencies MEMBER m_currencies CONSTANT)
    Q_PROPERTY(QVariantList numberFormats MEMBER m_numberFormats CONSTANT)
    Q_PROPERTY(QVariantList autoLockChoices MEMBER m_autoLock CONSTANT)
    Q_PROPERTY(QVariantList coolingOffChoices MEMBER m_coolingOff CONSTANT)
    // The platform's IANA zones, "Europe/Amsterdam" first, labels with spaces.
    Q_PROPERTY(QVariantList timeZones MEMBER m_timeZones CONSTANT)
    Q_PROPERTY(QStringList dashboardWidgets MEMBER m_dashboardWidgets CONSTANT)
    Q_PROPERTY(QStringList pages MEMBER m_pages CONSTANT)

public:
    explicit SettingsChoices(QObject *parent = nullptr);

    // The catalogue name of an accent colour ("Blue"), empty for a custom one.
    Q_INVOKABLE QString accentName(const QString &value) const;

private:
    QVariantList m_accentColours;
    QVariantList m_currencies;
    QVariantList m_numberFormats;
    QVariantList m_autoLock;
    QVariantList m_coolingOff;
    QVariantList m_timeZones;
    QStringList m_dashboardWidgets;
    QStringList m_pages;
};

} // namespace quillor::settings
