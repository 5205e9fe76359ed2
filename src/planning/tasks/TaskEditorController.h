#pragma once

// The task editor's form ("New task" / "Edit task"): its values, the field
// messages, the live repeat summary, and saving through the store. One
// instance serves the editor that the shell mounts once; QML binds to
// `form` and `errors` and writes every change through set().
//
// Form fields (all in `form`):
//   title, notes, listId ("" for Inbox), priority, dueDate ("yyyy-MM-dd" or
//   ""), time (as typed), repeat ("never", "daily", "weekly", "monthly",
//   "yearly", "custom"), interval (text), unit ("daily" ... "yearly"),
//   weekdays (ISO numbers), endType ("never", "onDate", "afterCount"),
//   endDate, endCount (text), tags (list), subtasks ([{id, title, done}]),
//   newSubtask (the text of the "Add a subtask" field).
//
// Errors are keyed by field: "title", "notes", "time", "repeat", "interval",
// "endDate", "endCount", "tags", "subtasks.<row>". Changing a field clears
// its own message.

#include "Record.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::tasks {

class TaskStore;

class TaskEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    // The id of the task being edited; empty for a new task.
    Q_PROPERTY(QString taskId READ taskId NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY formChanged)
    Q_PROPERTY(QString submitText READ submitText NOTIFY formChanged)
    Q_PROPERTY(bool repeating READ repeating NOTIFY formChanged)
    // "Every 2 weeks on Mon, Fri. When you complete it, the next one is
    // created automatically."; empty when the form does not repeat or its
    // repeat fields do not make a rule yet.
    Q_PROPERTY(QString summary READ summary NOTIFY formChanged)
    Q_PROPERTY(int subtasksDone READ subtasksDone NOTIFY formChanged)
    Q_PROPERTY(int subtasksTotal READ subtasksTotal NOTIFY formChanged)
    // "14:30", or "2:30 PM" with the 12-hour setting.
    Q_PROPERTY(QString timePlaceholder READ timePlaceholder NOTIFY optionsChanged)
    // [{"value", "label"}] for the choices of the form.
    Q_PROPERTY(QVariantList listChoices READ listChoices NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList priorityChoices READ priorityChoices CONSTANT)
    Q_PROPERTY(QVariantList repeatChoices READ repeatChoices CONSTANT)
    Q_PROPERTY(QVariantList unitChoices READ unitChoices CONSTANT)
    Q_PROPERTY(QVariantList endChoices READ endChoices CONSTANT)
    // [{"day": ISO weekday, "label": "Mon"}] in the week-start order.
    Q_PROPERTY(QVariantList weekdayChoices READ weekdayChoices NOTIFY optionsChanged)

public:
    static constexpr int IntervalLimit = 365;
    static constexpr int CountLimit = 999;
    static constexpr int DefaultEndCount = 10;
    static constexpr int TagLimit = 20;

    TaskEditorController(TaskStore &store, const settings::Formats &formats, Toasts &toasts,
        QObject *parent = nullptr);

    QVariantMap form() const { return m_form; }
    QVariantMap errors() const { return m_errors; }
    QString taskId() const { return m_taskId; }
    bool editing() const { return !m_taskId.isEmpty(); }
    QString dialogTitle() const;
    QString submitText() const;
    bool repeating() const;
    QString summary() const;
    int subtasksDone() const;
    int subtasksTotal() const;
    QString timePlaceholder() const;
    QVariantList listChoices() const;
    QVariantList priorityChoices() const;
    QVariantList repeatChoices() const;
    QVariantList unitChoices() const;
    QVariantList endChoices() const;
    QVariantList weekdayChoices() const;

    // An empty form for a new task with the page's presets: "listId",
    // "dueDate", "tags".
    Q_INVOKABLE void startNew(const QVariantMap &presets = {});
    // The form of an existing task; false (and a toast) when it is gone.
    Q_INVOKABLE bool startEdit(const QString &id);

    // Sets one field. Clearing the due date clears the time.
    Q_INVOKABLE void set(const QString &field, const QVariant &value);
    Q_INVOKABLE void toggleWeekday(int isoWeekday);
    // Adds the "Add a subtask" text as a subtask and empties the field.
    Q_INVOKABLE void addSubtask();
    Q_INVOKABLE void removeSubtask(int row);
    // field is "title" or "done".
    Q_INVOKABLE void setSubtask(int row, const QString &field, const QVariant &value);
    // Leaving the time field: a time that reads is written in the user's format.
    Q_INVOKABLE void finishTime();

    // Checks every field, fills `errors`, and answers whether the form is sound.
    Q_INVOKABLE bool validate();
    // Validates and writes the task, with its toast. True when the dialog
    // may close; false when it stays open (a field message or a failure toast).
    Q_INVOKABLE bool save();

    // The record fields the form stands for (after validate() passed).
    QVariantMap fields() const;

Q_SIGNALS:
    void formChanged();
    void errorsChanged();
    void optionsChanged();

private:
    void reset(const QVariantMap &form, const QString &taskId);
    void setError(const QString &field, const QString &message);
    void clearError(const QString &field);
    // The rule the repeat fields make, or an empty map (never, or not readable yet).
    QVariantMap ruleFields(bool forSummary) const;
    QVariantList subtaskList() const;

    TaskStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QVariantMap m_form;
    QVariantMap m_errors;
    QString m_taskId;
};

} // namespace quillor::tasks
