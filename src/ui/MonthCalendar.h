#pragma once

// The month grid of the date picker: the weeks of one month laid out from
// the week-start day (Monday, or Sunday when weekStartsOn is 0), with the
// days of the neighbouring months filling the first and last week, and
// which day is today and which is chosen. Dates are "yyyy-MM-dd" text, as
// records keep them.

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quillor::ui {

class MonthCalendar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 1 = weeks start on Monday, 0 = on Sunday.
    Q_PROPERTY(int weekStartsOn READ weekStartsOn WRITE setWeekStartsOn NOTIFY changed)
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY changed)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY changed)
    // Any day of the month shown; the grid shows its month.
    Q_PROPERTY(QString month READ month WRITE setMonth NOTIFY changed)
    // "December 2026".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "Mon" ... in the week-start order.
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels NOTIFY changed)
    // Whole weeks: [{"date", "day", "inMonth", "isToday", "isSelected", "label"}],
    // label being the full date ("Tuesday 15 December 2026").
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)

public:
    explicit MonthCalendar(QObject *parent = nullptr);

    int weekStartsOn() const { return m_weekStartsOn; }
    void setWeekStartsOn(int weekStartsOn);
    QString today() const;
    void setToday(const QString &today);
    QString selected() const;
    void setSelected(const QString &selected);
    QString month() const;
    void setMonth(const QString &anyDay);
    QString title() const;
    QStringList weekdayLabels() const;
    QVariantList days() const;

    Q_INVOKABLE void showPrevious();
    Q_INVOKABLE void showNext();

    // The first Monday strictly after `today` ("Next week"); empty for text
    // that is not a date.
    Q_INVOKABLE static QString nextMonday(const QString &today);
    // The days from the first of the grid to the last, by whole weeks.
    static QList<QDate> gridOf(const QDate &month, int weekStartsOn);

Q_SIGNALS:
    void changed();

private:
    int m_weekStartsOn = 1;
    QDate m_today;
    QDate m_selected;
    QDate m_month; // the first of the month shown
};

} // namespace quillor::ui
