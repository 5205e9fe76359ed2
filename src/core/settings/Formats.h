#pragma once

// The formatting bundle every screen and module formats through: "today" in
// the settings' time zone, dates, times, relative days, money, the due
// status, and the two parsers. Built from the current settings and the
// injected clock; the composition root keeps it in step with the settings
// store and hands it to QML as a singleton.
//
// "Today" is held, not read on every call: refresh() (every 30 seconds and
// when the window gains focus) re-reads the clock and emits todayChanged
// when the day moved on, so bindings on `today` follow midnight in the
// configured zone without a restart. A zone the date library does not
// accept falls back to the device's own zone.

#include "DueStatus.h"
#include "MoneyFormatter.h"
#include "Settings.h"

#include "Clock.h"

#include <QDate>
#include <QObject>
#include <QTimeZone>
#include <QVariant>

namespace quillor::settings {

class SettingsStore;

class Formats : public QObject {
    Q_OBJECT
    // "yyyy-MM-dd", as of the last refresh.
    Q_PROPERTY(QString today READ today NOTIFY todayChanged)
    // "HH:mm", as of the last refresh.
    Q_PROPERTY(QString currentTime READ currentTime NOTIFY currentTimeChanged)
    // The settings' zone name (even when it is not usable), and whether the
    // date functions fell back to the device's zone.
    Q_PROPERTY(QString timeZone READ timeZone NOTIFY changed)
    Q_PROPERTY(bool usingDeviceZone READ usingDeviceZone NOTIFY changed)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn NOTIFY changed)
    // The prefix of money fields: "€", "US$", or the code.
    Q_PROPERTY(QString currencySymbol READ currencySymbol NOTIFY changed)
    Q_PROPERTY(QString decimalSeparator READ decimalSeparator NOTIFY changed)
    // The date format choices labelled with today's date in each format:
    // {"value": "d MMM yyyy", "label": "1 Mar 2024  (d mmm yyyy)"}.
    Q_PROPERTY(QVariantList dateFormatChoices READ dateFormatChoices NOTIFY todayChanged)
    // Grows by one whenever the formats change; a binding that calls the
    // functions below reads it to be re-evaluated then.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    Formats(const Clock &clock, const Settings &settings, QObject *parent = nullptr);
    // Follows the store: every change of its record reaches this bundle.
    Formats(const Clock &clock, const SettingsStore &store, QObject *parent = nullptr);

    void setSettings(const Settings &settings);
    const Settings &settings() const { return m_settings; }

    QString today() const { return m_today; }
    QDate todayDate() const;
    QString currentTime() const { return m_currentTime; }
    QString timeZone() const { return m_settings.timeZone; }
    bool usingDeviceZone() const { return m_deviceZone; }
    int weekStartsOn() const { return m_settings.weekStartsOn; }
    QString currencySymbol() const { return m_money.symbol(); }
    QString decimalSeparator() const { return m_money.decimalSeparator(); }
    int revision() const { return m_revision; }
    QVariantList dateFormatChoices() const;
    // The zone in use (the settings' or the device's).
    const QTimeZone &zone() const { return m_zone; }
    const MoneyFormatter &money() const { return m_money; }

    // Re-reads the clock; emits todayChanged when the date moved and
    // currentTimeChanged when the minute did.
    Q_INVOKABLE void refresh();

    // A calendar date in the settings' date format; other text unchanged.
    Q_INVOKABLE QString date(const QString &date) const;
    // "HH:mm" in the settings' time format; other text unchanged.
    Q_INVOKABLE QString time(const QString &time) const;
    // "Today", "Tomorrow", "Yesterday", the weekday for 2 to 6 days ahead,
    // else the formatted date.
    Q_INVOKABLE QString relativeDay(const QString &date) const;

    // Money in whole units and in cents for the settings' locale and currency.
    Q_INVOKABLE QString currency(double units) const { return m_money.format(units); }
    Q_INVOKABLE QString currencyCents(qint64 cents) const { return m_money.formatCents(cents); }
    // Whole units without decimals (chart axes).
    Q_INVOKABLE QString currencyWhole(qint64 units) const { return m_money.formatWhole(units); }
    // A money field's text after editing: "1234,50" for nl-NL.
    Q_INVOKABLE QString plainAmount(qint64 cents) const { return m_money.plainAmount(cents); }

    // The calendar date and the time of day ("HH:mm") of an ISO timestamp in
    // the zone in use. dateOfMoment falls back to the timestamp's first ten
    // characters, timeOfMoment to empty text.
    Q_INVOKABLE QString dateOfMoment(const QString &iso) const;
    Q_INVOKABLE QString timeOfMoment(const QString &iso) const;

    // Calendar arithmetic: empty text / null for dates that are not valid.
    Q_INVOKABLE QString addDays(const QString &date, int days) const;
    Q_INVOKABLE QVariant daysBetween(const QString &from, const QString &to) const;
    Q_INVOKABLE QString weekdayName(int dayOfWeek) const;

    DueStatus dueStatusOf(const QString &date, int windowDays) const;
    // {"status": "none"|"overdue"|"today"|"soon"|"later", "days": n,
    //  "needsAttention": bool, "text": the wording with the given labels}
    Q_INVOKABLE QVariantMap dueStatus(const QString &date, int windowDays,
        const QString &futureLabel = {}, const QString &pastLabel = {}) const;
    Q_INVOKABLE QString dueText(const QString &date, int windowDays, const QString &futureLabel,
        const QString &pastLabel) const;

    // {"status": "empty"|"invalid"|"valid", "cents": n}
    Q_INVOKABLE QVariantMap parseAmount(const QString &text) const;
    // {"status": "empty"|"invalid"|"valid", "time": "HH:mm"}
    Q_INVOKABLE QVariantMap parseTime(const QString &text) const;

Q_SIGNALS:
    void changed();
    void todayChanged();
    void currentTimeChanged();

private:
    void applySettings(const Settings &settings);

    const Clock &m_clock;
    Settings m_settings;
    MoneyFormatter m_money;
    QTimeZone m_zone;
    bool m_deviceZone = false;
    QString m_today;
    QString m_currentTime;
    int m_revision = 0;
};

} // namespace quillor::settings
