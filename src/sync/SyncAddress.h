#pragma once

// The sync server's address as the user types it and as it is stored.

#include <QString>

namespace quillor::sync {

struct SyncAddress {
    // Trimmed, "https://" put in front when there is no http(s) scheme,
    // trailing "/" and one trailing "/api" removed, query and fragment
    // dropped: scheme, host, port and path. Empty when it is no web address.
    static QString normalise(const QString &input);
    // The field message for an address, or empty when it can be used.
    // Plain http:// is only accepted for hosts on the user's own network
    // (loopback, private ranges, link-local, *.local): the token and the
    // readable copy must not cross the internet unencrypted.
    static QString problem(const QString &input);
    // Whether host is on this machine or the user's own network.
    static bool isLocalHost(const QString &host);
    // The address without "http://" or "https://", for showing.
    static QString shown(const QString &url);
};

} // namespace quillor::sync
