#pragma once

// Saving a form as the user types (note bodies, journal entries, checklist
// editing). The form hands its value, serialised, to changed(); a value that
// differs from the last one saved makes the status "pending" and (re)starts
// a 600 ms timer; when it fires and the form is valid the save step runs
// ("saving", then "saved"). A failing save step (it throws quillor::Error)
// sets "error", forgets the last saved value so the next change or flush
// tries again, and reports "Could not save your changes." once until a save
// succeeds. flush() writes a pending value at
// once: call it when the window is hidden, the page is left or the form
// closes. The status texts are "Saving…", "Saved" and "Not saved".

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace quillor {

class Toasts;

class Autosave : public QObject {
    Q_OBJECT
    // "idle", "pending", "saving", "saved" or "error".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // "Saving…" (pending or saving), "Saved", "Not saved" (a failed save, or
    // a change held back because the form is not valid), or empty.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)

public:
    static constexpr int DelayMs = 600;

    // `save` writes the form's current value; `valid` says whether it may be
    // written now (an empty function: always).
    Autosave(Toasts &toasts, std::function<void()> save, std::function<bool()> valid = {},
             QObject *parent = nullptr);
    ~Autosave() override;

    QString status() const { return m_status; }
    QString statusText() const;
    bool isPending() const;

    // A form opened with this value, as stored: nothing to save; status idle.
    void reset(const QByteArray &saved);
    // The form's value after a change.
    void changed(const QByteArray &value);
    // Saves a pending value now (when valid). True unless the save failed.
    Q_INVOKABLE bool flush();

Q_SIGNALS:
    void statusChanged();

private:
    void setStatus(const QString &status);
    bool saveNow();

    Toasts &m_toasts;
    std::function<void()> m_save;
    std::function<bool()> m_valid;
    QTimer *m_timer = nullptr;
    QByteArray m_saved;
    QByteArray m_current;
    bool m_hasSaved = false;
    bool m_reported = false;
    QString m_status = QStringLiteral("idle");
};

} // namespace quillor
