#include "TaskSearch.h"

#include "TaskSchemas.h"
#include "TextFolding.h"

namespace quillor::tasks {

using records::Record;
using records::Value;

QString TaskSearch::searchText(const Record &task, const QString &listName)
{
    QString text = task.text(Title);
    const auto add = [&text](QStringView part, QStringView prefix = {}) {
        if (part.isEmpty())
            return;
        text.append(u'\n');
        text.append(prefix);
        text.append(part);
    };
    add(task.at(Notes).textView());
    add(listName);
    if (task.at(Tags).listSize() > 0) {
        for (const Value &tag : task.list(Tags))
            add(tag.textView(), u"#");
    }
    if (task.at(Subtasks).listSize() > 0) {
        for (const Value &subtask : task.list(Subtasks))
            add(subtask.toRecord().at(SubtaskTitle).textView());
    }
    return text;
}

const QString &TaskSearch::foldedText(const Record &task, const QString &listName)
{
    const QString id = task.text(Id);
    auto it = m_cache.find(id);
    if (it != m_cache.end() && it->task.isSharedWith(task) && it->listName == listName)
        return it->folded;
    Entry entry{task, listName, TextFolding::fold(searchText(task, listName))};
    if (it == m_cache.end())
        it = m_cache.insert(id, std::move(entry));
    else
        *it = std::move(entry);
    return it->folded;
}

bool TaskSearch::matches(const Record &task, const QString &listName, const QStringList &terms)
{
    return !terms.isEmpty() && TextFolding::containsAll(foldedText(task, listName), terms);
}

QList<Record> TaskSearch::filter(const QList<Record> &tasks, const QHash<QString, QString> &listNames,
                                 const QStringList &terms)
{
    QList<Record> found;
    if (terms.isEmpty())
        return found;
    // Entries of deleted tasks would pile up over a long session.
    if (m_cache.size() > 2 * tasks.size() + 64)
        m_cache.clear();
    for (const Record &task : tasks) {
        const Value &listId = task.at(ListId);
        const QString listName = listId.isEmptyValue() ? QString() : listNames.value(listId.toString());
        if (TextFolding::containsAll(foldedText(task, listName), terms))
            found.append(task);
    }
    return found;
}

} // namespace quillor::tasks
