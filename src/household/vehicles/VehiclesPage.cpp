/*
 * Turns VehicleStore and FinanceStore records into QVariant maps and lists for the vehicle screens
 * and dialogs, and checks editor forms before writing them back. Every store, finance or formats
 * signal runs refresh, which rebuilds the in-use and archived cards and the upcoming reminder
 * rows, bumps a revision and emits changed; the detail page is built on demand by vehicle(). Save
 * methods return a map of field errors, an empty map on success, or a "form" entry when the store
 * throws an Error, which is also shown as a toast. Deletes, archiving, done-marking and bill-link
 * edits each register an undo action on the toast that writes the earlier state back. A bill is
 * linked to a vehicle through the id list in its billIds field, which is joined against
 * FinanceStore when the page is built.
 */
#include "VehiclesPage.h"

#include "BillEditorController.h"
#include "BillSchemas.h"
#include "CalendarDate.h"
#include "ChartScale.h"
#include "DecimalNumber.h"
#include "DialogController.h"
#include "Error.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "Router.h"
#include "Toasts.h"
#include "VehicleRules.h"
#include "VehicleStore.h"
#include "FinanceStore.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quillor::vehicles {

namespace VehicleField = household::VehicleField;
namespace LogField = household::VehicleLogField;
namespace ReminderField = household::VehicleReminderField;
using records::Record;
using records::Value;
using settings::CalendarDate;

namespace {

// Both the chart series and the log row tints use these; a "charge" kind gets the charge colour,
// and every other kind gets the fuel colour.
const QString ChargeColour = QStringLiteral("#30D158");
const QString FuelColour = QStringLiteral("#FF9F0A");

// The suffixes carry their own leading space, so plural(1, " vehicle", " vehicles") gives "1
// vehicle" and a count of 0 gives "0 vehicles".
QString plural(qint64 n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

// An empty stored value becomes a null QString, so callers can test isEmpty() rather than depend
// on what toString() returns for an empty value.
QString dateOf(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

// Maps a reminder state to a tone name for the UI; any state not listed here, "later" among them,
// falls through to "muted".
QString toneOf(const QString &state)
{
    if (state == QLatin1String("done"))
        return QStringLiteral("success");
    if (state == QLatin1String("overdue"))
        return QStringLiteral("danger");
    if (state == QLatin1String("today"))
        return QStringLiteral("warning");
    if (state == QLatin1String("soon"))
        return QStringLiteral("accent");
    return QStringLiteral("muted");
}

// Every kind other than "charge" counts as a fill-up, including kinds this file does not know
// about.
QString kindWord(const QString &kind)
{
    return kind == QLatin1String("charge") ? QStringLiteral("charge") : QStringLiteral("fill-up");
}

} // namespace

// The stores, dialogs, router, toasts and formats are held by reference, so each of them must
// outlive the page.
VehiclesPage::VehiclesPage(VehicleStore &store, bills::FinanceStore &finance, shell::DialogController &billDialogs,
    bills::BillEditorController &billEditor, shell::Router &router, Toasts &toasts, const settings::Formats &formats,
    QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_finance(finance)
    , m_billDialogs(billDialogs)
    , m_router(router)
    , m_toasts(toasts)
    , m_formats(formats)
{
    // Five signals all lead to refresh: store state, store items, finance items (for linked
    // bills), the current day (reminder states and month buckets depend on today) and format
    // settings (number locale and currency).
    connect(&m_store, &VehicleStore::stateChanged, this, &VehiclesPage::refresh);
    connect(&m_store, &VehicleStore::itemsChanged, this, &VehiclesPage::refresh);
    connect(&m_finance, &bills::FinanceStore::itemsChanged, this, &VehiclesPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &VehiclesPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &VehiclesPage::refresh);
    // A bill saved from a vehicle's "Road tax" or "Insurance" is linked to it.
    billEditor.setAfterSave(QStringLiteral("vehicleBill"), [this](const QString &vehicleId, const Record &bill) {
        // The vehicle is looked up again when the bill is saved; if it no longer exists, the bill
        // is kept but not linked and no toast is shown.
        const Record vehicle = m_store.findVehicle(vehicleId);
        if (vehicle.isNull())
            return;
        // The stored id Values are rebuilt as strings, and the new bill's id goes on the end,
        // because updateVehicle replaces the whole billIds list.
        QStringList ids;
        for (const Value &id : vehicle.list(VehicleField::BillIds))
            ids.append(id.toString());
        ids.append(bill.id());
        // If the update throws, the bill is still saved in Bills and only the link is missing; the
        // error toast reports that.
        try {
            m_store.updateVehicle(vehicleId, { { QStringLiteral("billIds"), ids } });
            m_toasts.success(bill.text(bills::Name) + QStringLiteral(" linked to ") + vehicle.text(VehicleField::Name));
        } catch (const Error &error) {
            m_toasts.error(error, QStringLiteral("Could not update the vehicle."));
        }
    });
    // Runs once up front, so the locale and the lists exist before the first change signal
    // arrives.
    refresh();
}

QString VehiclesPage::money(qint64 cents) const
{
    return m_formats.currencyCents(cents);
}

QString VehiclesPage::date(const QString &isoDate) const
{
    return m_formats.date(isoDate);
}

// Uses the m_numbers locale that refresh builds, so the digit grouping follows the number locale
// setting; under an English locale, 41200 becomes "41,200 km".
QString VehiclesPage::km(qint64 km) const
{
    return m_numbers.toString(km) + QStringLiteral(" km");
}

// When fixed is true, all maxDecimals digits are kept. Otherwise trailing zeros and a bare decimal
// point are stripped: 42.50 with 2 decimals gives "42.5", and 40.00 gives "40".
QString VehiclesPage::decimal(double value, int maxDecimals, bool fixed) const
{
    QString text = m_numbers.toString(value, 'f', maxDecimals);
    if (!fixed && maxDecimals > 0) {
        const QString point = m_numbers.decimalPoint();
        // Zeros are only stripped when a decimal point is present; without this guard, an integer
        // such as "100" would lose real digits and become "1".
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            // The point is chopped by its own length because the locale's decimal point is a
            // string and not a single character.
            if (text.endsWith(point))
                text.chop(point.size());
        }
    }
    return text;
}

// Reduces the store's status to three values: "error" and "ready" pass through, and every other
// status shows as "loading".
QString VehiclesPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

// If the store reports an error with no text, a generic message is shown rather than an empty
// line.
QString VehiclesPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

// Value and label pairs for the fuel-type picker; the order here is the order shown, and the
// labels come from VehicleRules.
QVariantList VehiclesPage::fuelTypes() const
{
    QVariantList list;
    for (const char *type : { "electric", "petrol", "diesel", "hybrid" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(type) },
            { QStringLiteral("label"), VehicleRules::fuelLabel(QLatin1String(type)) } });
    return list;
}

// Value and label pairs for the reminder-kind picker, in a fixed order, with labels from
// VehicleRules.
QVariantList VehiclesPage::reminderKinds() const
{
    QVariantList list;
    for (const char *kind : { "apk", "service", "tyres", "insurance", "other" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(kind) },
            { QStringLiteral("label"), VehicleRules::reminderKindLabel(QLatin1String(kind)) } });
    return list;
}

QStringList VehiclesPage::palette() const
{
    return VehicleRules::palette();
}

