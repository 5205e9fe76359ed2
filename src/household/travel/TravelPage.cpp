/*
 * Turns travel records into the QVariant maps and lists the QML screens bind to, and turns form
 * input back into store writes. Six signals from the trip store, vault store, finance store and
 * formats all call refresh(), which rebuilds the cached trip cards, the template list and the
 * next-trip card, then bumps m_revision and emits changed(). The trip detail, forms and delete
 * confirmations are built on demand from the current store state instead. Save methods validate
 * first, return an empty string on success or a message for the form, and report store Errors
 * through toasts. Delete methods capture what the store removed inside an undo toast.
 */
#include "TravelPage.h"

#include "BillSchemas.h"
#include "CalendarDate.h"
#include "Conventions.h"
#include "Error.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "HouseholdSchemas.h"
#include "Router.h"
#include "Toasts.h"
#include "TravelRules.h"
#include "TravelStore.h"
#include "VaultPage.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <QLocale>

#include <algorithm>

namespace quillor::travel {

namespace TripField = household::TripField;
namespace BookingField = household::BookingField;
namespace TripItemField = household::TripItemField;
namespace TemplateField = household::PackingTemplateField;
using records::Record;
using records::Value;
using settings::CalendarDate;

namespace {

// The suffix carries its own leading space. Only n == 1 takes the singular, so plural(0, "
// booking", " bookings") gives "0 bookings" and plural(1, ...) gives "1 booking".
QString plural(qint64 n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

// Empty values come back as a null QString instead of being converted, so date and time fields
// that were never set read as empty.
QString text(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

// Whitespace-only input becomes a null QVariant, so the store gets null instead of an empty string
// for optional fields. For example, "  " becomes null and " cat1 " becomes "cat1".
QVariant nullable(const QString &value)
{
    return value.trimmed().isEmpty() ? QVariant::fromValue(nullptr) : QVariant(value.trimmed());
}

// Any kind not in the table, including "other", falls back to the "calendar" icon. The static hash
// is built on first use and reused after that.
QString kindIcon(const QString &kind)
{
    static const QHash<QString, QString> icons { { QStringLiteral("flight"), QStringLiteral("plane") },
        { QStringLiteral("hotel"), QStringLiteral("bed") }, { QStringLiteral("train"), QStringLiteral("train-front") },
        { QStringLiteral("car"), QStringLiteral("car") }, { QStringLiteral("activity"), QStringLiteral("ticket") } };
    return icons.value(kind, QStringLiteral("calendar"));
}

// Each list entry is read as a record and flattened to a map, so QML and the list edit methods
// work with plain id/text/section/checked maps.
QVariantList itemsOf(const Record &trip, int position)
{
    QVariantList list;
    for (const Value &value : trip.list(position))
        list.append(value.toRecord().toVariantMap());
    return list;
}

} // namespace

// Every connected signal leads to the same full rebuild. Trip and store state changes, vault item
// changes (ID expiry warnings), finance changes (linked categories), a new day and format changes
// all alter what the cards show.
TravelPage::TravelPage(TravelStore &store, vault::VaultStore &vaultStore, vault::VaultPage &vaultPage,
    bills::FinanceStore &finance, shell::Router &router, Toasts &toasts, const settings::Formats &formats, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_vaultStore(vaultStore)
    , m_vaultPage(vaultPage)
    , m_finance(finance)
    , m_router(router)
    , m_toasts(toasts)
    , m_formats(formats)
{
    connect(&m_store, &TravelStore::stateChanged, this, &TravelPage::refresh);
    connect(&m_store, &TravelStore::itemsChanged, this, &TravelPage::refresh);
    connect(&m_vaultStore, &vault::VaultStore::itemsChanged, this, &TravelPage::refresh);
    connect(&m_finance, &bills::FinanceStore::itemsChanged, this, &TravelPage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &TravelPage::refresh);
    connect(&m_formats, &settings::Formats::changed, this, &TravelPage::refresh);
    // Builds the caches once up front, so bindings read a valid state before the first signal
    // arrives.
    refresh();
}

QString TravelPage::money(qint64 cents) const
{
    // All amounts go through the current Formats settings, so a change to them takes effect on the
    // next refresh or query.
    return m_formats.currencyCents(cents);
}

QString TravelPage::date(const QString &isoDate) const
{
    return m_formats.date(isoDate);
}

QString TravelPage::state() const
{
    // Collapses the store status into three values: "error" and "ready" pass through, and any
    // other status is shown as "loading".
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString TravelPage::errorText() const
{
    // Falls back to a generic message when the store failed without an error text.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool TravelPage::hasTrips() const
{
    return !m_store.trips().isEmpty();
}

QString TravelPage::subtitle() const
{
    // Reads the cached upcoming cards, so it is only as fresh as the last refresh(). It is empty
    // when no trip is upcoming.
    return m_upcoming.isEmpty() ? QString()
                                : plural(m_upcoming.size(), QStringLiteral(" upcoming trip"), QStringLiteral(" upcoming trips"));
}

// Status choices come in a fixed order, with values paired to labels from TravelRules.
QVariantList TravelPage::statuses() const
{
    QVariantList list;
    for (const char *s : { "planning", "booked", "done", "cancelled" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(s) },
            { QStringLiteral("label"), TravelRules::statusLabel(QLatin1String(s)) } });
    return list;
}

QVariantList TravelPage::bookingKinds() const
{
    QVariantList list;
    for (const char *k : { "flight", "hotel", "train", "car", "activity", "other" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(k) },
            { QStringLiteral("label"), TravelRules::bookingKindLabel(QLatin1String(k)) } });
    return list;
}

QVariantList TravelPage::categoryChoices() const
{
    // The leading "None" entry has an empty value. saveTrip turns that into a null categoryId
    // through nullable(), which unlinks the trip.
    QVariantList list { QVariantMap { { QStringLiteral("value"), QString() }, { QStringLiteral("label"), QStringLiteral("None") } } };
    for (const Record &category : m_finance.categories())
        list.append(QVariantMap { { QStringLiteral("value"), category.id() },
            { QStringLiteral("label"), category.text(bills::CategoryName) } });
    return list;
}

// Builds one list card. Cancelled trips are "muted" whatever their timing. Otherwise timing "now"
// is "success", "upcoming" is "accent" and anything else is "muted". With 5 packing items and 3
// checked, packedText is "3/5 packed". It is empty when the packing list is empty. checkId is true
// only for trips that are not past and have at least one ID warning.
QVariantMap TravelPage::card(const Record &trip) const
{
    const QString today = m_formats.today();
    const bool cancelled = trip.text(TripField::Status) == QLatin1String("cancelled");
    const QString timing = TravelRules::timing(trip, today);
    int packed = 0;
    const records::ValueList packing = trip.list(TripField::Packing);
    for (const Value &item : packing)
        packed += item.toRecord().boolean(TripItemField::Checked) ? 1 : 0;
    QStringList line;
    if (!trip.text(TripField::Destination).isEmpty())
        line.append(trip.text(TripField::Destination));
    // Missing dates go through text(), so date() is passed a null string instead of a converted
    // empty value.
    line.append(date(text(trip, TripField::StartDate)) + QStringLiteral(" – ") + date(text(trip, TripField::EndDate)));
    return {
        { QStringLiteral("id"), trip.id() },
        { QStringLiteral("name"), trip.text(TripField::Name) },
        { QStringLiteral("line"), line.join(QStringLiteral(" · ")) },
        { QStringLiteral("statusText"), cancelled ? QStringLiteral("Cancelled") : TravelRules::statusText(trip, today) },
        { QStringLiteral("tone"),
          cancelled ? QStringLiteral("muted")
                    : timing == QLatin1String("now") ? QStringLiteral("success")
                    : timing == QLatin1String("upcoming") ? QStringLiteral("accent")
                                                          : QStringLiteral("muted") },
        { QStringLiteral("statusLabel"), TravelRules::statusLabel(trip.text(TripField::Status)) },
        { QStringLiteral("bookingsText"),
          plural(m_store.bookingsOf(trip.id()).size(), QStringLiteral(" booking"), QStringLiteral(" bookings")) },
        { QStringLiteral("packedText"),
          packing.isEmpty() ? QString() : QStringLiteral("%1/%2 packed").arg(packed).arg(packing.size()) },
        { QStringLiteral("checkId"),
          timing != QLatin1String("past") && !TravelRules::idWarnings(trip, m_vaultStore.vaultItems()).isEmpty() },
        { QStringLiteral("cancelled"), cancelled },
    };
}

// Everything is cleared first, so while the store is not ready the lists stay empty and nextTrip
// is {found: false}.
void TravelPage::refresh()
{
    m_upcoming.clear();
    m_past.clear();
    m_templates.clear();
    m_nextTrip = { { QStringLiteral("found"), false } };
    if (m_store.isReady()) {
        const QString today = m_formats.today();
        m_nextTrip = nextTripCard(TravelRules::nextTrip(m_store.trips(), today));
        // Upcoming trips keep the store's order, while every other trip is prepended to m_past,
        // which reverses it. Past trips A, B, C in store order end up as C, B, A.
        for (const Record &trip : m_store.trips()) {
            if (TravelRules::isUpcoming(trip, today))
                m_upcoming.append(card(trip));
            else
                m_past.prepend(card(trip));
        }
        for (const Record &t : m_store.templates())
            m_templates.append(QVariantMap { { QStringLiteral("id"), t.id() }, { QStringLiteral("name"), t.text(TemplateField::Name) },
                { QStringLiteral("label"),
                  t.text(TemplateField::Name) + QStringLiteral(" · ")
                      + plural(t.list(TemplateField::Items).size(), QStringLiteral(" item"), QStringLiteral(" items")) } });
    }
    // The revision changes on every rebuild, even when the contents are equal, so bindings keyed
    // on it re-read the data.
    ++m_revision;
    Q_EMIT changed();
}

QVariantList TravelPage::listOf(const Record &trip, const QString &which) const
{
    // Any value other than "checklist" selects the packing list.
    return itemsOf(trip, which == QLatin1String("checklist") ? TripField::Checklist : TripField::Packing);
}

// anyExpired is an in/out flag that must point to an initialised bool. Each warning ORs into it
// and nothing resets it.
QVariantList TravelPage::idWarnings(const Record &trip, bool *anyExpired) const
{
    QVariantList warnings;
    for (const TravelRules::IdWarning &w : TravelRules::idWarnings(trip, m_vaultStore.vaultItems())) {
        const QString holder = w.item.text(vault::VaultItemField::Holder);
        *anyExpired = *anyExpired || w.expired;
        warnings.append(QVariantMap { { QStringLiteral("itemId"), w.item.id() },
            { QStringLiteral("text"),
              w.item.text(vault::VaultItemField::Title) + (holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + QLatin1Char(')'))
                  + QStringLiteral(" expires ") + date(text(w.item, vault::VaultItemField::ExpiryDate))
                  + (w.expired ? QStringLiteral(", before this trip ends.")
                               : QStringLiteral(", within 6 months after this trip. Many countries require more validity.")) } });
    }
    return warnings;
}

// A null record (no next trip) yields {found: false}. Otherwise the line joins the destination,
// the date range, the packed count and the open checklist count. For example, a checklist of 4
// with 1 checked adds "3 to arrange".
QVariantMap TravelPage::nextTripCard(const Record &trip) const
{
    if (trip.isNull())
        return { { QStringLiteral("found"), false } };
    QStringList line;
    if (!trip.text(TripField::Destination).isEmpty())
        line.append(trip.text(TripField::Destination));
    line.append(date(text(trip, TripField::StartDate)) + QStringLiteral(" – ") + date(text(trip, TripField::EndDate)));
    const records::ValueList packing = trip.list(TripField::Packing);
    if (!packing.isEmpty()) {
        int packed = 0;
        for (const Value &item : packing)
            packed += item.toRecord().boolean(TripItemField::Checked) ? 1 : 0;
        line.append(QStringLiteral("%1/%2 packed").arg(packed).arg(packing.size()));
    }
    const records::ValueList checklist = trip.list(TripField::Checklist);
    if (!checklist.isEmpty()) {
        int open = 0;
        for (const Value &item : checklist)
            open += item.toRecord().boolean(TripItemField::Checked) ? 0 : 1;
        line.append(QStringLiteral("%1 to arrange").arg(open));
    }
    // Unlike trip(), this always computes warnings and does not skip past trips.
    bool anyExpired = false;
    const QVariantList warnings = idWarnings(trip, &anyExpired);
    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), trip.id() },
        { QStringLiteral("name"), trip.text(TripField::Name) },
        { QStringLiteral("line"), line.join(QStringLiteral(" · ")) },
        { QStringLiteral("statusText"), TravelRules::statusText(trip, m_formats.today()) },
        { QStringLiteral("warnings"), warnings },
        { QStringLiteral("anyExpired"), anyExpired },
    };
}

// Builds the whole detail view for one trip. An unknown id yields {found: false}.
QVariantMap TravelPage::trip(const QString &id) const
{
    const Record trip = m_store.findTrip(id);
    if (trip.isNull())
        return { { QStringLiteral("found"), false } };
    const QString today = m_formats.today();
    const bool cancelled = trip.text(TripField::Status) == QLatin1String("cancelled");
    const bool past = TravelRules::timing(trip, today) == QLatin1String("past");
    QStringList line;
    if (!trip.text(TripField::Destination).isEmpty())
        line.append(trip.text(TripField::Destination));
    line.append(date(text(trip, TripField::StartDate)) + QStringLiteral(" – ") + date(text(trip, TripField::EndDate)));
    line.append(TravelRules::statusLabel(trip.text(TripField::Status)));
    // Cancelled trips show only their status label, without the timing text.
    if (!cancelled)
        line.append(TravelRules::statusText(trip, today));

    bool anyExpired = false;
    // Past trips get no warnings, and anyExpired then stays false.
    const QVariantList warnings = past ? QVariantList() : idWarnings(trip, &anyExpired);

    const QList<Record> bookings = m_store.bookingsOf(id);
    QList<TravelRules::Payment> payments;
    QString categoryName;
    // Finance payments are gathered only when a category is linked. Each payment in that category
    // is passed to TravelRules::spending with its paid date and amount, together with the trip's
    // bookings.
    const QString categoryId = text(trip, TripField::CategoryId);
    if (!categoryId.isEmpty()) {
        categoryName = m_finance.findCategory(categoryId).text(bills::CategoryName);
        for (const Record &payment : m_finance.payments()) {
            if (payment.text(bills::PaymentCategoryId) == categoryId)
                payments.append({ payment.at(bills::PaidDate).toString(), payment.integer(bills::PaymentAmountCents) });
        }
    }
    const TravelRules::Spending spending = TravelRules::spending(trip, bookings, payments);
    const Value &budget = trip.at(TripField::BudgetCents);
    const qint64 total = spending.totalCents();
    // Without a budget, the map holds only total, hasBudget and "of". With one, over, rest and
    // percent are added. For example, total 150000 and budget 120000 give over = true, rest =
    // 30000 "over", and percent = min(100, 125) = 100. Total 30000 on the same budget gives 90000
    // "left" and 25.
    QVariantMap budgetMap { { QStringLiteral("total"), money(total) }, { QStringLiteral("hasBudget"), !budget.isEmptyValue() } };
    if (budget.isEmptyValue()) {
        budgetMap.insert(QStringLiteral("of"), QStringLiteral("spent (no budget set)"));
    } else {
        const qint64 b = budget.toInt();
        budgetMap.insert(QStringLiteral("of"), QStringLiteral("of ") + money(b) + QStringLiteral(" budget"));
        budgetMap.insert(QStringLiteral("over"), total > b);
        budgetMap.insert(QStringLiteral("rest"),
            total > b ? money(total - b) + QStringLiteral(" over") : money(b - total) + QStringLiteral(" left"));
        budgetMap.insert(QStringLiteral("percent"),
            b > 0 ? int(std::min<qint64>(100, qRound64(double(total) / double(b) * 100.0))) : 0);
    }
    // The hint to link a category appears when no category is linked or when the linked category's
    // name comes back empty. Otherwise the line names the category and its counted amount.
    budgetMap.insert(QStringLiteral("line"),
        QStringLiteral("Bookings ") + money(spending.bookingsCents)
            + (categoryId.isEmpty() || categoryName.isEmpty()
                    ? QStringLiteral(" · Link a Finance category under Edit trip to count its payments too.")
                    : QStringLiteral(" · ") + categoryName + QStringLiteral(" payments during the trip ") + money(spending.categoryCents)));

    // A fixed English locale keeps day names in the same language as the rest of the English UI
    // text, whatever the system locale is.
    const QLocale english(QLocale::English);
    QVariantList days;
    const QList<TravelRules::Day> itinerary = TravelRules::itinerary(trip, bookings);
    for (qsizetype i = 0; i < itinerary.size(); ++i) {
        const TravelRules::Day &day = itinerary.at(i);
        QVariantList parts;
        for (const TravelRules::Part &part : day.parts) {
            const Record &b = part.booking;
            const QString kind = b.text(BookingField::Kind);
            QVariantMap p { { QStringLiteral("id"), b.id() }, { QStringLiteral("icon"), kindIcon(kind) } };
            // A Start part carries the full details and the edit menu. An End part shows a
            // kind-specific prefix and the end time. Any other part is a dimmed "(continues)" row
            // with no time and no menu.
            if (part.kind == TravelRules::Part::Kind::Start) {
                QStringList details { TravelRules::bookingKindLabel(kind) };
                if (!b.text(BookingField::Location).isEmpty())
                    details.append(b.text(BookingField::Location));
                if (!b.text(BookingField::Confirmation).isEmpty())
                    details.append(QStringLiteral("Conf. ") + b.text(BookingField::Confirmation));
                // Zero-cost bookings show no amount, matching bookingForm, which leaves the cost
                // field empty for 0.
                if (b.integer(BookingField::CostCents) > 0)
                    details.append(money(b.integer(BookingField::CostCents)));
                const qsizetype files = b.list(BookingField::AttachmentIds).size();
                if (files > 0)
                    details.append(plural(files, QStringLiteral(" file"), QStringLiteral(" files")));
                p.insert(QStringLiteral("time"), text(b, BookingField::Time));
                p.insert(QStringLiteral("title"),
                    (kind == QLatin1String("hotel") ? QStringLiteral("Check in: ") : QString()) + b.text(BookingField::Title));
                p.insert(QStringLiteral("line"), details.join(QStringLiteral(" · ")));
                p.insert(QStringLiteral("dim"), false);
                p.insert(QStringLiteral("menu"), true);
            } else if (part.kind == TravelRules::Part::Kind::End) {
                const QString prefix = kind == QLatin1String("hotel") ? QStringLiteral("Check out: ")
                    : kind == QLatin1String("car")                    ? QStringLiteral("Return: ")
                                                                      : QStringLiteral("Ends: ");
                p.insert(QStringLiteral("time"), text(b, BookingField::EndTime));
                p.insert(QStringLiteral("title"), prefix + b.text(BookingField::Title));
                p.insert(QStringLiteral("line"), QString());
                p.insert(QStringLiteral("dim"), false);
                p.insert(QStringLiteral("menu"), false);
            } else {
                p.insert(QStringLiteral("time"), QString());
                p.insert(QStringLiteral("title"), b.text(BookingField::Title) + QStringLiteral(" (continues)"));
                p.insert(QStringLiteral("line"), QString());
                p.insert(QStringLiteral("dim"), true);
                p.insert(QStringLiteral("menu"), false);
            }
            parts.append(p);
        }
        // The "Day N · " prefix appears only when day.number > 0, giving "Day 2 · Tuesday <date>".
        // The first itinerary entry's empty text is "Trip starts" and every later one is "Free
        // day".
        const QDate d = CalendarDate::toDate(day.date);
        days.append(QVariantMap {
            { QStringLiteral("heading"),
              (day.number > 0 ? QStringLiteral("Day %1 · ").arg(day.number) : QString()) + english.dayName(d.dayOfWeek())
                  + QLatin1Char(' ') + date(day.date) },
            { QStringLiteral("emptyText"), i == 0 ? QStringLiteral("Trip starts") : QStringLiteral("Free day") },
            { QStringLiteral("parts"), parts } });
    }

    // Groups items by section in order of first appearance. Checklist items all fall under the
    // empty section. Packing sections [Clothes, "", Clothes, Docs] give groups Clothes (2), "" (1)
    // and Docs (1). sections drops the empty one, giving [Clothes, Docs]. With 2 of 4 checked,
    // doneText is "2 of 4 done".
    const auto listMap = [&](const QString &which) {
        const QVariantList items = listOf(trip, which);
        QVariantList groups;
        QStringList order;
        QHash<QString, QVariantList> bySection;
        int ticked = 0;
        for (const QVariant &value : items) {
            const QVariantMap item = value.toMap();
            const QString section = which == QLatin1String("checklist") ? QString() : item.value(QStringLiteral("section")).toString();
            if (!order.contains(section))
                order.append(section);
            bySection[section].append(item);
            ticked += item.value(QStringLiteral("checked")).toBool() ? 1 : 0;
        }
        for (const QString &section : order)
            groups.append(QVariantMap { { QStringLiteral("section"), section }, { QStringLiteral("items"), bySection.value(section) } });
        QStringList sections;
        for (const QString &section : order) {
            if (!section.isEmpty())
                sections.append(section);
        }
        return QVariantMap { { QStringLiteral("groups"), groups }, { QStringLiteral("count"), int(items.size()) },
            { QStringLiteral("ticked"), ticked }, { QStringLiteral("sections"), sections },
            { QStringLiteral("doneText"),
              items.isEmpty() ? QString() : QStringLiteral("%1 of %2 done").arg(ticked).arg(items.size()) } };
    };

    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), trip.text(TripField::Name) },
        { QStringLiteral("line"), line.join(QStringLiteral(" · ")) },
        { QStringLiteral("notes"), trip.text(TripField::Notes) },
        { QStringLiteral("warnings"), warnings },
        { QStringLiteral("anyExpired"), anyExpired },
        { QStringLiteral("budget"), budgetMap },
        { QStringLiteral("hasBookings"), !bookings.isEmpty() },
        { QStringLiteral("days"), days },
        { QStringLiteral("packing"), listMap(QStringLiteral("packing")) },
        { QStringLiteral("checklist"), listMap(QStringLiteral("checklist")) },
    };
}

