/*
 * Turns written tags into their stored form, tests a task for one tag, and gathers the distinct
 * tags of many tasks. Equality ignores case in all three: normalise and distinct compare
 * case-folded keys, while hasTag uses a case-insensitive compare.
 */
#include "TaskTags.h"

#include "TaskSchemas.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace quillor::tasks {

QStringList TaskTags::normalise(const QStringList &tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &written : tags) {
        QString tag = written.trimmed();
        // Only one "#" is dropped and the rest is trimmed again, so " # work" becomes "work" while
        // "##work" keeps "#work".
        if (tag.startsWith(u'#'))
            tag = tag.mid(1).trimmed();
        // A tag written as just "#" or spaces is empty by now and is dropped.
        if (tag.isEmpty())
            continue;
        const QString key = tag.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(tag);
    }
    return result;
}

bool TaskTags::hasTag(const records::Record &task, const QString &tag)
{
    if (tag.isEmpty())
        return true;
    const records::Value &tags = task.at(Tags);
    const records::ValueList list = tags.toList();
    for (const records::Value &value : list) {
        // Tags are compared here with Qt::CaseInsensitive, not by folding as in normalise.
        if (value.textView().compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList TaskTags::distinct(const QList<records::Record> &tasks)
{
    QStringList result;
    QSet<QString> seen;
    for (const records::Record &task : tasks) {
        // Tasks without tags are passed over before their list is read.
        if (task.at(Tags).listSize() == 0)
            continue;
        for (const records::Value &value : task.list(Tags)) {
            const QString tag = value.toString();
            const QString key = tag.toCaseFolded();
            // Empty stored tags are skipped, and each folded key is taken once, so "Work" and
            // "work" on two tasks give one entry.
            if (tag.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            result.append(tag);
        }
    }
    // Alphabetical as people read it ("apple" before "Errands"), whatever
    // the process locale is.
    QCollator collator { QLocale(QLocale::English) };
    std::sort(result.begin(), result.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return result;
}

} // namespace quillor::tasks