QString VehiclesPage::kindLabel(const QString &kind) const
{
    return VehicleRules::reminderKindLabel(kind);
}

int VehiclesPage::defaultRepeat(const QString &kind) const
{
    return VehicleRules::defaultRepeat(kind);
}

// The number locale setting is converted to QLocale's underscore form, so "de-DE" becomes "de_DE".
// The lists are cleared before the ready check, so a store that is loading or failed yields empty
// lists rather than stale ones.
void VehiclesPage::refresh()
{
    m_numbers = QLocale(QString(m_formats.settings().numberLocale).replace(QLatin1Char('-'), QLatin1Char('_')));
    m_inUse.clear();
    m_archived.clear();
    m_upcoming.clear();
    if (m_store.isReady()) {
        // Each vehicle goes into exactly one of the two lists, chosen by its Archived flag, in the
        // store's vehicle order.
        for (const Record &vehicle : m_store.vehicles())
            (vehicle.boolean(VehicleField::Archived) ? m_archived : m_inUse).append(card(vehicle));
        // These rows cover every vehicle, so they are built with withVehicle set and their
        // headings carry the vehicle name.
        for (const Record &reminder : VehicleRules::upcoming(m_store.vehicles(), m_store.reminders(), m_formats.today(), 30))
            m_upcoming.append(reminderRow(reminder, true));
    }
    // The revision is incremented on every rebuild, so a reader comparing revisions sees a change
    // even when the rebuilt lists look the same.
    ++m_revision;
    Q_EMIT changed();
}

// Empty whenever no vehicle is in use, even when archived ones exist. With 2 in-use vehicles and 1
// upcoming reminder, this gives "2 vehicles · 1 reminder coming up".
QString VehiclesPage::subtitle() const
{
    if (m_inUse.isEmpty())
        return {};
    QString text = plural(m_inUse.size(), QStringLiteral(" vehicle"), QStringLiteral(" vehicles"));
    if (!m_upcoming.isEmpty())
        text += QStringLiteral(" · ") + plural(m_upcoming.size(), QStringLiteral(" reminder"), QStringLiteral(" reminders"))
            + QStringLiteral(" coming up");
    return text;
}

// Builds one list card. The averages cover only the kinds the fuel type allows and only those with
// a consumption figure, so a vehicle with two kinds can show two averages, each as a value, its
// unit and "/100 km".
QVariantMap VehiclesPage::card(const Record &vehicle) const
{
    const QList<Record> logs = m_store.logsOf(vehicle.id());
    const VehicleRules::Stats stats = VehicleRules::stats(logs);
    const QString fuel = vehicle.text(VehicleField::FuelType);
    QStringList averages;
    for (const QString &kind : VehicleRules::logKinds(fuel)) {
        if (stats.consumption.contains(kind))
            averages.append(decimal(stats.consumption.value(kind), 1, true) + QLatin1Char(' ') + VehicleRules::unitOf(kind)
                + QStringLiteral("/100 km"));
    }
    QStringList details;
    // The year is added only when set. The make and model are joined and then trimmed, so a
    // missing make gives just the model, with no leading space.
    if (!vehicle.at(VehicleField::Year).isEmptyValue())
        details.append(QString::number(vehicle.integer(VehicleField::Year)));
    details.append(VehicleRules::fuelLabel(fuel));
    return {
        { QStringLiteral("id"), vehicle.id() },
        { QStringLiteral("name"), vehicle.text(VehicleField::Name) },
        { QStringLiteral("plate"), vehicle.text(VehicleField::Plate) },
        { QStringLiteral("tint"), vehicle.text(VehicleField::Color) },
        { QStringLiteral("electric"), fuel == QLatin1String("electric") },
        { QStringLiteral("makeModel"),
          QStringList { vehicle.text(VehicleField::Make), vehicle.text(VehicleField::Model) }.join(QLatin1Char(' ')).trimmed() },
        { QStringLiteral("details"), details.join(QStringLiteral(" · ")) },
        { QStringLiteral("odometer"), stats.lastOdometer ? km(*stats.lastOdometer) : QStringLiteral("No entries yet") },
        { QStringLiteral("averages"), averages },
        { QStringLiteral("costPer100"),
          stats.costPer100Cents ? money(*stats.costPer100Cents) + QStringLiteral("/100 km") : QString() },
        { QStringLiteral("archived"), vehicle.boolean(VehicleField::Archived) },
    };
}

// The due date is hidden for the "later" and "done" states, where the badge is enough. The heading
// adds the vehicle name only when asked to and only when the vehicle still exists.
QVariantMap VehiclesPage::reminderRow(const Record &reminder, bool withVehicle) const
{
    const QString today = m_formats.today();
    const QString state = VehicleRules::reminderState(reminder, today);
    const QString name = VehicleRules::reminderName(reminder);
    const Record vehicle = m_store.findVehicle(reminder.text(ReminderField::VehicleId));
    const QString lastDone = dateOf(reminder, ReminderField::LastDoneDate);
    const bool showDue = state != QLatin1String("later") && state != QLatin1String("done");
    return {
        { QStringLiteral("id"), reminder.id() },
        { QStringLiteral("name"), name },
        { QStringLiteral("heading"),
          withVehicle && !vehicle.isNull() ? name + QStringLiteral(" · ") + vehicle.text(VehicleField::Name) : name },
        { QStringLiteral("badge"),
          VehicleRules::badgeText(reminder, today, [this](const QString &d) { return date(d); }) },
        { QStringLiteral("state"), state },
        { QStringLiteral("tone"), toneOf(state) },
        { QStringLiteral("dueText"), showDue ? date(dateOf(reminder, ReminderField::DueDate)) : QString() },
        { QStringLiteral("repeatText"), VehicleRules::repeatShort(int(reminder.integer(ReminderField::RepeatMonths))) },
        { QStringLiteral("lastDoneText"), lastDone.isEmpty() ? QString() : QStringLiteral("Last done ") + date(lastDone) },
        { QStringLiteral("done"), reminder.boolean(ReminderField::Done) },
    };
}

