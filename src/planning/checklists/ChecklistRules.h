#pragma once

// The rules of checklists that need no store: making a run from a template,
// progress, the duration text, the name of a copy, item counts and the
// schedule line of a template card.

#include "Record.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quillor::checklists {

struct Progress {
    int done = 0;
    int total = 0;
    // done / total * 100, rounded down; 0 without items.
    int percent() const { return total > 0 ? done * 100 / total : 0; }
    friend bool operator==(const Progress &, const Progress &) = default;
};

class ChecklistRules {
public:
    // The values of a new run started from a template at `nowMs`: name and
    // colour copied, each section kept with its id and title and only its
    // items with text (trimmed, not done, ids kept); sections left without
    // items and without a title are dropped. `scheduledFor` is set when a
    // schedule started it. The run has no id yet.
    static QVariantMap runFromTemplate(const records::Record &checklistTemplate, qint64 nowMs,
                                       const std::optional<QDate> &scheduledFor = std::nullopt);

    static Progress progress(const records::Record &run);
    // Items of a template whose text is not blank.
    static int itemCount(const records::Record &checklistTemplate);

    // "under a minute", "{m} min", "{h} h" (+ " {m} min"), "{d} days".
    static QString duration(qint64 fromMs, qint64 toMs);

    // The first 113 UTF-16 units of the name, without cutting a surrogate
    // pair in two, followed by " (copy)".
    static QString copyName(const QString &name);

    // "Schedule finished", "Schedule paused", or the repeat summary followed
    // by " · next: " and the relative day of the next date; empty without a
    // schedule.
    static QString scheduleLine(const records::Record &checklistTemplate, int weekStartsOn,
                                const std::function<QString(const QDate &)> &formatDate,
                                const std::function<QString(const QDate &)> &relativeDay);

    // "{n} item{s}" and the like.
    static QString count(int n, const QString &word);
};

} // namespace quillor::checklists