// --- trips ----------------------------------------------------------------------------

QVariantMap TravelPage::tripForm(const QString &id) const
{
    // An id that matches no trip, including an empty id, yields a blank form. It starts 30 days
    // from today, ends 3 days later and has status "planning".
    const Record trip = m_store.findTrip(id);
    if (trip.isNull()) {
        const QString today = m_formats.today();
        return { { QStringLiteral("name"), QString() }, { QStringLiteral("destination"), QString() },
            { QStringLiteral("startDate"), CalendarDate::addDays(today, 30) },
            { QStringLiteral("endDate"), CalendarDate::addDays(today, 33) }, { QStringLiteral("status"), QStringLiteral("planning") },
            { QStringLiteral("budget"), QString() }, { QStringLiteral("categoryId"), QString() }, { QStringLiteral("notes"), QString() } };
    }
    // The budget is stored in cents and shown through plainAmount. An unset budget shows as an
    // empty field, so saving it again keeps it null.
    const Value &budget = trip.at(TripField::BudgetCents);
    return { { QStringLiteral("name"), trip.text(TripField::Name) },
        { QStringLiteral("destination"), trip.text(TripField::Destination) },
        { QStringLiteral("startDate"), text(trip, TripField::StartDate) }, { QStringLiteral("endDate"), text(trip, TripField::EndDate) },
        { QStringLiteral("status"), trip.text(TripField::Status) },
        { QStringLiteral("budget"), budget.isEmptyValue() ? QString() : m_formats.plainAmount(budget.toInt()) },
        { QStringLiteral("categoryId"), text(trip, TripField::CategoryId) }, { QStringLiteral("notes"), trip.text(TripField::Notes) } };
}

