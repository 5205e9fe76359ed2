/*
 * Builds the QML view of the meters: one card per meter from the meter store's records, and the
 * meter and reading edits the page asks for. The constructor ties refresh to the store's state and
 * item signals and to the format settings. Any data, date or number-format change therefore
 * rebuilds every card in m_cards and emits changed, which every read property uses as its notify
 * signal. Cards take their month figures from MeterRules and their numbers from number(). The edit
 * methods call the store, catch its Error, report through Toasts and hand QML an error text or a
 * success flag.
 */
#include "MeterPage.h"

#include "ChartScale.h"
#include "DecimalNumber.h"
#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "MeterRules.h"
#include "MeterStore.h"
#include "Toasts.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace quillor::meters {

namespace MeterField = household::MeterField;
namespace MeterReadingField = household::MeterReadingField;
using records::Record;

namespace {

const QStringList &kindIds()
{
    // The order here is the order of the kind choices that kinds() gives QML.
    static const QStringList ids { QStringLiteral("electricity"), QStringLiteral("gas"), QStringLiteral("water"),
        QStringLiteral("solar"), QStringLiteral("other") };
    return ids;
}

QString monthName(int month)
{
    // Month names are always English, whatever the number locale; month is 1 to 12 as QDate::month
    // returns it.
    return QLocale(QLocale::English).monthName(month, QLocale::LongFormat);
}

QString shortMonthName(int month)
{
    return QLocale(QLocale::English).monthName(month, QLocale::ShortFormat);
}

} // namespace

