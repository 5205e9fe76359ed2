#pragma once

// The job search: applications (store `careerApplications`, by `order`,
// then newest created first) and the career files (store `careerFiles`,
// oldest first) that the applications and the education log attach.
//
// Every write that changes an application's next action, company or stage
// keeps its reminder task in step (ReminderTasks); when the application
// cannot be written the task change is undone. A delete removes the
// applications, their CV and cover letter and their open reminders in one
// transaction across the career and task stores.

#include "CareerRules.h"

#include "CombinedStore.h"

#include <QDate>
#include <QVariantMap>

namespace quillor::tasks {
class TaskStore;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::career {

class CareerStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Applications = 0, Files = 1 };

    CareerStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                tasks::TaskStore &tasks, QObject *parent = nullptr);

    const QList<records::Record> &applications() const { return items(Applications); }
    records::Record findApplication(const QString &id) const { return find(Applications, id); }
    QDate today() const;
    const settings::Formats &formats() const { return m_formats; }
    tasks::TaskStore &taskStore() const { return m_tasks; }

    // Fields by schema name. The company is trimmed; a new application
    // comes first in its column.
    records::Record createApplication(const QVariantMap &fields);
    // "That application no longer exists." when gone.
    records::Record updateApplication(const QString &id, const QVariantMap &fields);
    // Moves a card to `stage`, before the card `beforeId` of that column or
    // at its end; a drop onto itself changes nothing.
    records::Record moveApplication(const QString &id, const QString &stage, const QDate &today,
                                    const QString &beforeId = QString());

    struct Removed {
        collections::ChangeSet own; // applications and their files
        collections::ChangeSet tasks;
        bool isEmpty() const { return own.isEmpty(); }
    };
    Removed deleteApplications(const QStringList &ids);
    void restoreRemoved(const Removed &removed);

    // Career files (see CareerFiles).
    records::Record storeFile(const QString &path);
    records::Record storeFileBytes(const QString &name, const QString &type, const QByteArray &bytes);
    void deleteFiles(const QStringList &ids);
    records::Record findFile(const QString &id) const { return id.isEmpty() ? records::Record() : find(Files, id); }

private:
    records::Record write(const QVariantMap &merged, bool withReminder);

    const settings::Formats &m_formats;
    tasks::TaskStore &m_tasks;
};

} // namespace quillor::career
