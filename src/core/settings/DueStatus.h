#pragma once

// How close a date with a reminder window is: passports and warranties
// (vault), contracts and home jobs. overdue, today and soon need attention.

#include <QString>

#include <functional>

namespace quillor::settings {

struct DueStatus {
    enum class Kind { None, Overdue, Today, Soon, Later };

    Kind kind = Kind::None;
    // Days past for overdue, days left for soon and later, 0 otherwise.
    qint64 days = 0;

    bool needsAttention() const
    {
        return kind == Kind::Overdue || kind == Kind::Today || kind == Kind::Soon;
    }

    // "none", "overdue", "today", "soon" or "later".
    QString name() const;

    // The status of `date` ("yyyy-MM-dd"; empty or not a date counts as no
    // date) seen from `today`, with `windowDays` days of warning.
    static DueStatus of(const QString &date, const QString &today, int windowDays);

    // The wording: "No date", "<past> yesterday", "<past> 3 days ago",
    // "<future> today", "<future> tomorrow", "<future> in 5 days" or
    // "<future> <formatted date>". `formatDate` writes the date for later.
    QString text(const QString &date, const QString &futureLabel, const QString &pastLabel,
        const std::function<QString(const QString &)> &formatDate) const;

    bool operator==(const DueStatus &) const = default;
};

} // namespace quillor::settings
