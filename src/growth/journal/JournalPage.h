#pragma once

// The journal page (singleton `Journal`): the day shown (from the address,
// today when the address holds no valid past date), its entry as a form that
// saves itself 600 ms after the last change, the streak, the week summary,
// the month calendar's moods and the recent entries, and delete with undo.

#include "JournalRules.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quillor {
class Autosave;
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::tasks {
class TaskStore;
}
namespace quillor::habits {
class HabitStore;
}

namespace quillor::journal {

class JournalStore;

class JournalPage : public QObject {
    Q_OBJECT
    // "loading", "ready" or "error".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

    Q_PROPERTY(QString date READ date NOTIFY dayChanged)
    Q_PROPERTY(QString today READ today NOTIFY dayChanged)
    Q_PROPERTY(bool isToday READ isToday NOTIFY dayChanged)
    Q_PROPERTY(QString dayName READ dayName NOTIFY dayChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dayChanged)
    Q_PROPERTY(QString previousDate READ previousDate NOTIFY dayChanged)
    Q_PROPERTY(bool endOfWeek READ endOfWeek NOTIFY dayChanged)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn NOTIFY dayChanged)

    Q_PROPERTY(int streak READ streak NOTIFY entriesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY entriesChanged)
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY entriesChanged)
    // Bumped on every change of the entries (calendar colours follow it).
    Q_PROPERTY(int revision READ revision NOTIFY entriesChanged)
    // [{date, symbol, dayName, snippet}], the eight newest.
    Q_PROPERTY(QVariantList recentEntries READ recentEntries NOTIFY entriesChanged)
    // {title, daysWritten, averageMood, tasksDone, habitCheckins,
    //  days: [{symbol, label}]}
    Q_PROPERTY(QVariantMap weekSummary READ weekSummary NOTIFY entriesChanged)

    // The form.
    Q_PROPERTY(int mood READ mood NOTIFY formChanged)
    Q_PROPERTY(QStringList gratitude READ gratitude NOTIFY formChanged)
    Q_PROPERTY(QString text READ text NOTIFY formChanged)
    Q_PROPERTY(bool hasReview READ hasReview NOTIFY formChanged)
    Q_PROPERTY(QVariantMap review READ review NOTIFY formChanged)
    // Bumped when the form is rebuilt from the store (fields reload).
    Q_PROPERTY(int formRevision READ formRevision NOTIFY formRebuilt)
    Q_PROPERTY(QStringList gratitudeErrors READ gratitudeErrors NOTIFY formChanged)
    Q_PROPERTY(QString textError READ textError NOTIFY formChanged)
    Q_PROPERTY(QVariantMap reviewErrors READ reviewErrors NOTIFY formChanged)
    Q_PROPERTY(QString saveStatus READ saveStatus NOTIFY saveStatusChanged)

    // [{value, symbol, label, color}] and the review prompts [{key, label, hint}].
    Q_PROPERTY(QVariantList moods READ moods CONSTANT)
    Q_PROPERTY(QVariantList reviewPrompts READ reviewPrompts CONSTANT)

public:
    static constexpr int ReviewPromptLimit = 5000;

    JournalPage(JournalStore &store, const tasks::TaskStore &tasks, const habits::HabitStore &habits,
                const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);
    ~JournalPage() override;

    QString state() const;
    QString errorText() const;
    QString date() const { return m_date; }
    QString today() const;
    bool isToday() const { return m_date == today(); }
    QString dayName() const;
    QString dateText() const;
    QString previousDate() const;
    bool endOfWeek() const;
    int weekStartsOn() const;
    int streak() const;
    QString subtitle() const;
    bool hasEntry() const;
    int revision() const { return m_revision; }
    QVariantList recentEntries() const;
    QVariantMap weekSummary() const;
    int mood() const { return m_mood; }
    QStringList gratitude() const { return m_gratitude; }
    QString text() const { return m_text; }
    bool hasReview() const { return m_review.has_value(); }
    QVariantMap review() const { return m_review.value_or(QVariantMap {}); }
    int formRevision() const { return m_formRevision; }
    QStringList gratitudeErrors() const;
    QString textError() const;
    QVariantMap reviewErrors() const;
    QString saveStatus() const;
    QVariantList moods() const;
    QVariantList reviewPrompts() const;
    Autosave &autosave() const { return *m_autosave; }

    // The day the address names: a valid "yyyy-MM-dd" not after today, else
    // today. Writes what is pending for the day shown before.
    Q_INVOKABLE void open(const QString &routeDate);
    // The address of a day: "/journal" for today.
    Q_INVOKABLE QString pathOf(const QString &date) const;
    Q_INVOKABLE QString nextDate() const;

    Q_INVOKABLE void chooseMood(int value);
    Q_INVOKABLE void setGratitude(int line, const QString &text);
    Q_INVOKABLE void setText(const QString &text);
    Q_INVOKABLE void startReview();
    Q_INVOKABLE void removeReview();
    Q_INVOKABLE void setReviewField(const QString &key, const QString &text);
    Q_INVOKABLE bool flush();

    // The mood of a day for the calendar: -1 without an entry, 0 for an
    // entry without a mood, else 1..5.
    Q_INVOKABLE int moodOf(const QString &date) const;
    Q_INVOKABLE QString moodColor(int value) const;
    // Writes what is pending, then answers the confirmation's text
    // ("Your entry for {date} will be deleted. ..."), empty when there is
    // nothing to delete.
    Q_INVOKABLE QString prepareDelete();
    Q_INVOKABLE void deleteEntry();
    // Reads the days with an entry again (after every change of the store).
    void refresh();
    // Loads the store again after a failed load.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void stateChanged();
    void dayChanged();
    void entriesChanged();
    void formChanged();
    void formRebuilt();
    void saveStatusChanged();

private:
    void rebuildForm();
    void formEdited();
    QByteArray formValue() const;
    bool formValid() const;
    void save();
    QString snippetOf(const records::Record &entry) const;

    JournalStore &m_store;
    const tasks::TaskStore &m_tasks;
    const habits::HabitStore &m_habits;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    Autosave *m_autosave = nullptr;
    QString m_date;
    QString m_formDate;
    int m_mood = 0;
    QStringList m_gratitude { QString(), QString(), QString() };
    QString m_text;
    std::optional<QVariantMap> m_review;
    int m_formRevision = 0;
    int m_revision = 0;
    JournalDays m_days;
    // The day's entry as the form last read or wrote it.
    records::Record m_formEntry;
};

} // namespace quillor::journal
