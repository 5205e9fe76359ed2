/*
 * Turns vault records into wording and order: labels and name examples by kind string, the expiry
 * status built from the expiry date and the item's own remindDays, reminder choices, byte sizes as
 * text and word search. Every function is static and reads only its arguments, with today passed
 * in as a string. itemBefore is the single ordering, used both by expiring() here and by
 * VaultStore for its item list.
 */
#include "VaultRules.h"

#include "VaultSchemas.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace quillor::vault {

using records::Record;

// Any kind not listed, "other" and the empty string among them, falls through to "Other".
QString VaultRules::kindLabel(QStringView kind)
{
    if (kind == u"id")
        return QStringLiteral("ID & passport");
    if (kind == u"warranty")
        return QStringLiteral("Warranty");
    if (kind == u"insurance")
        return QStringLiteral("Insurance policy");
    if (kind == u"certificate")
        return QStringLiteral("Certificate & diploma");
    if (kind == u"document")
        return QStringLiteral("Document");
    return QStringLiteral("Other");
}

// Unlisted kinds, "other" included, get the last example.
QString VaultRules::namePlaceholder(QStringView kind)
{
    if (kind == u"id")
        return QStringLiteral("e.g. Passport");
    if (kind == u"warranty")
        return QStringLiteral("e.g. Washing machine warranty");
    if (kind == u"insurance")
        return QStringLiteral("e.g. Home contents insurance");
    if (kind == u"certificate")
        return QStringLiteral("e.g. First aid certificate");
    if (kind == u"document")
        return QStringLiteral("e.g. Rental contract");
    return QStringLiteral("e.g. Spare key code");
}

settings::DueStatus VaultRules::expiryStatus(const Record &item, const QString &today)
{
    const records::Value &expiry = item.at(VaultItemField::ExpiryDate);
    // A date that was left out or null gives the default DueStatus without asking DueStatus to
    // read an empty value.
    if (expiry.isEmptyValue())
        return {};
    // The item's own remindDays is the window, so two items with the same expiry can differ in
    // whether they need attention.
    return settings::DueStatus::of(expiry.toString(), today, int(item.integer(VaultItemField::RemindDays)));
}

bool VaultRules::isExpiring(const Record &item, const QString &today)
{
    return expiryStatus(item, today).needsAttention();
}

QList<Record> VaultRules::expiring(const QList<Record> &items, const QString &today)
{
    QList<Record> list;
    for (const Record &item : items) {
        if (isExpiring(item, today))
            list.append(item);
    }
    // stable_sort keeps the input order of items with the same expiry and title.
    std::stable_sort(list.begin(), list.end(), &VaultRules::itemBefore);
    return list;
}

QString VaultRules::expiryText(const Record &item, const QString &today,
    const std::function<QString(const QString &)> &formatDate)
{
    const settings::DueStatus status = expiryStatus(item, today);
    if (status.kind == settings::DueStatus::Kind::None)
        return QStringLiteral("No expiry date");
    // Only the "warranty" kind takes the Ends/Ended wording; every other kind says
    // Expires/Expired.
    const bool warranty = item.text(VaultItemField::Kind) == QLatin1String("warranty");
    return status.text(item.at(VaultItemField::ExpiryDate).toString(),
        warranty ? QStringLiteral("Ends") : QStringLiteral("Expires"),
        warranty ? QStringLiteral("Ended") : QStringLiteral("Expired"), formatDate);
}

QString VaultRules::reminderLabel(int days)
{
    if (days == 0)
        return QStringLiteral("No reminder");
    // Whole months only from 60 days up: 60 gives "2 months before", 270 "9 months before", while
    // 30 gives "30 days before" and 365, not a multiple of 30, "365 days before".
    if (days >= 60 && days % 30 == 0)
        return QString::number(days / 30) + QStringLiteral(" months before");
    return QString::number(days) + QStringLiteral(" days before");
}

QVariantList VaultRules::reminderChoices(int current)
{
    QList<int> values { 0, 7, 14, 30, 60, 90, 180, 270, 365 };
    // A negative current or one already offered leaves the list as is; current 45 is appended and
    // sorted in between 30 and 60.
    if (current >= 0 && !values.contains(current)) {
        values.append(current);
        std::sort(values.begin(), values.end());
    }
    QVariantList choices;
    for (int days : values)
        choices.append(QVariantMap { { QStringLiteral("value"), days }, { QStringLiteral("label"), reminderLabel(days) } });
    return choices;
}

QString VaultRules::sizeText(qint64 bytes)
{
    // 1023 gives "1023 B"; 1536 is 1.5 KB and qRound64 rounds it to "2 KB"; 1048576 gives "1.0
    // MB".
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024)
        return QString::number(qRound64(double(bytes) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QStringList VaultRules::searchWords(const QString &query)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // SkipEmptyParts makes an empty or all-space query yield no words, which matches() treats as
    // matching every item.
    return query.toLower().split(space, Qt::SkipEmptyParts);
}

QString VaultRules::searchText(const Record &item)
{
    // The fields are joined by a space and a search word holds no white space, so each word must
    // lie inside a single field.
    return QStringList { item.text(VaultItemField::Title), item.text(VaultItemField::Number),
        item.text(VaultItemField::Holder), item.text(VaultItemField::Issuer), item.text(VaultItemField::Notes) }
        .join(QLatin1Char(' '))
        .toLower();
}

bool VaultRules::matchesText(const QString &haystack, const QStringList &words)
{
    // A plain substring test on lower-cased text: "pass" matches "Passport".
    for (const QString &word : words) {
        if (!haystack.contains(word))
            return false;
    }
    return true;
}

bool VaultRules::matches(const Record &item, const QStringList &words)
{
    // An empty word list returns before searchText is built.
    return words.isEmpty() || matchesText(searchText(item), words);
}

bool VaultRules::itemBefore(const Record &a, const Record &b)
{
    const records::Value &ea = a.at(VaultItemField::ExpiryDate);
    const records::Value &eb = b.at(VaultItemField::ExpiryDate);
    // "yyyy-MM-dd" strings compare in date order, and "9999" compares greater than any of them, so
    // undated items come last.
    const QString ka = ea.isEmptyValue() ? QStringLiteral("9999") : ea.toString();
    const QString kb = eb.isEmptyValue() ? QStringLiteral("9999") : eb.toString();
    if (ka != kb)
        return ka < kb;
    // Ties, including two undated items, fall back to a case-sensitive title comparison.
    return a.text(VaultItemField::Title) < b.text(VaultItemField::Title);
}

} // namespace quillor::vault