// Builds the summary tiles: one average tile per allowed kind (labelled "Average use" when there
// is one kind, "Average (unit)" when there are two), then cost per 100 km, then this month, and
// finally the odometer tile, for single-kind vehicles only.
QVariantList VehiclesPage::tiles(const Record &vehicle, const QList<Record> &logs) const
{
    const VehicleRules::Stats stats = VehicleRules::stats(logs);
    const QStringList kinds = VehicleRules::logKinds(vehicle.text(VehicleField::FuelType));
    const auto tile = [](const QString &label, const QString &value, const QString &hint) {
        return QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value },
            { QStringLiteral("hint"), hint } };
    };
    QVariantList list;
    for (const QString &kind : kinds) {
        const QString unit = VehicleRules::unitOf(kind);
        const bool has = stats.consumption.contains(kind);
        // Without a consumption figure for this kind, the tile shows a dash and the hint "Needs 2
        // entries".
        list.append(tile(kinds.size() == 1 ? QStringLiteral("Average use") : QStringLiteral("Average (") + unit + QLatin1Char(')'),
            has ? decimal(stats.consumption.value(kind), 1, true) + QLatin1Char(' ') + unit + QStringLiteral("/100 km")
                : QStringLiteral("–"),
            has ? QStringLiteral("over ") + km(stats.distance) : QStringLiteral("Needs 2 entries")));
    }
    list.append(tile(QStringLiteral("Cost per 100 km"),
        stats.costPer100Cents ? money(*stats.costPer100Cents) : QStringLiteral("–"),
        stats.costPer100Cents ? plural(stats.entries, QStringLiteral(" entry"), QStringLiteral(" entries"))
                              : QStringLiteral("Needs 2 entries")));
    const QString today = m_formats.today();
    const QList<VehicleRules::MonthCost> months = VehicleRules::costPerMonth(logs, today);
    // Adds charging and fuel cents over every month that costPerMonth returns; the hint labels
    // this total "in 12 months".
    qint64 year = 0;
    for (const VehicleRules::MonthCost &month : months)
        year += month.chargeCents + month.fuelCents;
    // Takes the last month as the current one. This relies on costPerMonth returning at least one
    // month, with the newest last, which addChart also assumes when it marks its strong bar.
    const VehicleRules::MonthCost &current = months.last();
    list.append(tile(QStringLiteral("This month"), money(current.chargeCents + current.fuelCents),
        money(year) + QStringLiteral(" in 12 months")));
    if (kinds.size() == 1) {
        list.append(tile(QStringLiteral("Odometer"), stats.lastOdometer ? km(*stats.lastOdometer) : QStringLiteral("–"),
            stats.lastOdometer ? km(stats.distance) + QStringLiteral(" tracked") : QStringLiteral("No entries yet")));
    }
    return list;
}

// Fills the chart and its table into the page map. Bars run oldest to newest, while table rows are
// prepended, so the table lists the newest month first. Bar values are whole currency units (cents
// / 100), one value per allowed kind.
void VehiclesPage::addChart(QVariantMap &page, const Record &vehicle, const QList<Record> &logs) const
{
    const QStringList kinds = VehicleRules::logKinds(vehicle.text(VehicleField::FuelType));
    const bool two = kinds.size() == 2;
    const QList<VehicleRules::MonthCost> months = VehicleRules::costPerMonth(logs, m_formats.today());
    // Month names use an English locale whatever the number locale is; only the money amounts
    // follow the user's formats.
    const QLocale english(QLocale::English);
    QVariantList bars;
    QVariantList table;
    qint64 largest = 0;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const VehicleRules::MonthCost &month = months.at(i);
        // month.month is a year-month key; appending day 01 gives a full date that QDate can
        // parse, used only for the month labels.
        const QDate first = CalendarDate::toDate(month.month + QStringLiteral("-01"));
        const bool current = i == months.size() - 1;
        const qint64 total = month.chargeCents + month.fuelCents;
        largest = std::max(largest, total);
        QVariantList values;
        QStringList cells { english.toString(first, QStringLiteral("MMMM yyyy")) };
        QString tip = english.toString(first, QStringLiteral("MMMM yyyy"));
        for (const QString &kind : kinds) {
            // Any kind other than "charge" takes the month's fuel cents, matching how kindWord and
            // the colours treat kinds.
            const qint64 cents = kind == QLatin1String("charge") ? month.chargeCents : month.fuelCents;
            values.append(double(cents) / 100.0);
            // Per-kind table cells and tooltip lines appear only for two-kind vehicles; with one
            // kind, the total already says everything.
            if (two) {
                cells.append(money(cents));
                tip += QLatin1Char('\n') + (kind == QLatin1String("charge") ? QStringLiteral("Charging: ") : QStringLiteral("Fuel: "))
                    + money(cents);
            }
        }
        tip += QStringLiteral("\nTotal: ") + money(total);
        cells.append(money(total));
        bars.append(QVariantMap { { QStringLiteral("label"), english.toString(first, QStringLiteral("MMM")) },
            { QStringLiteral("strong"), current }, { QStringLiteral("values"), values }, { QStringLiteral("tip"), tip } });
        table.prepend(QVariantMap { { QStringLiteral("cells"), cells }, { QStringLiteral("strong"), current } });
    }
    QVariantList ticks;
    // Tick values are worked out on the largest monthly total in whole units, and their labels are
    // rounded to whole currency amounts.
    for (double value : ui::ChartScale::ticks(double(largest) / 100.0))
        ticks.append(QVariantMap { { QStringLiteral("value"), value },
            { QStringLiteral("label"), m_formats.currencyWhole(qRound64(value)) } });
    QVariantList series;
    QStringList columns { QStringLiteral("Month") };
    for (const QString &kind : kinds) {
        const bool charge = kind == QLatin1String("charge");
        series.append(QVariantMap { { QStringLiteral("name"), charge ? QStringLiteral("Charging") : QStringLiteral("Fuel") },
            { QStringLiteral("color"), charge ? ChargeColour : FuelColour } });
        if (two)
            columns.append(charge ? QStringLiteral("Charging") : QStringLiteral("Fuel"));
    }
    columns.append(QStringLiteral("Total"));
    page.insert(QStringLiteral("bars"), bars);
    page.insert(QStringLiteral("ticks"), ticks);
    page.insert(QStringLiteral("series"), series);
    page.insert(QStringLiteral("tableColumns"), columns);
    page.insert(QStringLiteral("tableRows"), table);
    // The empty-chart prompt names the first allowed kind, so a two-kind vehicle is asked for its
    // first kind's entry.
    page.insert(QStringLiteral("chartEmptyText"),
        QStringLiteral("Log your first ") + kindWord(kinds.first()) + QStringLiteral(" to see the chart."));
}

// The stop map may hold "since", "consumption" and "unitPrice"; each text that uses one of them is
// left empty when its key is missing.
QVariantMap VehiclesPage::logRow(const Record &entry, const QVariantMap &stop, bool oneKind) const
{
    const QString kind = entry.text(LogField::Kind);
    const QString unit = VehicleRules::unitOf(kind);
    const qint64 cost = entry.integer(LogField::CostCents);
    QString costText = money(cost);
    // The unit price is added only for a paid entry, so a free charge shows just the zero cost.
    if (cost > 0 && stop.contains(QStringLiteral("unitPrice")))
        costText += QStringLiteral(" · ") + money(stop.value(QStringLiteral("unitPrice")).toLongLong()) + QLatin1Char('/') + unit;
    return {
        { QStringLiteral("id"), entry.id() },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("tint"), kind == QLatin1String("charge") ? ChargeColour : FuelColour },
        { QStringLiteral("amountText"), decimal(entry.number(LogField::Amount), 2) + QLatin1Char(' ') + unit },
        { QStringLiteral("dayText"), m_formats.relativeDay(entry.at(LogField::Date).toString()) },
        { QStringLiteral("odometerText"), km(entry.integer(LogField::Odometer)) },
        { QStringLiteral("sinceText"),
          stop.contains(QStringLiteral("since")) ? QStringLiteral("+") + km(stop.value(QStringLiteral("since")).toLongLong())
                                                 : QString() },
        { QStringLiteral("consumptionText"),
          oneKind && stop.contains(QStringLiteral("consumption"))
              ? decimal(stop.value(QStringLiteral("consumption")).toDouble(), 1, true) + QLatin1Char(' ') + unit
                  + QStringLiteral("/100 km")
              : QString() },
        { QStringLiteral("locationText"),
          kind == QLatin1String("charge") ? VehicleRules::locationLabel(entry.text(LogField::Location)) : QString() },
        { QStringLiteral("notes"), entry.text(LogField::Notes) },
        { QStringLiteral("costText"), costText },
    };
}

