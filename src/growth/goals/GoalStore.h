#pragma once

// Goals (kind 0, store `goals`, by `order` then `createdAt`), their weekly
// check-ins (kind 1, `goalCheckins`, by date then `createdAt`), dreams
// (kind 2, `dreams`, by `order` then newest first) and letters to the
// future self (kind 3, `futureLetters`, by `openOn`), in memory while
// unlocked, with the operations of the Dreams & Goals screens.
//
// Every write follows the collection-store edit pattern (locked error,
// strict validation, one transaction); deletes return what they removed,
// which restore() puts back unchanged.

#include "CombinedStore.h"

#include <QVariantMap>

namespace quillor::settings {
class Formats;
}

namespace quillor::goals {

class GoalStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Goals = 0, Checkins = 1, Dreams = 2, Letters = 3 };

    GoalStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
              QObject *parent = nullptr);

    const QList<records::Record> &goals() const { return items(Goals); }
    const QList<records::Record> &checkins() const { return items(Checkins); }
    const QList<records::Record> &dreams() const { return items(Dreams); }
    const QList<records::Record> &letters() const { return items(Letters); }
    const settings::Formats &formats() const { return m_formats; }
    // Today in the settings' time zone, as whole days since 1970-01-01.
    qint32 today() const;

    // --- goals ---------------------------------------------------------------
    // Title and description trimmed, duplicate task and habit ids removed,
    // `order` one past the highest; active unless the fields say otherwise.
    records::Record createGoal(const QVariantMap &fields);
    // Merged over the stored goal, trimmed and deduplicated as above.
    records::Record updateGoal(const QString &id, const QVariantMap &changes);
    // Merged as given (key results, milestones, plan, health, links).
    records::Record patchGoal(const QString &id, const QVariantMap &changes);
    // `achievedAt` keeps its value or becomes now when the goal becomes
    // achieved, and is cleared otherwise.
    records::Record setGoalStatus(const QString &id, const QString &status);
    // Puts back a status and `achievedAt` exactly as they were (undo).
    records::Record restoreGoalStatus(const QString &id, const QString &status, const QVariant &achievedAt);
    // Flips one milestone's `done`; `doneAt` is now or cleared.
    records::Record toggleMilestone(const QString &goalId, const QString &milestoneId);
    collections::ChangeSet deleteGoal(const QString &id);

    // --- check-ins -----------------------------------------------------------
    // The typed values of the goal's manual key results become their
    // `current`, and the check-in (date, confidence, wentWell, blocker,
    // nextStep, nextTaskId, krValues, progress) is added, in one transaction.
    records::Record saveCheckin(const QString &goalId, const QVariantMap &fields);
    collections::ChangeSet deleteCheckin(const QString &id);

    // --- dreams --------------------------------------------------------------
    // No id: a new dream placed first; else merged over the stored dream.
    records::Record saveDream(const QString &id, const QVariantMap &fields);
    records::Record markDreamAchieved(const QString &id, const QString &date, const QString &reflection,
                                      const QStringList &photos);
    records::Record letDreamGo(const QString &id, const QString &reason);
    records::Record putDreamBack(const QString &id);
    // A goal made from the dream (see the goal fields below); a dream still
    // `dreaming` moves on to `planning`. Both in one transaction.
    records::Record turnDreamIntoGoal(const QString &id);
    collections::ChangeSet deleteDream(const QString &id);

    // --- letters -------------------------------------------------------------
    records::Record writeLetter(const QString &title, const QString &body, const QString &openOn,
                                const QString &goalId);
    // Sets `openedAt` the first time only.
    records::Record markLetterOpened(const QString &id);
    void deleteLetter(const QString &id);

    using CombinedStore::clearAll;

private:
    QVariantMap goalFields(const QVariantMap &fields, bool trim) const;
    double nextGoalOrder() const;

    const settings::Formats &m_formats;
};

} // namespace quillor::goals
