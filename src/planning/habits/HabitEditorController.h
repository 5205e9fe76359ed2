#pragma once

// The habit editor ("New habit" / "Edit habit") for QML (singleton
// `HabitEditor`): the form as one map written field by field, the field
// messages, the schedule hint under "How often", and saving with its toasts.
//
// Form fields: name, icon, color, type ("daily", "weekdays", "perWeek"),
// days (ISO weekdays), times.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}

namespace quillor::habits {

class HabitStore;

class HabitEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString habitId READ habitId NOTIFY formChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY formChanged)
    Q_PROPERTY(QString submitText READ submitText NOTIFY formChanged)
    Q_PROPERTY(QString scheduleHint READ scheduleHint NOTIFY formChanged)
    Q_PROPERTY(QString timesText READ timesText NOTIFY formChanged)
    // The seven weekday toggles in week-start order: {weekday, label, on}.
    Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY formChanged)
    Q_PROPERTY(QStringList icons READ icons CONSTANT)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    HabitEditorController(HabitStore &store, Toasts &toasts, QObject *parent = nullptr);

    QVariantMap form() const { return m_form; }
    QVariantMap errors() const { return m_errors; }
    bool editing() const { return !m_habitId.isEmpty(); }
    QString habitId() const { return m_habitId; }
    QString dialogTitle() const;
    QString submitText() const;
    QString scheduleHint() const;
    QString timesText() const;
    QVariantList weekdays() const;
    QStringList icons() const;
    QStringList colors() const;

    // A new habit: the first icon, the colour offered next, every day,
    // Monday to Friday and 3 a week ready when the type changes; `name`
    // preset from the palette.
    Q_INVOKABLE void startNew(const QString &name = QString());
    // False when the habit is gone.
    Q_INVOKABLE bool startEdit(const QString &id);
    Q_INVOKABLE void set(const QString &field, const QVariant &value);
    Q_INVOKABLE void toggleWeekday(int isoWeekday);
    // "Fewer times" / "More times", within 1 to 7.
    Q_INVOKABLE void stepTimes(int delta);
    // Validates, then creates or updates with its toast; false keeps the
    // dialog open (a field message, or the failure toast).
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void formChanged();
    void errorsChanged();

private:
    QVariantMap schedule() const;
    bool validate();

    HabitStore &m_store;
    Toasts &m_toasts;
    QString m_habitId;
    QVariantMap m_form;
    QVariantMap m_errors;
};

} // namespace quillor::habits