// Builds the whole detail page for one vehicle. A missing id gives only found=false, which callers
// must check before reading any other key.
QVariantMap VehiclesPage::vehicle(const QString &id, bool allEntries) const
{
    const Record vehicle = m_store.findVehicle(id);
    if (vehicle.isNull())
        return { { QStringLiteral("found"), false } };
    const QString fuel = vehicle.text(VehicleField::FuelType);
    const QStringList kinds = VehicleRules::logKinds(fuel);
    const QList<Record> logs = m_store.logsOf(id);
    // The subtitle line joins make and model, year, fuel label, battery, tank and archived state
    // with " · ", skipping any part that is empty.
    QStringList line;
    const QString makeModel
        = QStringList { vehicle.text(VehicleField::Make), vehicle.text(VehicleField::Model) }.join(QLatin1Char(' ')).trimmed();
    if (!makeModel.isEmpty())
        line.append(makeModel);
    if (!vehicle.at(VehicleField::Year).isEmptyValue())
        line.append(QString::number(vehicle.integer(VehicleField::Year)));
    line.append(VehicleRules::fuelLabel(fuel));
    if (!vehicle.at(VehicleField::BatteryKwh).isEmptyValue())
        line.append(decimal(vehicle.number(VehicleField::BatteryKwh), 1, true) + QStringLiteral(" kWh battery"));
    if (!vehicle.at(VehicleField::TankLitres).isEmptyValue())
        line.append(decimal(vehicle.number(VehicleField::TankLitres), 1, true) + QStringLiteral(" L tank"));
    if (vehicle.boolean(VehicleField::Archived))
        line.append(QStringLiteral("Archived"));
    QVariantMap page {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), vehicle.text(VehicleField::Name) },
        { QStringLiteral("plate"), vehicle.text(VehicleField::Plate) },
        { QStringLiteral("tint"), vehicle.text(VehicleField::Color) },
        { QStringLiteral("electric"), fuel == QLatin1String("electric") },
        { QStringLiteral("line"), line.join(QStringLiteral(" · ")) },
        { QStringLiteral("notes"), vehicle.text(VehicleField::Notes) },
        { QStringLiteral("archived"), vehicle.boolean(VehicleField::Archived) },
        { QStringLiteral("logButton"),
          kinds.size() == 2 ? QStringLiteral("Log")
                            : (fuel == QLatin1String("electric") ? QStringLiteral("Log charge") : QStringLiteral("Log fill-up")) },
        { QStringLiteral("tiles"), tiles(vehicle, logs) },
        { QStringLiteral("hasEntries"), !logs.isEmpty() },
    };
    addChart(page, vehicle, logs);
    QVariantList open;
    QVariantList done;
    // Open reminders come first and done ones after; within each group, the store's order is kept.
    for (const Record &reminder : m_store.remindersOf(id))
        (reminder.boolean(ReminderField::Done) ? done : open).append(reminderRow(reminder, false));
    page.insert(QStringLiteral("reminders"), open + done);
    QVariantList billRows;
    // Bill ids whose bill no longer exists in FinanceStore are skipped here but stay in the
    // vehicle's billIds.
    for (const Value &billId : vehicle.list(VehicleField::BillIds)) {
        const Record bill = m_finance.findBill(billId.toString());
        if (bill.isNull())
            continue;
        billRows.append(QVariantMap { { QStringLiteral("id"), bill.id() }, { QStringLiteral("name"), bill.text(bills::Name) },
            { QStringLiteral("amount"), money(bill.integer(bills::AmountCents)) },
            { QStringLiteral("line"),
              bills::BillSchemas::describeFrequency(bill) + (bill.boolean(bills::Active) ? QString() : QStringLiteral(" · paused")) } });
    }
    page.insert(QStringLiteral("bills"), billRows);
    // Tells the page whether linking is possible at all, that is, whether any bill exists in
    // Bills, linked or not.
    page.insert(QStringLiteral("anyBills"), !m_finance.bills().isEmpty());
    // Stops are keyed by entry id. An entry without a stop gets a default Stop whose optionals are
    // empty, so its row shows no distance, consumption or unit price.
    const QHash<QString, VehicleRules::Stop> stops = VehicleRules::stops(logs);
    // Collects the kinds the log actually uses, which can differ from the allowed kinds after a
    // fuel type change.
    QSet<QString> used;
    for (const Record &entry : logs)
        used.insert(entry.text(LogField::Kind));
    QVariantList rows;
    for (const Record &entry : logs) {
        // Unless allEntries is set, only the first 15 entries in logsOf order are built, while
        // logCount still reports every entry.
        if (!allEntries && rows.size() == 15)
            break;
        const VehicleRules::Stop stop = stops.value(entry.id());
        QVariantMap s;
        if (stop.sinceKm)
            s.insert(QStringLiteral("since"), *stop.sinceKm);
        if (stop.consumption)
            s.insert(QStringLiteral("consumption"), *stop.consumption);
        if (stop.unitPriceCents)
            s.insert(QStringLiteral("unitPrice"), *stop.unitPriceCents);
        // Consumption per row needs both a single allowed kind and at most one kind in use; a
        // petrol car that still has old charge entries fails the check.
        rows.append(logRow(entry, s, used.size() <= 1 && kinds.size() == 1));
    }
    page.insert(QStringLiteral("logRows"), rows);
    page.insert(QStringLiteral("logCount"), int(logs.size()));
    // A two-kind vehicle gets the combined title; otherwise the title follows the single allowed
    // kind.
    page.insert(QStringLiteral("logTitle"),
        kinds.size() == 2 ? QStringLiteral("Fuel & charging log")
                          : (kinds.first() == QLatin1String("charge") ? QStringLiteral("Charging log") : QStringLiteral("Fuel log")));
    QStringList units;
    for (const QString &kind : kinds)
        units.append(VehicleRules::unitOf(kind));
    // The units of the allowed kinds are joined with " or ", so a two-kind vehicle is asked for
    // either amount.
    page.insert(QStringLiteral("logEmptyText"),
        QStringLiteral("No entries yet. Add the date, odometer, ") + units.join(QStringLiteral(" or ")) + QStringLiteral(" and cost of each stop."));
    return page;
}

// --- vehicle editor ------------------------------------------------------------------

QVariantMap VehiclesPage::vehicleForm(const QString &id) const
{
    // An unknown or empty id gives a blank form for a new vehicle, with "electric" preselected.
    const Record vehicle = m_store.findVehicle(id);
    if (vehicle.isNull()) {
        const QStringList &palette = VehicleRules::palette();
        return { { QStringLiteral("name"), QString() }, { QStringLiteral("plate"), QString() },
            { QStringLiteral("make"), QString() }, { QStringLiteral("model"), QString() },
            { QStringLiteral("year"), QString() }, { QStringLiteral("fuelType"), QStringLiteral("electric") },
            { QStringLiteral("battery"), QString() }, { QStringLiteral("tank"), QString() },
            { QStringLiteral("color"), palette.at(int(m_store.vehicles().size() % palette.size())) },
            { QStringLiteral("notes"), QString() } };
    }
    // Sizes are shown with up to 2 decimals and trailing zeros stripped, and left empty when
    // unset.
    const auto size = [&](int position) {
        return vehicle.at(position).isEmptyValue() ? QString() : decimal(vehicle.number(position), 2);
    };
    return { { QStringLiteral("name"), vehicle.text(VehicleField::Name) },
        { QStringLiteral("plate"), vehicle.text(VehicleField::Plate) },
        { QStringLiteral("make"), vehicle.text(VehicleField::Make) },
        { QStringLiteral("model"), vehicle.text(VehicleField::Model) },
        { QStringLiteral("year"),
          vehicle.at(VehicleField::Year).isEmptyValue() ? QString() : QString::number(vehicle.integer(VehicleField::Year)) },
        { QStringLiteral("fuelType"), vehicle.text(VehicleField::FuelType) },
        { QStringLiteral("battery"), size(VehicleField::BatteryKwh) },
        { QStringLiteral("tank"), size(VehicleField::TankLitres) },
        { QStringLiteral("color"), vehicle.text(VehicleField::Color) },
        { QStringLiteral("notes"), vehicle.text(VehicleField::Notes) } };
}