// Checks run in order: name, date validity, date order, budget. The first failure's message is
// returned and nothing is written.
QString TravelPage::saveTrip(const QString &id, const QVariantMap &form)
{
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Give the trip a name.");
    const QString start = form.value(QStringLiteral("startDate")).toString();
    const QString end = form.value(QStringLiteral("endDate")).toString();
    if (!CalendarDate::isValid(start) || !CalendarDate::isValid(end))
        return QStringLiteral("Pick the dates.");
    // Compares the date strings lexicographically, which matches calendar order only for
    // fixed-width year-month-day strings.
    if (end < start)
        return QStringLiteral("The trip ends before it starts.");
    // parseAmount reports "invalid" (rejected), "valid" (cents used) or another status, such as
    // for an empty field. That last case stores budgetCents as null.
    const QVariantMap budget = m_formats.parseAmount(form.value(QStringLiteral("budget")).toString());
    if (budget.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the budget like 1200, or leave it empty.");
    const QVariantMap fields { { QStringLiteral("name"), name }, { QStringLiteral("destination"), form.value(QStringLiteral("destination")) },
        { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), end },
        { QStringLiteral("status"), form.value(QStringLiteral("status")) },
        { QStringLiteral("budgetCents"),
          budget.value(QStringLiteral("status")) == QLatin1String("valid") ? budget.value(QStringLiteral("cents")) : QVariant::fromValue(nullptr) },
        { QStringLiteral("categoryId"), nullable(form.value(QStringLiteral("categoryId")).toString()) },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")) } };
    try {
        // An empty id creates a new trip and navigates to its detail route. A non-empty id updates
        // the existing trip in place.
        if (id.isEmpty()) {
            const Record trip = m_store.createTrip(fields);
            m_toasts.success(trip.text(TripField::Name) + QStringLiteral(" added"));
            m_router.navigate(QStringLiteral("/travel/") + trip.id());
        } else {
            m_store.updateTrip(id, fields);
            m_toasts.success(QStringLiteral("Trip saved"));
        }
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QVariantMap TravelPage::deleteTripConfirmation(const QString &id) const
{
    // The message counts the bookings removed with the trip, for example "The trip, its 2 bookings
    // with their files, and its lists are deleted."
    const qsizetype n = m_store.bookingsOf(id).size();
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findTrip(id).text(TripField::Name)) },
        { QStringLiteral("message"),
          QStringLiteral("The trip, its ") + plural(n, QStringLiteral(" booking"), QStringLiteral(" bookings"))
              + QStringLiteral(" with their files, and its lists are deleted.") } };
}

