/*
 * Holds fixed catalogues as function-local statics, each built on its first call and returned by
 * reference from then on. Settings::repair() filters stored values against dashboardWidgets(),
 * pages() and dateFormats(). The order of the first two is therefore also the order in which
 * missing ids are appended, and an id removed here disappears from stored layouts at the next
 * repair. The choice lists reach QML through toVariantList(), which turns each entry into a map
 * with "value" and "label".
 */
#include "SettingsCatalogue.h"

#include <QVariantMap>

namespace quillor::settings {

const QStringList &SettingsCatalogue::dashboardWidgets()
{
    // This order is the default dashboard order, and the repair matches ids exactly and
    // case-sensitively.
    static const QStringList ids {
        QStringLiteral("greeting"),
        QStringLiteral("tasks"),
        QStringLiteral("habits"),
        QStringLiteral("bills"),
        QStringLiteral("deadlines"),
        QStringLiteral("media"),
        QStringLiteral("checklists"),
        QStringLiteral("vehicles"),
        QStringLiteral("business"),
        QStringLiteral("meals"),
        QStringLiteral("career"),
        QStringLiteral("home"),
        QStringLiteral("vault"),
        QStringLiteral("travel"),
        QStringLiteral("wishlist"),
        QStringLiteral("goals"),
    };
    return ids;
}

const QStringList &SettingsCatalogue::pages()
{
    // This order is the default sidebar order. Because missing pages are appended, a page added
    // here shows last in existing orders.
    static const QStringList ids {
        QStringLiteral("today"),
        QStringLiteral("habits"),
        QStringLiteral("goals"),
        QStringLiteral("checklists"),
        QStringLiteral("journal"),
        QStringLiteral("notes"),
        QStringLiteral("deadlines"),
        QStringLiteral("media"),
        QStringLiteral("meals"),
        QStringLiteral("career"),
        QStringLiteral("home"),
        QStringLiteral("vault"),
        QStringLiteral("travel"),
        QStringLiteral("wishlist"),
        QStringLiteral("vehicles"),
        QStringLiteral("business"),
        QStringLiteral("tasks"),
        QStringLiteral("finance"),
    };
    return ids;
}

const QList<SettingsCatalogue::TextChoice> &SettingsCatalogue::accentColours()
{
    // The first value equals the default accent in Settings, so a fresh record shows a named
    // colour.
    static const QList<TextChoice> choices {
        { QStringLiteral("#5E5CE6"), QStringLiteral("Quill Indigo") },
        { QStringLiteral("#0A84FF"), QStringLiteral("Blue") },
        { QStringLiteral("#BF5AF2"), QStringLiteral("Purple") },
        { QStringLiteral("#FF375F"), QStringLiteral("Pink") },
        { QStringLiteral("#FF453A"), QStringLiteral("Red") },
        { QStringLiteral("#FF9F0A"), QStringLiteral("Orange") },
        { QStringLiteral("#30D158"), QStringLiteral("Green") },
        { QStringLiteral("#40C8E0"), QStringLiteral("Teal") },
        { QStringLiteral("#8E8E93"), QStringLiteral("Graphite") },
    };
    return choices;
}

const QList<SettingsCatalogue::TextChoice> &SettingsCatalogue::currencies()
{
    // Every code has three characters, so each passes the length check in Settings::repair().
    static const QList<TextChoice> choices {
        { QStringLiteral("EUR"), QStringLiteral("Euro") },
        { QStringLiteral("USD"), QStringLiteral("US dollar") },
        { QStringLiteral("GBP"), QStringLiteral("British pound") },
        { QStringLiteral("CHF"), QStringLiteral("Swiss franc") },
        { QStringLiteral("MAD"), QStringLiteral("Moroccan dirham") },
        { QStringLiteral("TRY"), QStringLiteral("Turkish lira") },
        { QStringLiteral("JPY"), QStringLiteral("Japanese yen") },
    };
    return choices;
}

const QList<SettingsCatalogue::TextChoice> &SettingsCatalogue::numberFormats()
{
    // Every tag has the two or more characters repair() requires; repair() does not restrict
    // stored tags to this list.
    static const QList<TextChoice> choices {
        { QStringLiteral("nl-NL"), QStringLiteral("Dutch (1.234,56)") },
        { QStringLiteral("en-GB"), QStringLiteral("English UK (1,234.56)") },
        { QStringLiteral("en-US"), QStringLiteral("English US (1,234.56)") },
        { QStringLiteral("de-DE"), QStringLiteral("German (1.234,56)") },
        { QStringLiteral("fr-FR"), QStringLiteral("French (1 234,56)") },
    };
    return choices;
}

const QStringList &SettingsCatalogue::dateFormats()
{
    // repair() accepts only these exact strings; a stored pattern that is not here reverts to the
    // default "dd-MM-yyyy".
    static const QStringList patterns {
        QStringLiteral("dd-MM-yyyy"),
        QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("MM/dd/yyyy"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("d MMM yyyy"),
    };
    return patterns;
}

const QList<SettingsCatalogue::NumberChoice> &SettingsCatalogue::autoLockChoices()
{
    static const QList<NumberChoice> choices = [] {
        QList<NumberChoice> list;
        // Every value lies in the 0..240 range repair() accepts; 0 is labelled "Never" and 1 takes
        // the singular form.
        for (int minutes : { 0, 1, 5, 15, 30, 60 }) {
            QString label;
            if (minutes == 0)
                label = QStringLiteral("Never");
            else if (minutes == 1)
                label = QStringLiteral("After 1 minute");
            else
                label = QStringLiteral("After %1 minutes").arg(minutes);
            list.append({ minutes, label });
        }
        return list;
    }();
    return choices;
}

const QList<SettingsCatalogue::NumberChoice> &SettingsCatalogue::coolingOffChoices()
{
    static const QList<NumberChoice> choices = [] {
        QList<NumberChoice> list;
        // Every value lies in repair()'s 0..365 range, and 30 matches the default.
        for (int days : { 0, 1, 3, 7, 14, 30, 60, 90 }) {
            QString label;
            if (days == 0)
                label = QStringLiteral("Off");
            else if (days == 1)
                label = QStringLiteral("1 day");
            else
                label = QStringLiteral("%1 days").arg(days);
            list.append({ days, label });
        }
        return list;
    }();
    return choices;
}

QString SettingsCatalogue::accentName(const QString &value)
{
    for (const TextChoice &choice : accentColours()) {
        // The match ignores case, so a stored "#5e5ce6" still gets the "Quill Indigo" label; the
        // first match wins.
        if (choice.value.compare(value, Qt::CaseInsensitive) == 0)
            return choice.label;
    }
    return {};
}

QVariantList SettingsCatalogue::toVariantList(const QList<TextChoice> &choices)
{
    QVariantList list;
    // Both overloads build the same map shape, so QML reads text and number choices alike.
    list.reserve(choices.size());
    for (const TextChoice &choice : choices)
        list.append(QVariantMap {
            { QStringLiteral("value"), choice.value }, { QStringLiteral("label"), choice.label } });
    return list;
}

QVariantList SettingsCatalogue::toVariantList(const QList<NumberChoice> &choices)
{
    QVariantList list;
    list.reserve(choices.size());
    // Here the value goes into the map as an int variant.
    for (const NumberChoice &choice : choices)
        list.append(QVariantMap {
            { QStringLiteral("value"), choice.value }, { QStringLiteral("label"), choice.label } });
    return list;
}

} // namespace quillor::settings