MeterPage::MeterPage(MeterStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_formats(formats)
{
    // All four signals rebuild every card. Store changes alter the data, and a new today or new
    // format settings change the current month and how numbers and dates read.
    connect(&m_store, &MeterStore::stateChanged, this, &MeterPage::refresh);
    connect(&m_store, &MeterStore::itemsChanged, this, &MeterPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &MeterPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &MeterPage::refresh);
    // No signal has fired yet, so this first call builds cards for whatever state the store
    // already has.
    refresh();
}

QString MeterPage::state() const
{
    // Only "error" and "ready" pass through; any other store status, including an empty one, shows
    // as "loading".
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString MeterPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

int MeterPage::meterCount() const
{
    return int(m_store.meters().size());
}

QVariantList MeterPage::kinds() const
{
    QVariantList list;
    for (const QString &id : kindIds()) {
        list.append(QVariantMap { { QStringLiteral("value"), id }, { QStringLiteral("label"), MeterRules::kindLabel(id) },
            { QStringLiteral("colour"), MeterRules::kindColour(id) } });
    }
    return list;
}

QString MeterPage::defaultUnit(const QString &kind)
{
    return MeterRules::defaultUnit(kind);
}

QString MeterPage::kindLabel(const QString &kind)
{
    return MeterRules::kindLabel(kind);
}

// A number in the settings' number format: grouped, with `decimals`
// decimals, trailing zeros dropped when asked ("up to").
QString MeterPage::number(double value, int decimals, bool trimZeros) const
{
    // Hyphens in the locale setting become underscores for QLocale. A name QLocale cannot read
    // gives the C locale, which is swapped for English.
    QLocale locale(QString(m_formats.settings().numberLocale).replace(QLatin1Char('-'), QLatin1Char('_')));
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    // Default options keep group separators, so 12345.6 with one decimal prints as "12,345.6" in
    // English.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    // Zeros are trimmed only when a decimal point is present, so a whole number like 100 keeps its
    // zeros. Example: 12.5 with 3 decimals gives "12.500", then "12.5"; 12 gives "12.000", then
    // "12".
    if (trimZeros && decimals > 0 && text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString MeterPage::withUnit(const QString &number, const QString &unit) const
{
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QVariantMap MeterPage::card(const Record &meter) const
{
    const QString unit = meter.text(MeterField::Unit);
    const QString kind = meter.text(MeterField::Kind);
    // readingsOf keeps the store's newest-first order, so first() below is the latest reading.
    const QList<Record> readings = m_store.readingsOf(meter.id());
    QString subtitle = MeterRules::kindLabel(kind) + QStringLiteral(" · ");
    if (readings.isEmpty()) {
        subtitle += QStringLiteral("no readings yet");
    } else {
        const Record &last = readings.first();
        subtitle += QStringLiteral("last read ") + m_formats.date(last.at(MeterReadingField::Date).toString())
            + QStringLiteral(": ") + withUnit(number(last.number(MeterReadingField::Value), 3, true), unit);
    }

    // The month to show comes from the settings' today, not the system clock. An unreadable today
    // gives an invalid current month and an empty months list.
    const QDate today = QDate::fromString(m_formats.today(), Qt::ISODate);
    const QString current = today.toString(QStringLiteral("yyyy-MM"));
    const QList<MeterRules::Month> months = MeterRules::monthlyUse(readings, current, 12);

    // The last month line: the newest month with a use before this one.
    QString lastMonth;
    QString percent;
    bool good = true;
    // Starts at the second-to-last entry because the last one is the current, unfinished month.
    // With an empty list the loop does not run and lastMonth stays empty.
    for (qsizetype i = months.size() - 2; i >= 0; --i) {
        const MeterRules::Month &m = months.at(i);
        if (!m.use)
            continue;
        const QDate first = QDate::fromString(m.month + QStringLiteral("-01"), Qt::ISODate);
        lastMonth = withUnit(number(*m.use, 1, false), unit) + QStringLiteral(" in ") + monthName(first.month());
        // A zero last-year use is skipped so the percentage never divides by zero.
        if (m.lastYear && *m.lastYear != 0) {
            // Example: 110 this year against 100 last year gives (110 − 100) / 100 × 100 = 10,
            // shown as "(+10% vs last year)".
            const long p = std::lround((*m.use - *m.lastYear) / *m.lastYear * 100.0);
            percent = QStringLiteral("(%1%2% vs last year)").arg(p > 0 ? QStringLiteral("+") : QString()).arg(p);
            // For solar a rise is good because it counts production. For every other kind only a
            // fall or no change is good.
            good = kind == QLatin1String("solar") ? p >= 0 : p <= 0;
        }
        break;
    }

    QVariantList bars;
    QVariantList rows;
    double largest = 0;
    bool anyValue = false;
    // A month with no value shows "–" in tips and table cells.
    const auto shown = [&](const std::optional<double> &v) {
        return v ? withUnit(number(*v, 1, false), unit) : QStringLiteral("–");
    };
    for (const MeterRules::Month &m : months) {
        const QDate first = QDate::fromString(m.month + QStringLiteral("-01"), Qt::ISODate);
        const QString full = monthName(first.month()) + QLatin1Char(' ') + QString::number(first.year());
        if (m.use)
            largest = std::max(largest, *m.use);
        if (m.lastYear)
            largest = std::max(largest, *m.lastYear);
        anyValue = anyValue || m.use || m.lastYear;
        // Bar values are [last year, this year]. A missing value is -1, which useIn can never
        // return because it clamps use at 0.
        bars.append(QVariantMap { { QStringLiteral("label"), shortMonthName(first.month()) },
            { QStringLiteral("strong"), m.month == current },
            { QStringLiteral("values"), QVariantList { m.lastYear ? *m.lastYear : -1.0, m.use ? *m.use : -1.0 } },
            { QStringLiteral("tip"),
                full + QStringLiteral("\nThis year: ") + shown(m.use) + QStringLiteral("\nLast year: ") + shown(m.lastYear) } });
        // Prepending turns the oldest-first months into a newest-first table.
        rows.prepend(QVariantMap { { QStringLiteral("cells"), QStringList { full, shown(m.use), shown(m.lastYear) } },
            { QStringLiteral("strong"), false } });
    }
    QVariantList ticks;
    // The largest bar value across both years sets the axis ticks, so both series fit one scale.
    for (double value : ui::ChartScale::ticks(largest)) {
        ticks.append(QVariantMap { { QStringLiteral("value"), value },
            { QStringLiteral("label"), number(value, 0, true) } });
    }

    QVariantList list;
    for (const Record &reading : readings) {
        const QString note = reading.text(MeterReadingField::Note);
        // Each reading shows three decimals without trimming, plus its note after a middle dot
        // when there is one.
        list.append(QVariantMap { { QStringLiteral("id"), reading.id() },
            { QStringLiteral("date"), m_formats.date(reading.at(MeterReadingField::Date).toString()) },
            { QStringLiteral("text"), withUnit(number(reading.number(MeterReadingField::Value), 3, false), unit)
                    + (note.isEmpty() ? QString() : QStringLiteral(" · ") + note) } });
    }

    // enoughReadings needs two readings because useIn must interpolate at two different days, and
    // a single point can match only one of them.
    return { { QStringLiteral("id"), meter.id() }, { QStringLiteral("name"), meter.text(MeterField::Name) },
        { QStringLiteral("colour"), MeterRules::kindColour(kind) }, { QStringLiteral("subtitle"), subtitle },
        { QStringLiteral("lastMonth"), lastMonth }, { QStringLiteral("percent"), percent },
        { QStringLiteral("percentGood"), good }, { QStringLiteral("enoughReadings"), readings.size() >= 2 },
        { QStringLiteral("hasValues"), anyValue }, { QStringLiteral("bars"), bars },
        { QStringLiteral("ticks"), ticks }, { QStringLiteral("table"), rows },
        { QStringLiteral("readings"), list } };
}

void MeterPage::refresh()
{
    // Cards are cleared first, so while the store is loading or in error the page shows none
    // instead of stale ones.
    m_cards.clear();
    if (m_store.isReady()) {
        for (const Record &meter : m_store.meters())
            m_cards.append(card(meter));
    }
    // changed is emitted even when no cards were built, so state and errorText updates still reach
    // QML.
    Q_EMIT changed();
}

// --- meters --------------------------------------------------------------------------------

QVariantMap MeterPage::meterForm(const QString &id) const
{
    const Record meter = m_store.findMeter(id);
    if (meter.isNull()) {
        // An empty or unknown id gives a blank form preset to electricity in kWh.
        return { { QStringLiteral("kind"), QStringLiteral("electricity") }, { QStringLiteral("unit"), QStringLiteral("kWh") },
            { QStringLiteral("name"), QString() }, { QStringLiteral("notes"), QString() } };
    }
    return { { QStringLiteral("kind"), meter.text(MeterField::Kind) }, { QStringLiteral("unit"), meter.text(MeterField::Unit) },
        { QStringLiteral("name"), meter.text(MeterField::Name) }, { QStringLiteral("notes"), meter.text(MeterField::Notes) } };
}

QString MeterPage::saveMeter(const QString &id, const QVariantMap &form)
{
    // The name is the only field checked here; an empty or all-space name stops the save before
    // the store is touched.
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Give the meter a name.");
    // Unit and notes are trimmed like the name, but kind is passed as the form sent it.
    const QVariantMap fields { { QStringLiteral("name"), name },
        { QStringLiteral("kind"), form.value(QStringLiteral("kind")).toString() },
        { QStringLiteral("unit"), form.value(QStringLiteral("unit")).toString().trimmed() },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")).toString().trimmed() } };
    try {
        m_store.saveMeter(id, fields);
        // An empty id means the store created a new meter, hence "added" instead of "saved".
        m_toasts.success(id.isEmpty() ? QStringLiteral("Meter added") : QStringLiteral("Meter saved"));
        return {};
    } catch (const Error &error) {
        // formFailure both reports the error and supplies the text the form shows.
        return m_toasts.formFailure(error);
    }
}

QVariantMap MeterPage::deleteMeterConfirmation(const QString &id) const
{
    const Record meter = m_store.findMeter(id);
    // The count feeds the plural. Example: 1 gives "its 1 reading", 3 gives "its 3 readings".
    const qsizetype count = m_store.readingsOf(id).size();
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(meter.text(MeterField::Name)) },
        { QStringLiteral("message"),
            QStringLiteral("The meter and its %1%2 are deleted.")
                .arg(count)
                .arg(count == 1 ? QStringLiteral(" reading") : QStringLiteral(" readings")) } };
}

bool MeterPage::deleteMeter(const QString &id)
{
    try {
        // The name is read before the delete, while the meter is still in the store, for the toast
        // text.
        const QString name = m_store.findMeter(id).text(MeterField::Name);
        const collections::ChangeSet removed = m_store.deleteMeter(id);
        // The undo closure holds the returned ChangeSet by value and hands it back to restore when
        // the toast's undo is used.
        m_toasts.undoable(name + QStringLiteral(" deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Meter restored"));
        return true;
    } catch (const Error &error) {
        // A failed delete shows an error toast and returns false, so QML can keep its dialog
        // state.
        m_toasts.error(error, QStringLiteral("Could not delete the meter."));
        return false;
    }
}

// --- readings ------------------------------------------------------------------------------

QVariantMap MeterPage::readingForm(const QString &id, const QString &presetMeterId) const
{
    const Record reading = m_store.findReading(id);
    QString meterId;
    // The meter is chosen in this order: the edited reading's meter, then the preset if such a
    // meter exists, then the first meter not archived. If none applies, meterId stays empty and
    // saveReading refuses it.
    if (!reading.isNull())
        meterId = reading.text(MeterReadingField::MeterId);
    else if (!m_store.findMeter(presetMeterId).isNull())
        meterId = presetMeterId;
    else {
        for (const Record &meter : m_store.meters()) {
            if (!meter.boolean(MeterField::Archived)) {
                meterId = meter.id();
                break;
            }
        }
    }
    QString value;
    if (!reading.isNull()) {
        // An existing value is written with up to three decimals, and its '.' is swapped for the
        // user's decimal separator so the field reads as typed.
        value = DecimalNumber::plain(reading.number(MeterReadingField::Value), 3);
        value.replace(QLatin1Char('.'), m_formats.decimalSeparator());
    }
    return { { QStringLiteral("meterId"), meterId },
        { QStringLiteral("date"), reading.isNull() ? m_formats.today() : reading.at(MeterReadingField::Date).toString() },
        { QStringLiteral("value"), value },
        { QStringLiteral("note"), reading.isNull() ? QString() : reading.text(MeterReadingField::Note) } };
}

QVariantList MeterPage::meterChoices(const QString &chosenId) const
{
    QVariantList list;
    for (const Record &meter : m_store.meters()) {
        // An archived meter is listed only when it is the chosen one, so editing a reading of an
        // archived meter still shows its meter.
        if (meter.boolean(MeterField::Archived) && meter.id() != chosenId)
            continue;
        list.append(QVariantMap { { QStringLiteral("value"), meter.id() },
            { QStringLiteral("label"), meter.text(MeterField::Name) } });
    }
    return list;
}

QString MeterPage::unitOf(const QString &meterId) const
{
    const Record meter = m_store.findMeter(meterId);
    return meter.isNull() ? QString() : meter.text(MeterField::Unit);
}

QString MeterPage::saveReading(const QString &id, const QString &meterId, const QString &date, const QString &value,
    const QString &note)
{
    // The checks run in the form's order and only the first failure is returned. Range and order
    // rules on the value come later, from the store.
    if (meterId.isEmpty())
        return QStringLiteral("Pick a meter.");
    if (date.isEmpty())
        return QStringLiteral("Pick the date.");
    // A value DecimalNumber::parse cannot read is rejected here, before the store is called.
    const std::optional<double> number = DecimalNumber::parse(value);
    if (!number)
        return QStringLiteral("Enter the reading as a number, like 12345 or 1234,5.");
    try {
        m_store.saveReading(id, meterId, date, *number, note);
        m_toasts.success(QStringLiteral("Reading saved"));
        return {};
    } catch (const Error &error) {
        // Validation and not-found messages go straight back to the dialog without a toast, since
        // they describe the input.
        if (error.kind() == Error::Kind::Validation || error.kind() == Error::Kind::NotFound)
            return error.message();
        m_toasts.error(error, QStringLiteral("Could not save."));
        // Other failures get a toast as well, and the dialog gets the error's message or a
        // fallback when it is empty.
        return error.message().isEmpty() ? QStringLiteral("Could not save.") : error.message();
    }
}

bool MeterPage::deleteReading(const QString &id)
{
    try {
        const collections::ChangeSet removed = m_store.deleteReading(id);
        m_toasts.undoable(QStringLiteral("Reading deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Reading restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the reading."));
        return false;
    }
}

void MeterPage::reload()
{
    // Nothing is loaded while key() is false.
    if (!m_store.key())
        return;
    try {
        // An Error from load is caught here so it does not escape this QML call.
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::meters