bool TravelPage::deleteTrip(const QString &id)
{
    try {
        // The name is read before deleting, because the record can no longer be looked up
        // afterwards.
        const QString name = m_store.findTrip(id).text(TripField::Name);
        const TravelStore::Removed removed = m_store.deleteTrip(id);
        // Leaves the detail route only when it shows the deleted trip, so deleting from the list
        // view keeps the current path.
        if (m_router.path() == QStringLiteral("/travel/") + id)
            m_router.navigate(QStringLiteral("/travel"));
        // The undo lambda holds the store's Removed result by value and hands it back to
        // m_store.undo() to restore the trip.
        m_toasts.undoable(name + QStringLiteral(" deleted"), [this, removed] { m_store.undo(removed); },
            QStringLiteral("Trip restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the trip."));
        return false;
    }
}

// --- bookings --------------------------------------------------------------------------

QVariantMap TravelPage::bookingForm(const QString &id, const QString &tripId) const
{
    const Record booking = m_store.findBooking(id);
    if (booking.isNull()) {
        // A new booking defaults to "flight" on the trip's start date. That date is empty when
        // tripId matches no trip.
        return { { QStringLiteral("tripId"), tripId }, { QStringLiteral("kind"), QStringLiteral("flight") },
            { QStringLiteral("title"), QString() }, { QStringLiteral("date"), text(m_store.findTrip(tripId), TripField::StartDate) },
            { QStringLiteral("time"), QString() }, { QStringLiteral("endDate"), QString() }, { QStringLiteral("endTime"), QString() },
            { QStringLiteral("location"), QString() }, { QStringLiteral("cost"), QString() },
            { QStringLiteral("confirmation"), QString() }, { QStringLiteral("notes"), QString() },
            { QStringLiteral("fileIds"), QStringList() } };
    }
    QStringList fileIds;
    for (const Value &fileId : booking.list(BookingField::AttachmentIds))
        fileIds.append(fileId.toString());
    // A cost of 0 shows as an empty field. saveBooking writes an empty cost back as 0, so the two
    // round-trip.
    const qint64 cost = booking.integer(BookingField::CostCents);
    return { { QStringLiteral("tripId"), booking.text(BookingField::TripId) }, { QStringLiteral("kind"), booking.text(BookingField::Kind) },
        { QStringLiteral("title"), booking.text(BookingField::Title) }, { QStringLiteral("date"), text(booking, BookingField::Date) },
        { QStringLiteral("time"), text(booking, BookingField::Time) }, { QStringLiteral("endDate"), text(booking, BookingField::EndDate) },
        { QStringLiteral("endTime"), text(booking, BookingField::EndTime) },
        { QStringLiteral("location"), booking.text(BookingField::Location) },
        { QStringLiteral("cost"), cost > 0 ? m_formats.plainAmount(cost) : QString() },
        { QStringLiteral("confirmation"), booking.text(BookingField::Confirmation) },
        { QStringLiteral("notes"), booking.text(BookingField::Notes) }, { QStringLiteral("fileIds"), fileIds } };
}