// Every field is checked before returning, so the form can show all of its errors at once; only
// when the map is empty is anything written.
QVariantMap VehiclesPage::saveVehicle(const QString &id, const QVariantMap &form)
{
    QVariantMap errors;
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        errors.insert(QStringLiteral("name"), QStringLiteral("Give the vehicle a name."));
    else if (name.size() > 60)
        errors.insert(QStringLiteral("name"), QStringLiteral("Keep the name under 60 characters."));
    if (form.value(QStringLiteral("plate")).toString().trimmed().size() > 20)
        errors.insert(QStringLiteral("plate"), QStringLiteral("Keep the plate under 20 characters."));
    for (const char *key : { "make", "model" }) {
        if (form.value(QLatin1String(key)).toString().trimmed().size() > 60)
            errors.insert(QLatin1String(key), QStringLiteral("Keep this under 60 characters."));
    }
    const QString yearText = form.value(QStringLiteral("year")).toString().trimmed();
    // A null QVariant is stored when the year is left empty, which clears any year saved before.
    QVariant year = QVariant::fromValue(nullptr);
    if (!yearText.isEmpty()) {
        bool ok = false;
        const int y = yearText.toInt(&ok);
        // Accepts only four-character whole numbers from 1900 to 2100 that start with a digit:
        // "2021" passes, "21" fails on length and "1850" fails on range.
        if (!ok || yearText.size() != 4 || y < 1900 || y > 2100 || !yearText.at(0).isDigit())
            errors.insert(QStringLiteral("year"), QStringLiteral("Use a year like 2021."));
        else
            year = y;
    }
    const QString fuel = form.value(QStringLiteral("fuelType")).toString();
    // Returns null when the field does not apply to the fuel type, when it is blank, or when it is
    // invalid (an error is also recorded). Valid sizes must be above 0 and at most 1000.
    const auto size = [&](const char *key, const QString &what, bool used) -> QVariant {
        const QString text = form.value(QLatin1String(key)).toString().trimmed();
        if (!used || text.isEmpty())
            return QVariant::fromValue(nullptr);
        const std::optional<double> value = meters::DecimalNumber::parse(text);
        if (!value || *value <= 0 || *value > 1000) {
            errors.insert(QLatin1String(key), QStringLiteral("Enter the ") + what + QStringLiteral(" as a number, like 75 or 52,5."));
            return QVariant::fromValue(nullptr);
        }
        return *value;
    };
    // A battery size applies to electric and hybrid vehicles and a tank size to every type except
    // electric. A hybrid keeps both, and switching to electric clears the tank size on save.
    const QVariant battery = size("battery", QStringLiteral("battery size"),
        fuel == QLatin1String("electric") || fuel == QLatin1String("hybrid"));
    const QVariant tank = size("tank", QStringLiteral("tank size"), fuel != QLatin1String("electric"));
    if (form.value(QStringLiteral("notes")).toString().trimmed().size() > 2000)
        errors.insert(QStringLiteral("notes"), QStringLiteral("Keep the notes under 2,000 characters."));
    if (!errors.isEmpty())
        return errors;
    // Only the name is trimmed before saving; plate, make, model, colour and notes are passed on
    // as the form holds them.
    const QVariantMap fields { { QStringLiteral("name"), name }, { QStringLiteral("plate"), form.value(QStringLiteral("plate")) },
        { QStringLiteral("make"), form.value(QStringLiteral("make")) }, { QStringLiteral("model"), form.value(QStringLiteral("model")) },
        { QStringLiteral("year"), year }, { QStringLiteral("fuelType"), fuel }, { QStringLiteral("batteryKwh"), battery },
        { QStringLiteral("tankLitres"), tank }, { QStringLiteral("color"), form.value(QStringLiteral("color")) },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")) } };
    try {
        // An empty id means a new vehicle. After it is added, the router opens its detail page.
        if (id.isEmpty()) {
            const Record vehicle = m_store.addVehicle(fields);
            m_toasts.success(vehicle.text(VehicleField::Name) + QStringLiteral(" added"));
            m_router.navigate(QStringLiteral("/vehicles/") + vehicle.id());
        } else {
            const Record vehicle = m_store.updateVehicle(id, fields);
            m_toasts.success(vehicle.text(VehicleField::Name) + QStringLiteral(" saved"));
        }
        // The empty map tells the dialog that the save went through and it can close.
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the vehicle."));
        return { { QStringLiteral("form"), QStringLiteral("Could not save the vehicle.") } };
    }
}

// The record from before the change is captured first, so the undo action puts back the whole
// earlier record and not just the flag.
void VehiclesPage::setArchived(const QString &id, bool archived)
{
    try {
        const Record before = m_store.findVehicle(id);
        const Record after = m_store.updateVehicle(id, { { QStringLiteral("archived"), archived } });
        const QString name = after.text(VehicleField::Name);
        m_toasts.undoable(archived ? name + QStringLiteral(" archived") : name + QStringLiteral(" is in use again"),
            [this, before] { m_store.putBack(VehicleStore::Vehicles, before); });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the vehicle."));
    }
}

// With 1 entry and 2 reminders, the message reads "Its 1 fuel and charging entry and 2 reminders
// are deleted too."
QVariantMap VehiclesPage::deleteVehicleConfirmation(const QString &id) const
{
    const Record vehicle = m_store.findVehicle(id);
    const qsizetype n = m_store.logsOf(id).size();
    const qsizetype m = m_store.remindersOf(id).size();
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(vehicle.text(VehicleField::Name)) },
        { QStringLiteral("message"),
          QStringLiteral("Its %1 fuel and charging %2 and %3 are deleted too. Linked bills stay in Bills. Tip: archive it "
                         "instead to keep the history.")
              .arg(n)
              .arg(n == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
              .arg(plural(m, QStringLiteral(" reminder"), QStringLiteral(" reminders"))) } };
}

bool VehiclesPage::deleteVehicle(const QString &id)
{
    try {
        // The name is read before the delete, while the record still exists, so the toast can name
        // the vehicle.
        const QString name = m_store.findVehicle(id).text(VehicleField::Name);
        // The vehicle, its log and its reminders go in one transaction and
        // come back in one.
        const collections::ChangeSet removed = m_store.deleteVehicle(id);
        // Leaves the detail page only when the exact path of the deleted vehicle is showing; any
        // other screen is left as it is.
        if (m_router.path() == QStringLiteral("/vehicles/") + id)
            m_router.navigate(QStringLiteral("/vehicles"));
        // Undo restores the returned ChangeSet, which brings back the vehicle, its log and its
        // reminders together.
        m_toasts.undoable(name + QStringLiteral(" deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Vehicle restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the vehicle."));
        return false;
    }
}

