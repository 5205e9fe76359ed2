#pragma once

// The job search's arithmetic, without a store: the stages of the board,
// the dates a stage change fills in, where a dropped card lands, the
// reminder of an application's next action, the statistics and the next
// actions due.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::career {

struct Stage {
    QString value;
    QString label;
    QString colour;
};

struct StageDates {
    QDate applied; // invalid for none
    QDate response;
};

struct ApplicationStats {
    int applied = 0;
    int responded = 0;
    std::optional<double> responseRate; // 0..1
    std::optional<double> averageDaysToReply;
    QList<QDate> months; // the first day of each of the twelve months, oldest first
    QList<int> perMonth; // applications applied in each of them
};

class CareerRules {
public:
    // In board order: saved, applied, interview, offer, rejected, withdrawn.
    static const QList<Stage> &stages();
    static QString stageLabel(const QString &stage);
    // "role · company", or the company alone: how the palette names it.
    static QString searchTitle(const records::Record &application);
    static QString stageColour(const QString &stage);
    // Open unless rejected or withdrawn.
    static bool isOpen(const QString &stage);

    // The applied date stays, or becomes today for a stage past "saved"
    // (other than "withdrawn"); the reply date stays, or becomes today for
    // interview, offer or rejected once there is an applied date.
    static StageDates stageDates(const QDate &applied, const QDate &response, const QString &newStage,
                                 const QDate &today);

    // The order of a card dropped before the card `beforeId` of a column
    // (the column's other cards in list order: their ids and orders), or at
    // its end when the id is not among them.
    static double dropOrder(const QStringList &columnIds, const QList<double> &columnOrders, const QString &beforeId,
                            double ownOrder);

    // The reminder task of an application: its title ("" for none: closed
    // applications), its due date and notes.
    static QString reminderTitle(const records::Record &application);
    static QString reminderNotes(const records::Record &application);

    static ApplicationStats statistics(const QList<records::Record> &applications, const QDate &today);

    // Open applications with a next action date on or before today + days,
    // by that date.
    static QList<records::Record> nextActionsDue(const QList<records::Record> &applications, const QDate &today,
                                                 int days = 7);

    // "{n} B", "{n} KB" (rounded) below 1 MB, else "{x.x} MB".
    static QString sizeText(qint64 bytes);
};

} // namespace quillor::career
