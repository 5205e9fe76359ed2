/*
 * Keeps today, the selected day and the shown month as QDates, and hands them to QML as
 * "yyyy-MM-dd" text, converting in every getter and setter. Each setter compares with the stored
 * date and emits the one changed signal only on a real change. That signal makes title,
 * weekdayLabels and days re-read together. setToday also picks the shown month when none is set
 * yet, and showPrevious and showNext move it by one month. days turns each cell from gridOf into a
 * map.
 */
#include "MonthCalendar.h"

#include <QLocale>

namespace quillor::ui {

namespace {

QDate readDate(const QString &text)
{
    // Text in any other shape, including empty text, gives an invalid QDate. setToday and
    // setSelected store that invalid date, which reads back as empty text through writeDate.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString writeDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate firstOfMonth(const QDate &date)
{
    // Brings any day to the first of its month, so two days of one month compare equal: 2026-12-15
    // gives 2026-12-01.
    return QDate(date.year(), date.month(), 1);
}

const QLocale &english()
{
    // Month and day names come from one fixed English (UK) locale, built on first use, not from
    // the system locale.
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

} // namespace

MonthCalendar::MonthCalendar(QObject *parent)
    : QObject(parent)
{
}

void MonthCalendar::setWeekStartsOn(int weekStartsOn)
{
    // Every value other than 0 means Monday, so 7 or -1 both store 1.
    const int normal = weekStartsOn == 0 ? 0 : 1;
    if (normal == m_weekStartsOn)
        return;
    m_weekStartsOn = normal;
    Q_EMIT changed();
}

QString MonthCalendar::today() const
{
    return writeDate(m_today);
}

void MonthCalendar::setToday(const QString &today)
{
    const QDate date = readDate(today);
    if (date == m_today)
        return;
    m_today = date;
    // Until a month is chosen the grid shows today's.
    if (!m_month.isValid() && date.isValid())
        m_month = firstOfMonth(date);
    Q_EMIT changed();
}

QString MonthCalendar::selected() const
{
    return writeDate(m_selected);
}

void MonthCalendar::setSelected(const QString &selected)
{
    const QDate date = readDate(selected);
    if (date == m_selected)
        return;
    m_selected = date;
    Q_EMIT changed();
}

QString MonthCalendar::month() const
{
    return writeDate(m_month);
}

void MonthCalendar::setMonth(const QString &anyDay)
{
    const QDate date = readDate(anyDay);
    // Unreadable text is ignored, so the grid keeps its month once one is set. A day in the month
    // already shown changes nothing and emits nothing.
    if (!date.isValid() || firstOfMonth(date) == m_month)
        return;
    m_month = firstOfMonth(date);
    Q_EMIT changed();
}

QString MonthCalendar::title() const
{
    if (!m_month.isValid())
        return QString();
    return english().standaloneMonthName(m_month.month()) + QLatin1Char(' ') + QString::number(m_month.year());
}

QStringList MonthCalendar::weekdayLabels() const
{
    QStringList labels;
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday). With a Sunday start, first is 7, so i=0 gives
    // (6+0)%7+1 = 7 (Sunday) and i=1 wraps to 1 (Monday).
    const int first = m_weekStartsOn == 0 ? 7 : 1;
    for (int i = 0; i < 7; ++i)
        labels.append(english().dayName((first - 1 + i) % 7 + 1, QLocale::ShortFormat));
    return labels;
}

QList<QDate> MonthCalendar::gridOf(const QDate &month, int weekStartsOn)
{
    if (!month.isValid())
        return {};
    const QDate first = firstOfMonth(month);
    const int startDay = weekStartsOn == 0 ? 7 : 1;
    // Days between the week's first day and the first of the month.
    const int lead = (first.dayOfWeek() - startDay + 7) % 7;
    const int used = lead + first.daysInMonth();
    // Rounds up to whole weeks: lead 1 plus 31 days is 32 cells, which becomes 35 (five rows).
    // Lead 6 with 31 days gives 37, which becomes 42 (six rows).
    const int total = (used + 6) / 7 * 7;
    QList<QDate> grid;
    grid.reserve(total);
    for (int i = 0; i < total; ++i)
        grid.append(first.addDays(i - lead));
    return grid;
}

QVariantList MonthCalendar::days() const
{
    QVariantList days;
    for (const QDate &date : gridOf(m_month, m_weekStartsOn)) {
        days.append(QVariantMap {
            { QStringLiteral("date"), writeDate(date) },
            { QStringLiteral("day"), date.day() },
            { QStringLiteral("inMonth"), date.month() == m_month.month() },
            { QStringLiteral("isToday"), date == m_today },
            { QStringLiteral("isSelected"), date == m_selected },
            { QStringLiteral("label"), english().toString(date, QStringLiteral("dddd d MMMM yyyy")) },
        });
    }
    return days;
}

void MonthCalendar::showPrevious()
{
    if (!m_month.isValid())
        return;
    // The month held is always a first of the month, so stepping by a month lands on a first
    // again. While no month is set, both buttons do nothing.
    m_month = m_month.addMonths(-1);
    Q_EMIT changed();
}

void MonthCalendar::showNext()
{
    if (!m_month.isValid())
        return;
    m_month = m_month.addMonths(1);
    Q_EMIT changed();
}

QString MonthCalendar::nextMonday(const QString &today)
{
    const QDate date = readDate(today);
    if (!date.isValid())
        return QString();
    // Adds 8 minus the weekday: a Monday (1) adds 7, giving the following Monday, and a Sunday (7)
    // adds 1. A Monday therefore never returns itself.
    return writeDate(date.addDays(8 - date.dayOfWeek()));
}

} // namespace quillor::ui