// --- log -----------------------------------------------------------------------------

QVariantList VehiclesPage::vehicleChoices(const QString &ownVehicleId) const
{
    QVariantList list;
    for (const Record &vehicle : m_store.vehicles()) {
        if (vehicle.boolean(VehicleField::Archived) && vehicle.id() != ownVehicleId)
            continue;
        const QString plate = vehicle.text(VehicleField::Plate);
        list.append(QVariantMap { { QStringLiteral("value"), vehicle.id() },
            { QStringLiteral("label"),
              plate.isEmpty() ? vehicle.text(VehicleField::Name)
                              : vehicle.text(VehicleField::Name) + QStringLiteral(" (") + plate + QLatin1Char(')') } });
    }
    return list;
}

// Gives an empty list for an unknown vehicle, which logForm turns into the "fuel" default.
QStringList VehiclesPage::logKindsOf(const QString &vehicleId) const
{
    const Record vehicle = m_store.findVehicle(vehicleId);
    return vehicle.isNull() ? QStringList() : VehicleRules::logKinds(vehicle.text(VehicleField::FuelType));
}

QVariantMap VehiclesPage::logForm(const QString &id, const QString &vehicleId) const
{
    const Record entry = m_store.findLog(id);
    // For a new entry, the requested vehicle is used if it exists; otherwise the first vehicle not
    // archived is used. If there is none, vehicleId stays empty and saveLog will ask for one.
    if (entry.isNull()) {
        QString chosen = m_store.findVehicle(vehicleId).isNull() ? QString() : vehicleId;
        if (chosen.isEmpty()) {
            for (const Record &vehicle : m_store.vehicles()) {
                if (!vehicle.boolean(VehicleField::Archived)) {
                    chosen = vehicle.id();
                    break;
                }
            }
        }
        const QStringList kinds = logKindsOf(chosen);
        const QString kind = kinds.isEmpty() ? QStringLiteral("fuel") : kinds.first();
        return { { QStringLiteral("vehicleId"), chosen }, { QStringLiteral("kind"), kind },
            { QStringLiteral("date"), m_formats.today() }, { QStringLiteral("odometer"), QString() },
            { QStringLiteral("amount"), QString() }, { QStringLiteral("cost"), QString() },
            { QStringLiteral("location"), kind == QLatin1String("charge") ? QStringLiteral("home") : QStringLiteral("station") },
            { QStringLiteral("notes"), QString() } };
    }
    const qint64 cost = entry.integer(LogField::CostCents);
    return { { QStringLiteral("vehicleId"), entry.text(LogField::VehicleId) },
        { QStringLiteral("kind"), entry.text(LogField::Kind) }, { QStringLiteral("date"), entry.at(LogField::Date).toString() },
        { QStringLiteral("odometer"), QString::number(entry.integer(LogField::Odometer)) },
        { QStringLiteral("amount"), meters::DecimalNumber::plain(entry.number(LogField::Amount), 2).replace(QLatin1Char('.'), m_formats.decimalSeparator()) },
        { QStringLiteral("cost"), cost > 0 ? m_formats.plainAmount(cost) : QString() },
        { QStringLiteral("location"), entry.text(LogField::Location) }, { QStringLiteral("notes"), entry.text(LogField::Notes) } };
}

// The entry being edited is left out, so its own reading is never offered as the last one.
QVariantMap VehiclesPage::odometerHint(const QString &vehicleId, const QString &day, const QString &entryId) const
{
    QList<Record> others;
    for (const Record &entry : m_store.logsOf(vehicleId)) {
        if (entry.id() != entryId)
            others.append(entry);
    }
    const std::optional<qint64> last = VehicleRules::lastReading(others, day);
    return { { QStringLiteral("placeholder"), last ? QString::number(*last) : QStringLiteral("e.g. 41200") },
        { QStringLiteral("hint"), last ? QStringLiteral("Last reading: ") + km(*last) : QString() } };
}

// The unit price is the cost divided by the amount rounded to 2 decimals, as saveLog stores it,
// then rounded to cents. For example, 5000 cents over 42.5 gives 117.6, which rounds to 118 cents.
// If either input fails to parse, the free hint is shown.
QString VehiclesPage::costHint(const QString &amount, const QString &cost, const QString &kind) const
{
    const std::optional<double> value = meters::DecimalNumber::parse(amount);
    const QVariantMap parsed = m_formats.parseAmount(cost);
    if (value && *value > 0 && parsed.value(QStringLiteral("status")) == QLatin1String("valid")) {
        const qint64 cents = parsed.value(QStringLiteral("cents")).toLongLong();
        return money(qRound64(double(cents) / (std::round(*value * 100.0) / 100.0))) + QStringLiteral(" per ")
            + VehicleRules::unitOf(kind);
    }
    return QStringLiteral("Leave empty if it was free.");
}

