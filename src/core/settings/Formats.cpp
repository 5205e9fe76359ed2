/*
 * Holds the current settings, the money formatter and the resolved time zone, and caches today's
 * date and the current minute as text so QML bindings can be notified when they change.
 * Construction and setSettings both go through applySettings before the clock is read, because the
 * zone it resolves decides which day and minute are current. Date, time and due-status calls
 * delegate to CalendarDate, TimeOfDay and DueStatus using the cached today. Parse results are
 * turned into maps of plain strings and numbers for QML.
 */
#include "Formats.h"

#include "AmountParser.h"
#include "CalendarDate.h"
#include "SettingsCatalogue.h"
#include "SettingsStore.h"
#include "TimeOfDay.h"
#include "TimeZones.h"

namespace quillor::settings {

namespace {

QString statusName(AmountParser::Status status)
{
    switch (status) {
    case AmountParser::Status::Empty:
        return QStringLiteral("empty");
    case AmountParser::Status::Invalid:
        return QStringLiteral("invalid");
    case AmountParser::Status::Valid:
        return QStringLiteral("valid");
    }
    return {};
}

QString statusName(TimeOfDay::Status status)
{
    switch (status) {
    case TimeOfDay::Status::Empty:
        return QStringLiteral("empty");
    case TimeOfDay::Status::Invalid:
        return QStringLiteral("invalid");
    case TimeOfDay::Status::Valid:
        return QStringLiteral("valid");
    }
    return {};
}

} // namespace

Formats::Formats(const Clock &clock, const Settings &settings, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settings)
    , m_money(settings.numberLocale, settings.currency)
{
    // This must run before the clock is read, because it sets m_zone, which decides the date and
    // minute stored here.
    applySettings(settings);
    const QDateTime now = m_clock.now().toTimeZone(m_zone);
    m_today = CalendarDate::fromDate(now.date());
    m_currentTime = now.time().toString(QStringLiteral("HH:mm"));
}

Formats::Formats(const Clock &clock, const SettingsStore &store, QObject *parent)
    : Formats(clock, store.settings(), parent)
{
    // The store's settings are read again on each change signal, and setSettings ignores a record
    // equal to the current one.
    connect(
        &store, &SettingsStore::changed, this, [this, &store] { setSettings(store.settings()); });
}

void Formats::applySettings(const Settings &settings)
{
    m_settings = settings;
    m_money = MoneyFormatter(settings.numberLocale, settings.currency);
    // Recorded before resolving, so usingDeviceZone reports when the settings' zone name was not
    // usable and the device zone is in use.
    m_deviceZone = !TimeZones::isUsable(settings.timeZone);
    m_zone = TimeZones::resolve(settings.timeZone);
}

void Formats::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    applySettings(settings);
    // changed is emitted before refresh, so its handlers still see the previous today and
    // currentTime; todayChanged and currentTimeChanged follow if the new zone moved them.
    ++m_revision;
    Q_EMIT changed();
    // A new zone can move today and the time of day.
    refresh();
}

void Formats::refresh()
{
    const QDateTime now = m_clock.now().toTimeZone(m_zone);
    const QString today = CalendarDate::fromDate(now.date());
    const QString currentTime = now.time().toString(QStringLiteral("HH:mm"));
    // Both comparisons are made and both fields stored before any signal, so a todayChanged
    // handler that reads currentTime already gets the new minute.
    const bool dayMoved = today != m_today;
    const bool minuteMoved = currentTime != m_currentTime;
    m_today = today;
    m_currentTime = currentTime;
    if (dayMoved)
        Q_EMIT todayChanged();
    if (minuteMoved)
        Q_EMIT currentTimeChanged();
}

QDate Formats::todayDate() const
{
    return CalendarDate::toDate(m_today);
}

