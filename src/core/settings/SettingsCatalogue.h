#pragma once

// The fixed lists the settings record refers to and the settings page
// offers: dashboard widgets, pages for the sidebar order, accent colours,
// currencies, number formats, auto-lock and cooling-off choices. Kept in one
// place so the record's repair, the settings page and the shell agree.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quillor::settings {

class SettingsCatalogue {
public:
    // A choice with a text value (accent colour, currency code, locale tag).
    struct TextChoice {
        QString value;
        QString label;
    };
    // A choice with a whole-number value (minutes, days).
    struct NumberChoice {
        int value;
        QString label;
    };

    // Dashboard widget ids in their default order.
    static const QStringList &dashboardWidgets();
    // Page ids in their default sidebar order.
    static const QStringList &pages();

    static const QList<TextChoice> &accentColours();
    static const QList<TextChoice> &currencies();
    static const QList<TextChoice> &numberFormats();
    // The date format patterns, in the order the settings page offers them.
    static const QStringList &dateFormats();
    // 0 means never.
    static const QList<NumberChoice> &autoLockChoices();
    // 0 means no cooling-off.
    static const QList<NumberChoice> &coolingOffChoices();

    // The name of an accent colour of the catalogue (case-insensitive match
    // of the value); empty for a custom colour.
    static QString accentName(const QString &value);

    // The same lists for QML: a list of maps with "value" and "label".
    static QVariantList toVariantList(const QList<TextChoice> &choices);
    static QVariantList toVariantList(const QList<NumberChoice> &choices);
};

} // namespace quillor::settings
