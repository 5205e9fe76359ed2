/*
 * Turns a clock's current moment into the ISO text records store; the system clock reads UTC
 * directly.
 */
#include "Clock.h"

namespace quillor {

QString Clock::nowIso() const
{
    return isoTimestamp(now());
}

QString Clock::isoTimestamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace quillor
