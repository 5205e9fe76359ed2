#pragma once

// The home's plain rules: repeat texts, the next date of a job done on a
// day, due wordings of jobs and appliance warranties, contract states on a
// day, and the upcoming list. Dates are "yyyy-MM-dd"; today comes in.

#include "DueStatus.h"
#include "Record.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillor::home {

class HomeRules {
public:
    // "Doesn't repeat", "Every month", "Every 3 months".
    static QString repeatText(int every, const QString &unit);
    // "Energy", "TV & streaming", ...; "Other" for a kind not known.
    static QString contractKindLabel(const QString &kind);
    // `date` plus `every` weeks, months or years; a month step past the
    // end of a month lands on its last day (31 January + 1 month: 28/29 Feb).
    static QString stepDate(const QString &date, int every, const QString &unit);

    // "Overdue by 3 days", "Due today", "Due tomorrow", "Due in 12 days",
    // "Due <date>" (30-day window).
    static settings::DueStatus jobStatus(const records::Record &job, const QString &today);
    static QString jobDueText(const records::Record &job, const QString &today,
        const std::function<QString(const QString &)> &formatDate);

    // The warranty end an appliance shows: its Vault warranty's expiry when
    // linked and set, else its own `warrantyEnd`; "" when neither.
    using VaultExpiry = std::function<QString(const QString &vaultItemId)>;
    static QString warrantyDate(const records::Record &appliance, const VaultExpiry &vaultExpiry);
    // "Warranty ends in 45 days", "Warranty ended 2 days ago", "Warranty
    // until <date>" (60-day window); "" without a date.
    static QString warrantyText(const QString &warrantyDate, const QString &today,
        const std::function<QString(const QString &)> &formatDate);

    // The last day to cancel: end date minus the notice days; "" without end.
    static QString lastDayToCancel(const records::Record &contract);
    static bool isActive(const records::Record &contract, const QString &today);
    struct ContractStatus {
        // "open", "ended", "noticePassed", "remind" or "running".
        QString state;
        QString text;
        // "muted", "warning" or "danger".
        QString tone;
    };
    static ContractStatus contractStatus(const records::Record &contract, const QString &today,
        const std::function<QString(const QString &)> &formatDate);

    struct Upcoming {
        // "job", "contract" or "appliance".
        QString kind;
        records::Record record;
        QString date;
    };
    static QList<Upcoming> upcoming(const QList<records::Record> &jobs, const QList<records::Record> &contracts,
        const QList<records::Record> &appliances, const QString &today, int windowDays,
        const VaultExpiry &vaultExpiry);
};

} // namespace quillor::home
