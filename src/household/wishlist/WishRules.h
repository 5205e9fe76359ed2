#pragma once

// The wishlist's plain rules: cooling-off days left, the saved percentage,
// the wanted order, the totals, the number past cooling-off, and the link a
// wish can open. Dates are "yyyy-MM-dd"; today and the cooling-off days
// come in.

#include "Record.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillor::wishlist {

class WishRules {
public:
    static QString priorityLabel(const QString &priority);
    static QString statusLabel(const QString &status);

    // 0 when cooling-off is off; else max(0, days - days since it was added).
    static int daysLeft(const records::Record &wish, const QString &today, int coolingDays);
    // The first day it can be bought: addedOn + cooling days.
    static QString canBuyFrom(const records::Record &wish, int coolingDays);
    // min(100, round(saved / price * 100)) when the price is above 0.
    static std::optional<int> savedPercent(const records::Record &wish);
    // Wanted wishes by priority (high, medium, low), then addedOn.
    static QList<records::Record> wantedInOrder(const QList<records::Record> &wishes);
    // Bought or dropped wishes, newest first (boughtOn, else updatedAt).
    static QList<records::Record> doneInOrder(const QList<records::Record> &wishes, const QString &status);
    struct Totals {
        int wanted = 0;
        qint64 priceCents = 0;
        qint64 toSaveCents = 0;
    };
    static Totals totals(const QList<records::Record> &wishes);
    static int pastCoolingOff(const QList<records::Record> &wishes, const QString &today, int coolingDays);
    // The web address to open: http(s) as typed, or a bare domain name with
    // "https://" put in front; a valid http(s) URL with a host, or empty.
    static QUrl linkToOpen(const QString &link);
};

} // namespace quillor::wishlist
