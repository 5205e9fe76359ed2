/*
 * Idle locking for an unlocked vault. A 15-second timer and window show, hide and expose events
 * call check, which compares the clock with the last recorded activity, while an application-wide
 * event filter refreshes that time on input. rearm starts the timer only when the controller
 * reports unlocked and minutes exceed zero, and runs on every status change.
 */
#include "AutoLock.h"

#include "Clock.h"
#include "LockController.h"

#include <QCoreApplication>
#include <QEvent>

namespace quillor::lock {

AutoLock::AutoLock(LockController &lock, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_lock(lock)
    , m_clock(clock)
{
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AutoLock::check);
    connect(&m_lock, &LockController::statusChanged, this, &AutoLock::rearm);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    rearm();
}

void AutoLock::setMinutes(int minutes)
{
    // Clamped to 0..240, e.g. 300 becomes 240 and -5 becomes 0, which turns locking off.
    minutes = qBound(0, minutes, 240);
    if (minutes == m_minutes)
        return;
    m_minutes = minutes;
    rearm();
}

void AutoLock::rearm()
{
    const bool active = m_lock.status() == QLatin1String("unlocked") && m_minutes > 0;
    if (active) {
        // Arming restarts the idle count, so time spent locked never counts against a fresh
        // unlock.
        m_lastActivityMs = m_clock.nowMs();
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void AutoLock::noteActivity()
{
    m_lastActivityMs = m_clock.nowMs();
}

void AutoLock::check()
{
    if (!m_timer.isActive())
        return;
    if (m_clock.nowMs() - m_lastActivityMs >= qint64(m_minutes) * 60000)
        m_lock.lockNow();
}

// Input refreshes activity only while armed; window events run check at once, so a return after
// sleep locks without waiting for the next tick. Events are never consumed.
bool AutoLock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        if (m_timer.isActive())
            noteActivity();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Expose:
        if (watched->isWindowType())
            check();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillor::lock
