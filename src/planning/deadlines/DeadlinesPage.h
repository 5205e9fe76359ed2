#pragma once

// The deadlines page and editor (singleton `Deadlines`): the subtitle, the
// "Show" switch (in memory), the upcoming sections, the year overview, the
// done sections and history; the row of a deadline (also for the Today
// page's compact form); mark done with undo, reopen, new linked note and
// task; the editor's checks, reminder chips and link pickers; delete with
// undo.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::notes {
class NoteStore;
}
namespace quillor::tasks {
class TaskStore;
}
namespace quillor::records {
class Record;
}

namespace quillor::deadlines {

class DeadlineStore;

class DeadlinesPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // "upcoming", "year" or "done".
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantList attention READ attention NOTIFY changed)
    Q_PROPERTY(QVariantList later READ later NOTIFY changed)
    Q_PROPERTY(QVariantList finished READ finished NOTIFY changed)
    // [{id, title, text}], newest first, at most 100.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY yearChanged)
    Q_PROPERTY(bool isThisYear READ isThisYear NOTIFY yearChanged)
    Q_PROPERTY(QString yearCount READ yearCount NOTIFY changed)
    // Twelve [{name, current, entries: [{id, day, color, title, done, overdue}]}].
    Q_PROPERTY(QVariantList months READ months NOTIFY changed)
    // [{value, label, color}] and [{value, label}].
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList repeatOptions READ repeatOptions CONSTANT)

public:
    DeadlinesPage(DeadlineStore &store, notes::NoteStore &notes, tasks::TaskStore &tasks,
                  const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    // Navigation for the "open" actions and the new linked note.
    void setNavigate(std::function<void(const QString &)> navigate) { m_navigate = std::move(navigate); }

    QString state() const;
    QString errorText() const;
    int total() const;
    QString subtitle() const;
    QString view() const { return m_view; }
    void setView(const QString &view);
    QVariantList attention() const;
    QVariantList later() const;
    QVariantList finished() const;
    QVariantList history() const;
    int year() const { return m_year; }
    bool isThisYear() const;
    QString yearCount() const;
    QVariantList months() const;
    QVariantList categories() const;
    QVariantList repeatOptions() const;

    // A deadline as its row shows it: {id, title, done, month, day, color,
    // statusKind, statusLabel, dateText, repeatText, categoryLabel,
    // reminderText, notes: [{id, title}], tasks: [{id, title, completed, path}]}.
    Q_INVOKABLE QVariantMap row(const QString &id) const;
    QVariantMap rowOf(const records::Record &deadline) const;
    int attentionCount() const;

    Q_INVOKABLE void shiftYear(int by);
    Q_INVOKABLE void thisYear();

    Q_INVOKABLE void markDone(const QString &id);
    Q_INVOKABLE void reopen(const QString &id);
    Q_INVOKABLE void newLinkedNote(const QString &id);
    Q_INVOKABLE void newLinkedTask(const QString &id);
    Q_INVOKABLE void openNote(const QString &noteId);
    Q_INVOKABLE void openTask(const QString &taskId);

    // The editor. The form: {title, date, category, repeatUnit,
    // repeatInterval (text), reminderDays, notes, noteIds, taskIds}.
    Q_INVOKABLE QVariantMap newForm(const QString &title) const;
    Q_INVOKABLE QVariantMap editForm(const QString &id) const;
    // {field: message} for what is wrong; empty when it may be saved.
    Q_INVOKABLE QVariantMap formErrors(const QVariantMap &form) const;
    // Saves (creates when id is empty); false when not saved.
    Q_INVOKABLE bool save(const QString &id, const QVariantMap &form);
    // The chips: the standard offsets plus the selected ones, ascending,
    // each {days, label, selected}.
    Q_INVOKABLE QVariantList reminderChips(const QVariantList &selected) const;
    // The selection after ticking or unticking a chip; ticking while 8 are
    // selected keeps the 8 largest.
    Q_INVOKABLE QVariantList toggleReminder(const QVariantList &selected, int days) const;
    // {error} or {days: the new selection}.
    Q_INVOKABLE QVariantMap addCustomReminder(const QVariantList &selected, const QString &typed) const;
    Q_INVOKABLE QString unitWord(const QString &unit, const QString &interval) const;
    // [{id, label, hint}]: every note; open tasks plus the linked completed ones.
    Q_INVOKABLE QVariantList noteChoices() const;
    Q_INVOKABLE QVariantList taskChoices(const QVariantList &linked) const;

    Q_INVOKABLE QString deleteTitle(const QString &id) const;
    Q_INVOKABLE void deleteDeadline(const QString &id);
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void stateChanged();
    void changed();
    void viewChanged();
    void yearChanged();

private:
    QList<records::Record> openOthers() const;
    void navigate(const QString &path) const;

    DeadlineStore &m_store;
    notes::NoteStore &m_notes;
    tasks::TaskStore &m_tasks;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    std::function<void(const QString &)> m_navigate;
    QString m_view = QStringLiteral("upcoming");
    int m_year = 0;
};

} // namespace quillor::deadlines