// Works in three stages: field checks, then the odometer check against the vehicle's other
// entries, then the kind choice and the store write. Each stage returns early with its errors.
QVariantMap VehiclesPage::saveLog(const QString &id, const QVariantMap &form)
{
    QVariantMap errors;
    const QString vehicleId = form.value(QStringLiteral("vehicleId")).toString();
    const Record vehicle = m_store.findVehicle(vehicleId);
    if (vehicle.isNull())
        errors.insert(QStringLiteral("vehicleId"), QStringLiteral("Pick a vehicle."));
    const QString day = form.value(QStringLiteral("date")).toString();
    if (!CalendarDate::isValid(day))
        errors.insert(QStringLiteral("date"), QStringLiteral("Pick a date."));
    const QString odometerText = form.value(QStringLiteral("odometer")).toString().trimmed();
    std::optional<qint64> odometer;
    if (odometerText.isEmpty()) {
        errors.insert(QStringLiteral("odometer"), QStringLiteral("Enter the odometer reading."));
    } else {
        // Readings above 2,000,000 km are rejected along with anything parseKm cannot read.
        odometer = VehicleRules::parseKm(odometerText);
        if (!odometer || *odometer > 2000000)
            errors.insert(QStringLiteral("odometer"), QStringLiteral("Use whole kilometres, like 41200."));
    }
    const QString amountText = form.value(QStringLiteral("amount")).toString().trimmed();
    std::optional<double> amount;
    if (amountText.isEmpty()) {
        errors.insert(QStringLiteral("amount"), QStringLiteral("Enter how much you charged or filled up."));
    } else {
        amount = meters::DecimalNumber::parse(amountText);
        // The amount must round to at least 0.01, so 0.004 is rejected because it rounds to 0, and
        // it may not be above 10000.
        if (!amount || std::round(*amount * 100.0) <= 0 || *amount > 10000)
            errors.insert(QStringLiteral("amount"), QStringLiteral("Use a number like 42,5."));
    }
    // Only an "invalid" status is an error. Any other status that is not "valid", such as a blank
    // cost, is saved as 0 cents.
    const QVariantMap cost = m_formats.parseAmount(form.value(QStringLiteral("cost")).toString());
    if (cost.value(QStringLiteral("status")) == QLatin1String("invalid"))
        errors.insert(QStringLiteral("cost"), QStringLiteral("Use an amount like 12,50."));
    const QString notes = form.value(QStringLiteral("notes")).toString().trimmed();
    if (notes.size() > 500)
        errors.insert(QStringLiteral("notes"), QStringLiteral("Keep the notes under 500 characters."));
    if (!errors.isEmpty())
        return errors;
    QList<Record> others;
    for (const Record &entry : m_store.logsOf(vehicleId)) {
        if (entry.id() != id)
            others.append(entry);
    }
    // This runs only after the field checks pass, so odometer is set here. A problem found here is
    // returned as the only error, on the odometer field.
    if (const auto problem = VehicleRules::odometerCheck(others, day, *odometer)) {
        return { { QStringLiteral("odometer"),
            VehicleRules::odometerMessage(*problem, [this](const QString &d) { return date(d); },
                [this](qint64 n) { return km(n); }) } };
    }
    QStringList kinds = VehicleRules::logKinds(vehicle.text(VehicleField::FuelType));
    QString kind = form.value(QStringLiteral("kind")).toString();
    const Record current = m_store.findLog(id);
    // The kind is kept when the fuel type allows it or when it is the entry's existing kind.
    // Editing an old charge entry after a switch to petrol keeps "charge", while any other kind
    // falls back to the first allowed one.
    if (!kinds.contains(kind) && !(current.text(LogField::Kind) == kind && !kind.isEmpty()))
        kind = kinds.first();
    const QVariantMap fields { { QStringLiteral("vehicleId"), vehicleId }, { QStringLiteral("date"), day },
        { QStringLiteral("odometer"), *odometer }, { QStringLiteral("kind"), kind },
        { QStringLiteral("amount"), std::round(*amount * 100.0) / 100.0 },
        { QStringLiteral("costCents"),
          cost.value(QStringLiteral("status")) == QLatin1String("valid") ? cost.value(QStringLiteral("cents")).toLongLong() : 0 },
        { QStringLiteral("location"), form.value(QStringLiteral("location")) }, { QStringLiteral("notes"), notes } };
    try {
        m_store.saveLog(id, fields);
        // Edits get a plain "Entry saved"; new entries name their kind.
        m_toasts.success(!id.isEmpty() ? QStringLiteral("Entry saved")
                : kind == QLatin1String("charge") ? QStringLiteral("Charging session added")
                                                  : QStringLiteral("Fill-up added"));
        return {};
    } catch (const Error &error) {
        // A validation error from the store about the odometer is shown on that field; every other
        // error becomes a toast and a form-level error.
        if (error.kind() == Error::Kind::Validation && error.message().startsWith(QStringLiteral("The odometer")))
            return { { QStringLiteral("odometer"), error.message() } };
        m_toasts.error(error, QStringLiteral("Could not save the entry."));
        return { { QStringLiteral("form"), QStringLiteral("Could not save the entry.") } };
    }
}

QVariantMap VehiclesPage::deleteLogConfirmation(const QString &id) const
{
    const Record entry = m_store.findLog(id);
    return { { QStringLiteral("title"), QStringLiteral("Delete this entry?") },
        { QStringLiteral("message"),
          QStringLiteral("The entry of ") + date(entry.at(LogField::Date).toString()) + QStringLiteral(" at ")
              + km(entry.integer(LogField::Odometer)) + QStringLiteral(" is removed. Averages are worked out again.") } };
}

// Undo restores the returned ChangeSet, and the averages follow through the store signals that
// trigger refresh.
bool VehiclesPage::deleteLog(const QString &id)
{
    try {
        const collections::ChangeSet removed = m_store.deleteLog(id);
        m_toasts.undoable(QStringLiteral("Entry deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Entry restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the entry."));
        return false;
    }
}

// --- reminders ---------------------------------------------------------------------------

QVariantMap VehiclesPage::reminderForm(const QString &id, const QString &vehicleId) const
{
    // A new reminder defaults to the "apk" kind, due today and repeating every 12 months. The
    // vehicle is chosen the same way logForm chooses one.
    const Record reminder = m_store.findReminder(id);
    if (reminder.isNull()) {
        QString chosen = m_store.findVehicle(vehicleId).isNull() ? QString() : vehicleId;
        if (chosen.isEmpty()) {
            for (const Record &vehicle : m_store.vehicles()) {
                if (!vehicle.boolean(VehicleField::Archived)) {
                    chosen = vehicle.id();
                    break;
                }
            }
        }
        return { { QStringLiteral("vehicleId"), chosen }, { QStringLiteral("kind"), QStringLiteral("apk") },
            { QStringLiteral("title"), QString() }, { QStringLiteral("dueDate"), m_formats.today() },
            { QStringLiteral("repeatMonths"), 12 }, { QStringLiteral("notes"), QString() } };
    }
    return { { QStringLiteral("vehicleId"), reminder.text(ReminderField::VehicleId) },
        { QStringLiteral("kind"), reminder.text(ReminderField::Kind) }, { QStringLiteral("title"), reminder.text(ReminderField::Title) },
        { QStringLiteral("dueDate"), dateOf(reminder, ReminderField::DueDate) },
        { QStringLiteral("repeatMonths"), int(reminder.integer(ReminderField::RepeatMonths)) },
        { QStringLiteral("notes"), reminder.text(ReminderField::Notes) } };
}

// Offers the standard intervals plus the current one when it is a custom value from 1 to 120. For
// example, 18 gives 0, 1, 3, 6, 12, 18, 24 and 36. Values are sent as strings.
QVariantList VehiclesPage::repeatChoices(int current) const
{
    QList<int> values { 0, 1, 3, 6, 12, 24, 36 };
    if (!values.contains(current) && current > 0 && current <= 120) {
        values.append(current);
        std::sort(values.begin(), values.end());
    }
    QVariantList list;
    for (int n : values)
        list.append(QVariantMap { { QStringLiteral("value"), QString::number(n) },
            { QStringLiteral("label"), VehicleRules::repeatChoiceText(n) } });
    return list;
}

// The kind is passed through without a check here, and the title may be empty. Only the vehicle,
// title length, due date and notes length can produce field errors.
QVariantMap VehiclesPage::saveReminder(const QString &id, const QVariantMap &form)
{
    QVariantMap errors;
    const QString vehicleId = form.value(QStringLiteral("vehicleId")).toString();
    if (m_store.findVehicle(vehicleId).isNull())
        errors.insert(QStringLiteral("vehicleId"), QStringLiteral("Pick a vehicle."));
    const QString title = form.value(QStringLiteral("title")).toString().trimmed();
    if (title.size() > 80)
        errors.insert(QStringLiteral("title"), QStringLiteral("Keep the name under 80 characters."));
    const QString due = form.value(QStringLiteral("dueDate")).toString();
    if (!CalendarDate::isValid(due))
        errors.insert(QStringLiteral("dueDate"), QStringLiteral("Pick a date."));
    const QString notes = form.value(QStringLiteral("notes")).toString().trimmed();
    if (notes.size() > 1000)
        errors.insert(QStringLiteral("notes"), QStringLiteral("Keep the notes under 1,000 characters."));
    if (!errors.isEmpty())
        return errors;
    // Out-of-range repeats are clamped rather than rejected, so 200 becomes 120, and text that is
    // not a number becomes 0.
    const int repeat = std::clamp(form.value(QStringLiteral("repeatMonths")).toInt(), 0, 120);
    QVariantMap fields { { QStringLiteral("vehicleId"), vehicleId }, { QStringLiteral("kind"), form.value(QStringLiteral("kind")) },
        { QStringLiteral("title"), title }, { QStringLiteral("dueDate"), due }, { QStringLiteral("repeatMonths"), repeat },
        { QStringLiteral("notes"), notes } };
    try {
        if (id.isEmpty()) {
            m_store.addReminder(fields);
            m_toasts.success(QStringLiteral("Reminder added"));
        } else {
            const Record current = m_store.findReminder(id);
            // A done reminder stays done only as the same one-time reminder.
            const bool keepDone = current.boolean(ReminderField::Done) && dateOf(current, ReminderField::DueDate) == due
                && repeat == 0;
            fields.insert(QStringLiteral("done"), keepDone);
            m_store.updateReminder(id, fields);
            m_toasts.success(QStringLiteral("Reminder saved"));
        }
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the reminder."));
        return { { QStringLiteral("form"), QStringLiteral("Could not save the reminder.") } };
    }
}

