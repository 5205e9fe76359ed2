#pragma once

// IANA time zones: the choices the settings page offers, whether the date
// library accepts a name, and the zone the date functions use.

#include <QList>
#include <QString>
#include <QTimeZone>

namespace quillor::settings {

class TimeZones {
public:
    struct Choice {
        QString id; // "America/New_York"
        QString label; // "America/New York"
    };

    // The platform's IANA zone names with "Europe/Amsterdam" first; four
    // well-known zones when the platform lists none.
    static QList<Choice> choices();
    // Builds the choices from a given list of ids (the platform's, in choices()).
    static QList<Choice> choicesFrom(const QList<QByteArray> &platformIds);

    static QString label(const QString &id);

    // Whether the date library accepts the name. Only such a zone is saved.
    static bool isUsable(const QString &id);

    // The zone of that name, or the device's own zone when it is not usable.
    static QTimeZone resolve(const QString &id);
};

} // namespace quillor::settings
