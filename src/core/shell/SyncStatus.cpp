/*
 * Maps the sync engine's state name and its count of unsent changes to the label, tone, dot and
 * spinner of the sidebar's sync entry. Each recognised state returns one fixed tone. Any other
 * string, an empty one included, falls through to the "off" look with no dot.
 */
#include "SyncStatus.h"

namespace quillor::shell {

namespace {

QString changesWaiting(int n)
{
    // Plural by count: 1 gives "1 change waiting" and 3 gives "3 changes waiting". Callers pass
    // only counts above 0.
    return QStringLiteral("%1 change%2 waiting").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

SyncStatus SyncStatus::describe(const QString &state, int pending)
{
    if (state == QLatin1String("syncing"))
        return {QStringLiteral("Syncing…"), QStringLiteral("accent"), true, true};
    if (state == QLatin1String("offline")) {
        const QString label = pending > 0 ? QStringLiteral("Offline, ") + changesWaiting(pending)
                                          : QStringLiteral("Offline");
        return {label, QStringLiteral("warning"), true, false};
    }
    if (state == QLatin1String("error"))
        return {QStringLiteral("Sync problem"), QStringLiteral("danger"), true, false};
    if (state == QLatin1String("idle")) {
        const QString label = pending > 0 ? changesWaiting(pending) : QStringLiteral("Synced");
        return {label, QStringLiteral("success"), true, false};
    }
    return {QStringLiteral("Sync is off"), QStringLiteral("muted"), false, false};
}

} // namespace quillor::shell
