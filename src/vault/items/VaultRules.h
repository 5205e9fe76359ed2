#pragma once

// The vault's plain rules: kind labels and placeholders, the expiry status
// and its wording, the reminder choices, file sizes as text and the search
// match. No store, no clock: today comes in as "yyyy-MM-dd".

#include "DueStatus.h"
#include "Record.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quillor::vault {

class VaultRules {
public:
    static QString kindLabel(QStringView kind);
    static QString namePlaceholder(QStringView kind);

    // The due status of the expiry date with the item's reminder window.
    static settings::DueStatus expiryStatus(const records::Record &item, const QString &today);
    static bool isExpiring(const records::Record &item, const QString &today);
    // The items whose expiry is past, today or inside their own reminder
    // days, by expiry date then title (Today's vault card).
    static QList<records::Record> expiring(const QList<records::Record> &items, const QString &today);
    // "Expires in 150 days", "Ended yesterday" (warranties end), "No expiry
    // date". `formatDate` writes dates further away than the window.
    static QString expiryText(const records::Record &item, const QString &today,
        const std::function<QString(const QString &)> &formatDate);

    // The offered reminders plus `current` when it is not among them,
    // ascending: [{value, label}].
    static QVariantList reminderChoices(int current);
    static QString reminderLabel(int days);

    // "512 B", "3 KB", "1.5 MB".
    static QString sizeText(qint64 bytes);

    // Lower-cased words of the query, split at white space.
    static QStringList searchWords(const QString &query);
    // Every word occurs in the title, number, holder, issuer and notes.
    static bool matches(const records::Record &item, const QStringList &words);
    static QString searchText(const records::Record &item);
    static bool matchesText(const QString &haystack, const QStringList &words);

    // "9999" stands in for a missing expiry date; then by title.
    static bool itemBefore(const records::Record &a, const records::Record &b);
};

} // namespace quillor::vault
