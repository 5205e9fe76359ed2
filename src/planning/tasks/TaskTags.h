#pragma once

// Tags of tasks: their normal form, the filter by tag and the distinct tag
// list offered by the tag filter and the tag input.

#include "Record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillor::tasks {

class TaskTags {
public:
    // Each tag trimmed, one leading "#" dropped, empty tags dropped, and of
    // tags equal ignoring case only the first kept, as first written:
    // " #Work", "work", "WORK " -> "Work".
    static QStringList normalise(const QStringList &tags);

    // Whether one of the task's tags equals `tag` ignoring case. An empty
    // filter lets every task pass.
    static bool hasTag(const records::Record &task, const QString &tag);

    // Every tag of these tasks, one writing per tag ignoring case (the first
    // met), sorted alphabetically by an English collation.
    static QStringList distinct(const QList<records::Record> &tasks);
};

} // namespace quillor::tasks
