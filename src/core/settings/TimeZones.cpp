#include "TimeZones.h"

namespace quillor::settings {

QList<TimeZones::Choice> TimeZones::choices()
{
    return choicesFrom(QTimeZone::availableTimeZoneIds());
}

QList<TimeZones::Choice> TimeZones::choicesFrom(const QList<QByteArray> &platformIds)
{
    QStringList ids;
    for (const QByteArray &id : platformIds) {
        // Qt adds fixed-offset ids ("UTC+01:00") of its own; they are not
        // IANA names and a user would not look for them.
        if (id.startsWith("UTC+") || id.startsWith("UTC-"))
            continue;
        ids.append(QString::fromUtf8(id));
    }
    if (ids.isEmpty()) {
        ids = { QStringLiteral("Europe/Amsterdam"), QStringLiteral("Europe/London"),
            QStringLiteral("America/New_York"), QStringLiteral("UTC") };
    } else {
        ids.removeAll(QStringLiteral("Europe/Amsterdam"));
        ids.prepend(QStringLiteral("Europe/Amsterdam"));
    }

    QList<Choice> list;
    list.reserve(ids.size());
    for (const QString &id : std::as_const(ids))
        list.append({ id, label(id) });
    return list;
}

QString TimeZones::label(const QString &id)
{
    return QString(id).replace(u'_', u' ');
}

bool TimeZones::isUsable(const QString &id)
{
    // QTimeZone takes an empty id for the system zone; a stored empty name is
    // not a choice the user made.
    return !id.isEmpty() && QTimeZone(id.toUtf8()).isValid();
}

QTimeZone TimeZones::resolve(const QString &id)
{
    if (isUsable(id))
        return QTimeZone(id.toUtf8());
    return QTimeZone::systemTimeZone();
}

} // namespace quillor::settings