QString TravelPage::saveBooking(const QString &id, const QVariantMap &form)
{
    const QString title = form.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty())
        return QStringLiteral("Give the booking a name.");
    const QString day = form.value(QStringLiteral("date")).toString();
    // Only the start date is required. The end date may stay empty and is then stored as null
    // through nullable().
    if (!CalendarDate::isValid(day))
        return QStringLiteral("Pick the date.");
    const QString endDay = form.value(QStringLiteral("endDate")).toString();
    if (!endDay.isEmpty() && endDay < day)
        return QStringLiteral("It ends before it starts.");
    const QVariantMap cost = m_formats.parseAmount(form.value(QStringLiteral("cost")).toString());
    if (cost.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the cost like 189,00, or leave it empty.");
    // parseTime reports "invalid" for bad text. Both times are checked before anything is written,
    // and timeOf stores null for any non-valid status, such as an empty field.
    const QVariantMap time = m_formats.parseTime(form.value(QStringLiteral("time")).toString());
    const QVariantMap endTime = m_formats.parseTime(form.value(QStringLiteral("endTime")).toString());
    if (time.value(QStringLiteral("status")) == QLatin1String("invalid")
        || endTime.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter times like 07:15.");
    const auto timeOf = [](const QVariantMap &parsed) {
        return parsed.value(QStringLiteral("status")) == QLatin1String("valid") ? parsed.value(QStringLiteral("time"))
                                                                                : QVariant::fromValue(nullptr);
    };
    const QVariantMap fields { { QStringLiteral("tripId"), form.value(QStringLiteral("tripId")) },
        { QStringLiteral("kind"), form.value(QStringLiteral("kind")) }, { QStringLiteral("title"), title },
        { QStringLiteral("date"), day }, { QStringLiteral("time"), timeOf(time) }, { QStringLiteral("endDate"), nullable(endDay) },
        { QStringLiteral("endTime"), timeOf(endTime) }, { QStringLiteral("location"), form.value(QStringLiteral("location")) },
        { QStringLiteral("confirmation"), form.value(QStringLiteral("confirmation")) },
        { QStringLiteral("costCents"),
          cost.value(QStringLiteral("status")) == QLatin1String("valid") ? cost.value(QStringLiteral("cents")).toLongLong() : 0 },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")) } };
    try {
        m_store.saveBooking(id, fields);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Booking added") : QStringLiteral("Booking saved"));
        return {};
    } catch (const Error &error) {
        // Validation and not-found errors go straight back to the form without a toast. Any other
        // error is toasted as well, and the form gets its message or a generic fallback.
        if (error.kind() == Error::Kind::Validation || error.kind() == Error::Kind::NotFound)
            return error.message();
        m_toasts.error(error, QStringLiteral("Could not save."));
        return error.message().isEmpty() ? QStringLiteral("Could not save.") : error.message();
    }
}

QVariantMap TravelPage::deleteBookingConfirmation(const QString &id) const
{
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findBooking(id).text(BookingField::Title)) },
        { QStringLiteral("message"), QStringLiteral("The booking and its attached files are deleted.") } };
}