void VehiclesPage::markDone(const QString &id)
{
    try {
        // The store returns the reminder before and after. If after is still not done, it was
        // moved to a next due date, which the toast then names.
        const VehicleStore::Done done = m_store.markReminderDone(id, m_formats.today());
        const QString name = VehicleRules::reminderName(done.after);
        const QString message = done.after.boolean(ReminderField::Done)
            ? name + QStringLiteral(" done")
            : name + QStringLiteral(" done. Next one ") + date(dateOf(done.after, ReminderField::DueDate));
        const Record before = done.before;
        // Undo puts back the earlier record, which undoes both the done flag and any change to the
        // due date.
        m_toasts.undoable(message, [this, before] { m_store.putBack(VehicleStore::Reminders, before); });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the reminder."));
    }
}

void VehiclesPage::reopen(const QString &id)
{
    try {
        // Reopening clears only the done flag and leaves the due date as it is; this action offers
        // no undo.
        m_store.updateReminder(id, { { QStringLiteral("done"), false } });
        m_toasts.success(QStringLiteral("Reminder is open again"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the reminder."));
    }
}

QVariantMap VehiclesPage::deleteReminderConfirmation(const QString &id) const
{
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(VehicleRules::reminderName(m_store.findReminder(id))) },
        { QStringLiteral("message"), QStringLiteral("The reminder is removed. Nothing else changes.") } };
}

// Undo restores the returned ChangeSet, which brings the reminder back as it was.
bool VehiclesPage::deleteReminder(const QString &id)
{
    try {
        const collections::ChangeSet removed = m_store.deleteReminder(id);
        m_toasts.undoable(QStringLiteral("Reminder deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Reminder restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the reminder."));
        return false;
    }
}

// --- bills ---------------------------------------------------------------------------------

QVariantList VehiclesPage::billChoices(const QString &vehicleId) const
{
    QStringList linked;
    for (const Value &id : m_store.findVehicle(vehicleId).list(VehicleField::BillIds))
        linked.append(id.toString());
    QVariantList list;
    for (const Record &bill : m_finance.bills()) {
        list.append(QVariantMap { { QStringLiteral("value"), bill.id() }, { QStringLiteral("label"), bill.text(bills::Name) },
            { QStringLiteral("detail"),
              money(bill.integer(bills::AmountCents)) + QStringLiteral(" · ") + bills::BillSchemas::describeFrequency(bill)
                  + (bill.boolean(bills::Active) ? QString() : QStringLiteral(" · paused")) },
            { QStringLiteral("checked"), linked.contains(bill.id()) } });
    }
    return list;
}

// Exceptions from updateVehicle propagate to the callers, which turn them into toasts. The undo
// action writes only the earlier id list back, leaving the vehicle's other fields as they are by
// then.
void VehiclesPage::setBillIds(const QString &vehicleId, const QStringList &ids, const QString &message)
{
    const Record before = m_store.findVehicle(vehicleId);
    QStringList previous;
    for (const Value &id : before.list(VehicleField::BillIds))
        previous.append(id.toString());
    m_store.updateVehicle(vehicleId, { { QStringLiteral("billIds"), ids } });
    m_toasts.undoable(message,
        [this, vehicleId, previous] { m_store.updateVehicle(vehicleId, { { QStringLiteral("billIds"), previous } }); },
        QStringLiteral("Link restored"));
}

// The ticked list replaces the whole billIds field, so any bill left unticked is unlinked.
bool VehiclesPage::saveBillLinks(const QString &vehicleId, const QStringList &billIds)
{
    try {
        const QString name = m_store.findVehicle(vehicleId).text(VehicleField::Name);
        setBillIds(vehicleId, billIds, QStringLiteral("Bills for ") + name + QStringLiteral(" updated"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the vehicle."));
        return false;
    }
}

// Removes every copy of the bill id and keeps the other ids in their order.
void VehiclesPage::unlinkBill(const QString &vehicleId, const QString &billId)
{
    try {
        const Record vehicle = m_store.findVehicle(vehicleId);
        QStringList ids;
        for (const Value &id : vehicle.list(VehicleField::BillIds)) {
            if (id.toString() != billId)
                ids.append(id.toString());
        }
        setBillIds(vehicleId, ids,
            m_finance.findBill(billId).text(bills::Name) + QStringLiteral(" unlinked from ") + vehicle.text(VehicleField::Name));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not update the vehicle."));
    }
}

// Opens the bill editor with presets rather than creating a bill. The "vehicleBill" afterSave key
// and the vehicle id send the saved bill to the link callback set up in the constructor.
void VehiclesPage::addBill(const QString &vehicleId, const QString &preset)
{
    const Record vehicle = m_store.findVehicle(vehicleId);
    if (vehicle.isNull())
        return;
    // Any preset other than "roadTax" is treated as insurance.
    const bool tax = preset == QLatin1String("roadTax");
    const QString categoryName = tax ? QStringLiteral("Taxes") : QStringLiteral("Insurance");
    QString categoryId;
    // The category is found by its exact name; if no category has that name, categoryId stays
    // empty.
    for (const Record &category : m_finance.categories()) {
        if (category.text(bills::CategoryName) == categoryName) {
            categoryId = category.id();
            break;
        }
    }
    // The bill name is cut to 100 characters. Road tax defaults to a quarterly frequency and
    // insurance to a monthly one.
    const QString name = ((tax ? QStringLiteral("Road tax ") : QStringLiteral("Car insurance ")) + vehicle.text(VehicleField::Name)).left(100);
    QVariantMap presets { { QStringLiteral("name"), name }, { QStringLiteral("categoryId"), categoryId },
        { QStringLiteral("frequency"), tax ? QStringLiteral("quarterly") : QStringLiteral("monthly") },
        { QStringLiteral("afterSave"), QStringLiteral("vehicleBill") }, { QStringLiteral("afterSaveFor"), vehicleId } };
    presets.insert(QStringLiteral("paymentMethod"), QStringLiteral("Direct debit"));
    m_billDialogs.open(QStringLiteral("bill"), presets);
}

// Does nothing when the store has no key. Errors thrown by load are caught here, and no toast is
// raised.
void VehiclesPage::reload()
{
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::vehicles
