#pragma once

// Locks Quillor after the configured idle minutes. Activity anywhere in
// the application (pointer press, key press, wheel, touch) counts; the
// check runs every 15 seconds and whenever the window is shown or hidden.
// Time with the window hidden or the machine asleep counts as inactivity,
// because the check compares clock times rather than counting ticks.

#include <QObject>
#include <QTimer>

namespace quillor {
class Clock;
}

namespace quillor::lock {

class LockController;

class AutoLock : public QObject
{
    Q_OBJECT

public:
    static constexpr int CheckIntervalMs = 15000;

    AutoLock(LockController &lock, const Clock &clock, QObject *parent = nullptr);

    // 0 means never.
    void setMinutes(int minutes);
    int minutes() const { return m_minutes; }
    bool isArmed() const { return m_timer.isActive(); }

    // Records activity now.
    void noteActivity();
    // Locks when the idle time has reached the limit.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rearm();

    LockController &m_lock;
    const Clock &m_clock;
    QTimer m_timer;
    int m_minutes = 15;
    qint64 m_lastActivityMs = 0;
};

} // namespace quillor::lock