bool TravelPage::deleteBooking(const QString &id)
{
    try {
        // The undo lambda keeps the store's Removed result by value and passes it to
        // m_store.undo() to bring the booking back.
        const TravelStore::Removed removed = m_store.deleteBooking(id);
        m_toasts.undoable(QStringLiteral("Booking deleted"), [this, removed] { m_store.undo(removed); },
            QStringLiteral("Booking restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the booking."));
        return false;
    }
}

int TravelPage::attachFiles(const QString &bookingId, const QList<QUrl> &urls)
{
    // Reads the current attachment ids through bookingForm. An unknown booking id yields an empty
    // list. VaultPage handles the files and calls the lambda with the new id list, which replaces
    // attachmentIds on the booking.
    const QStringList current = bookingForm(bookingId, {}).value(QStringLiteral("fileIds")).toStringList();
    return m_vaultPage.attachFilesTo(current, urls, [this, bookingId](const QStringList &ids) {
        m_store.updateBooking(bookingId, { { QStringLiteral("attachmentIds"), ids } });
    });
}

bool TravelPage::removeFile(const QString &bookingId, const QString &fileId)
{
    // Uses the same read-then-replace flow as attachFiles. The lambda writes back whatever id list
    // VaultPage computes after removing the file.
    const QStringList current = bookingForm(bookingId, {}).value(QStringLiteral("fileIds")).toStringList();
    return m_vaultPage.removeFileFrom(current, fileId, [this, bookingId](const QStringList &ids) {
        m_store.updateBooking(bookingId, { { QStringLiteral("attachmentIds"), ids } });
    });
}

