#pragma once

// The injected clock. "Now" never comes straight from the system clock in
// domain code: the composition root hands a SystemClock to the stores, and
// tests hand a FixedClock they can move.

#include <QDateTime>

namespace quillor {

class Clock
{
public:
    virtual ~Clock() = default;
    // The current moment, in UTC, with millisecond precision.
    virtual QDateTime now() const = 0;
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    // ISO 8601 UTC with milliseconds and a trailing "Z", as records store it.
    QString nowIso() const;
    static QString isoTimestamp(const QDateTime &moment);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime moment) : m_now(moment.toUTC()) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &moment) { m_now = moment.toUTC(); }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace quillor