QVariantList Formats::dateFormatChoices() const
{
    QVariantList choices;
    for (const QString &pattern : SettingsCatalogue::dateFormats()) {
        choices.append(QVariantMap {
            { QStringLiteral("value"), pattern },
            { QStringLiteral("label"),
                CalendarDate::format(m_today, pattern) + QStringLiteral("  (") + pattern.toLower()
                    + u')' },
        });
    }
    return choices;
}

QString Formats::date(const QString &date) const
{
    return CalendarDate::format(date, m_settings.dateFormat);
}

QString Formats::time(const QString &time) const
{
    return TimeOfDay::format(time, m_settings.timeFormat);
}

QString Formats::relativeDay(const QString &date) const
{
    const std::optional<qint64> ahead = CalendarDate::daysBetween(m_today, date);
    // A date that does not parse goes to date(), which hands text that is not a date back
    // unchanged.
    if (!ahead)
        return this->date(date);
    switch (*ahead) {
    case 0:
        return QStringLiteral("Today");
    case 1:
        return QStringLiteral("Tomorrow");
    case -1:
        return QStringLiteral("Yesterday");
    default:
        break;
    }
    // Seven days ahead falls back to the full date, so a weekday name always means the coming one
    // and never today's weekday a week later.
    if (*ahead >= 2 && *ahead <= 6)
        return CalendarDate::weekdayName(CalendarDate::toDate(date).dayOfWeek());
    return this->date(date);
}

QString Formats::dateOfMoment(const QString &iso) const
{
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Text that is not an ISO moment keeps its first ten characters, unconverted.
    if (!moment.isValid())
        return iso.left(10);
    // The moment is converted to the zone in use first, so a moment late in the evening in UTC can
    // fall on the next day in a zone ahead of UTC.
    return CalendarDate::fromDate(moment.toTimeZone(m_zone).date());
}

QString Formats::timeOfMoment(const QString &iso) const
{
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        return {};
    return moment.toTimeZone(m_zone).time().toString(QStringLiteral("HH:mm"));
}

QString Formats::addDays(const QString &date, int days) const
{
    return CalendarDate::addDays(date, days);
}

QVariant Formats::daysBetween(const QString &from, const QString &to) const
{
    const std::optional<qint64> days = CalendarDate::daysBetween(from, to);
    // An explicit null lets QML tell an invalid pair apart from zero days.
    return days ? QVariant(*days) : QVariant::fromValue(nullptr);
}

QString Formats::weekdayName(int dayOfWeek) const
{
    return CalendarDate::weekdayName(dayOfWeek);
}

DueStatus Formats::dueStatusOf(const QString &date, int windowDays) const
{
    return DueStatus::of(date, m_today, windowDays);
}

QVariantMap Formats::dueStatus(
    const QString &date, int windowDays, const QString &futureLabel, const QString &pastLabel) const
{
    const DueStatus status = dueStatusOf(date, windowDays);
    // The status is worked out twice, once here and once inside dueText; both use the same today,
    // so they agree.
    return {
        { QStringLiteral("status"), status.name() },
        { QStringLiteral("days"), status.days },
        { QStringLiteral("needsAttention"), status.needsAttention() },
        { QStringLiteral("text"), dueText(date, windowDays, futureLabel, pastLabel) },
    };
}

QString Formats::dueText(
    const QString &date, int windowDays, const QString &futureLabel, const QString &pastLabel) const
{
    return dueStatusOf(date, windowDays)
        .text(date, futureLabel, pastLabel, [this](const QString &d) { return this->date(d); });
}

QVariantMap Formats::parseAmount(const QString &text) const
{
    const AmountParser::Result result = AmountParser::parse(text);
    return { { QStringLiteral("status"), statusName(result.status) },
        { QStringLiteral("cents"), result.cents } };
}

QVariantMap Formats::parseTime(const QString &text) const
{
    const TimeOfDay::Result result = TimeOfDay::parse(text);
    return { { QStringLiteral("status"), statusName(result.status) },
        { QStringLiteral("time"), result.time } };
}

} // namespace quillor::settings
