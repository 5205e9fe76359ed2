#pragma once

#include <QString>

namespace quillor::shell {

// What the sidebar's "Sync" entry shows for the sync engine's state and the
// number of changes waiting to be sent.
struct SyncStatus
{
    QString label;
    // The dot's colour: "accent", "warning", "danger", "success" or "muted".
    QString tone;
    bool dot = false;      // no dot while sync is off
    bool spinning = false; // a pass is running

    // state: "syncing", "offline", "error", "idle"; anything else is off.
    static SyncStatus describe(const QString &state, int pending);
};

} // namespace quillor::shell