// --- templates --------------------------------------------------------------------------

QVariantMap TravelPage::templateForm(const QString &id) const
{
    // An unknown id yields an empty name and text. Otherwise the text comes from templateText over
    // the template's items, the same form parseTemplateText reads back in saveTemplate.
    const Record t = m_store.findTemplate(id);
    return { { QStringLiteral("name"), t.isNull() ? QString() : t.text(TemplateField::Name) },
        { QStringLiteral("text"), t.isNull() ? QString() : TravelRules::templateText(TravelRules::templateItems(t)) } };
}

QString TravelPage::saveTemplate(const QString &id, const QString &name, const QString &text)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Give the template a name.");
    // Items come from parsing the free text. Text that parses to nothing is rejected before any
    // write.
    const QList<TravelRules::TemplateItem> items = TravelRules::parseTemplateText(text);
    if (items.isEmpty())
        return QStringLiteral("Add at least one item.");
    QVariantList list;
    for (const TravelRules::TemplateItem &item : items)
        list.append(QVariantMap { { QStringLiteral("text"), item.text }, { QStringLiteral("section"), item.section } });
    try {
        m_store.saveTemplate(id, name, list);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Template created") : QStringLiteral("Template saved"));
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QVariantMap TravelPage::deleteTemplateConfirmation(const QString &id) const
{
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findTemplate(id).text(TemplateField::Name)) },
        { QStringLiteral("message"), QStringLiteral("Trips that already used it keep their packing lists.") } };
}

