#pragma once

// The education log (store `peActivities`, newest date first, then newest
// created), the courses (store `courses`, by title) and the education
// settings (store `careerSettings`, the single record "pe"), with their
// operations. Saving a course keeps its renewal reminder task in step; a
// delete removes the record with its certificate file and (for a course
// that is not completed) its open reminder task in one transaction.

#include "EducationRules.h"

#include "CombinedStore.h"

#include <QDate>
#include <QVariantMap>

namespace quillor::tasks {
class TaskStore;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::education {

class EducationStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Activities = 0, Courses = 1, SettingsKind = 2 };

    EducationStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                   tasks::TaskStore &tasks, QObject *parent = nullptr);

    // The store that holds career files (certificates); files are left
    // alone while there is none.
    void setFileStore(collections::CombinedStore *files);
    collections::CombinedStore *fileStore() const { return m_files; }
    // The file record with this id, or a null record.
    records::Record findFile(const QString &id) const;
    // Stores a chosen certificate (at most 10 MB, checked before reading)
    // and deletes files (empty ids ignored); both need the file store.
    records::Record storeFile(const QString &path);
    void deleteFiles(const QStringList &ids);

    const QList<records::Record> &activities() const { return items(Activities); }
    const QList<records::Record> &courses() const { return items(Courses); }
    records::Record storedSettings() const { return find(SettingsKind, QStringLiteral("pe")); }
    PeSettings settings() const;
    QDate today() const;
    const settings::Formats &formats() const { return m_formats; }
    tasks::TaskStore &taskStore() const { return m_tasks; }

    // Creates (empty id) or updates an activity: the activity trimmed,
    // hours rounded to two decimals and above 0.
    records::Record saveActivity(const QString &id, const QVariantMap &fields);
    // Merges into the stored settings, or into the ones in effect.
    records::Record saveSettings(const QVariantMap &fields);
    // Creates or updates a course: progress 100 when completed, then its
    // reminder task (see ReminderTasks) stored as `reminderTaskId`. When the
    // course cannot be written the task change is undone.
    records::Record saveCourse(const QString &id, const QVariantMap &fields);

    struct Removed {
        collections::ChangeSet own;
        collections::ChangeSet files;
        collections::ChangeSet tasks;
        bool isEmpty() const { return own.isEmpty(); }
    };
    Removed deleteActivity(const QString &id);
    Removed deleteCourse(const QString &id);
    // Puts all of it back, in one transaction.
    void restoreRemoved(const Removed &removed);

    using CombinedStore::clearAll;

private:
    Removed deleteWith(int kind, const QString &id, const QString &fileId, const QString &taskId);

    const settings::Formats &m_formats;
    tasks::TaskStore &m_tasks;
    collections::CombinedStore *m_files = nullptr;
};

} // namespace quillor::education