bool TravelPage::deleteTemplate(const QString &id)
{
    try {
        // Templates are restored through a ChangeSet and m_store.restore(), unlike trips and
        // bookings, which use Removed and undo().
        const collections::ChangeSet removed = m_store.deleteTemplate(id);
        m_toasts.undoable(QStringLiteral("Template deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Template restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the template."));
        return false;
    }
}

// --- lists ------------------------------------------------------------------------------

bool TravelPage::storeList(const QString &tripId, const QString &which, const QVariantList &items)
{
    // Replaces the whole list under "checklist" or "packing", where any other value means packing.
    // It returns false after a toast so callers such as copyTemplate can stop.
    try {
        m_store.updateTrip(tripId, { { which == QLatin1String("checklist") ? QStringLiteral("checklist") : QStringLiteral("packing"), items } });
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the list."));
        return false;
    }
}

void TravelPage::addItem(const QString &tripId, const QString &which, const QString &itemText, const QString &section)
{
    // Text is trimmed and capped at 200 characters, and blank input is ignored. Sections are
    // capped at 60. Checklist items always get an empty section.
    const QString t = itemText.trimmed().left(200);
    if (t.isEmpty())
        return;
    // The list is rebuilt from the stored trip and written back whole, so each edit is a
    // read-modify-write of the entire list.
    QVariantList items = listOf(m_store.findTrip(tripId), which);
    items.append(QVariantMap { { QStringLiteral("id"), records::Conventions::newId() }, { QStringLiteral("text"), t },
        { QStringLiteral("section"), which == QLatin1String("checklist") ? QString() : section.trimmed().left(60) },
        { QStringLiteral("checked"), false } });
    storeList(tripId, which, items);
}

void TravelPage::toggleItem(const QString &tripId, const QString &which, const QString &itemId)
{
    QVariantList items = listOf(m_store.findTrip(tripId), which);
    // Flips every item whose id matches. If none matches, the unchanged list is still written
    // back.
    for (QVariant &value : items) {
        QVariantMap item = value.toMap();
        if (item.value(QStringLiteral("id")).toString() == itemId) {
            item.insert(QStringLiteral("checked"), !item.value(QStringLiteral("checked")).toBool());
            value = item;
        }
    }
    storeList(tripId, which, items);
}

void TravelPage::removeItem(const QString &tripId, const QString &which, const QString &itemId)
{
    QVariantList items = listOf(m_store.findTrip(tripId), which);
    // Erase-remove drops every item with the matching id in one pass.
    items.erase(std::remove_if(items.begin(), items.end(),
                    [&](const QVariant &value) { return value.toMap().value(QStringLiteral("id")).toString() == itemId; }),
        items.end());
    storeList(tripId, which, items);
}

void TravelPage::untickAll(const QString &tripId, const QString &which)
{
    // Clears the checked flag on every item in the chosen list, then writes it back.
    QVariantList items = listOf(m_store.findTrip(tripId), which);
    for (QVariant &value : items) {
        QVariantMap item = value.toMap();
        item.insert(QStringLiteral("checked"), false);
        value = item;
    }
    storeList(tripId, which, items);
}

void TravelPage::copyTemplate(const QString &tripId, const QString &templateId)
{
    const Record trip = m_store.findTrip(tripId);
    const Record t = m_store.findTemplate(templateId);
    // Does nothing when either the trip or the template is missing.
    if (trip.isNull() || t.isNull())
        return;
    // The packing list before the copy is kept for undo. Undo writes this snapshot back whole,
    // replacing any packing edits made after the copy.
    const QVariantList before = listOf(trip, QStringLiteral("packing"));
    const QVariantList after = TravelRules::copyTemplate(before, TravelRules::templateItems(t));
    // No undo toast is offered when the write failed, since nothing changed.
    if (!storeList(tripId, QStringLiteral("packing"), after))
        return;
    m_toasts.undoable(t.text(TemplateField::Name) + QStringLiteral(" added to the packing list"), [this, tripId, before] {
        m_store.updateTrip(tripId, { { QStringLiteral("packing"), before } });
    });
}

void TravelPage::reload()
{
    // Does nothing until the store has a key. Any Error from load() is caught and dropped here, so
    // callers never see an exception.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::travel
