/*
 * Backs the education screens with ready-made view data and with the actions behind their dialogs.
 * refresh rebuilds every cached card, list and row from the store whenever the store's items or
 * state change, the day or the formats change, or setPeriod picks a new period, and then it emits
 * changed once. Dialogs follow the sequence form, errors, save: each save re-runs its check,
 * writes through the store and reports by toast. The form methods also start an upload session in
 * m_uploads, which filesSaved or cancelFiles closes by deleting certificate files no longer
 * needed. Exports turn the current period's activities into CSV or PDF and write them through
 * QSaveFile.
 */
#include "EducationPage.h"

#include "CsvTables.h"
#include "CsvWriter.h"
#include "EducationStore.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "Toasts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace quillor::education {

using records::Record;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;
namespace FF = growth::CareerFileField;

namespace {

// Replaces the five characters that can break HTML markup or quoted attributes. The report passes
// every user-supplied text through this function.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// A URL that is not a local file is passed on as its full string form.
QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any earlier file untouched. A failed open, a short write or a failed commit throws an
// Error with an empty message.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error::general(QString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error::general(QString());
}

// Errors thrown with an empty message, such as the ones in writeFile, end up showing the caller's
// fallback text.
QString messageOf(const Error &error, const QString &fallback)
{
    return error.message().isEmpty() ? fallback : error.message();
}

bool isWebLink(const QString &link)
{
    const QString lower = link.trimmed().toLower();
    return lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("http://"));
}

} // namespace

EducationPage::EducationPage(EducationStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
{
    // Any of these four signals triggers a full rebuild. todayChanged matters because the progress
    // cards, the year list and course expiry states all depend on today's date.
    connect(&m_store, &EducationStore::itemsChanged, this, &EducationPage::refresh);
    connect(&m_store, &EducationStore::stateChanged, this, &EducationPage::refresh);
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &EducationPage::refresh);
    connect(&m_store.formats(), &settings::Formats::changed, this, &EducationPage::refresh);
    // Builds the data once so the view has values before the first signal arrives.
    refresh();
}

// Every status other than "error" and "ready" is reported to the view as "loading".
QString EducationPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString EducationPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool EducationPage::hasActivities() const
{
    return !m_store.activities().isEmpty();
}

// Formats hours with at most two decimals and no trailing zeros. For example, 1.5 becomes "1.50",
// then "1.5", then "1,5" with a comma separator. 10.0 becomes "10.00", then "10.", then "10". A
// value that rounds to "-0.00" ends as "0".
QString EducationPage::hoursNumber(double hours) const
{
    QString text = QString::number(EducationRules::roundHours(hours), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), m_store.formats().decimalSeparator());
}

// A missing part gives an empty map. The yearly and cycle cards are built through this same
// function.
QVariantMap EducationPage::card(const std::optional<ProgressPart> &part) const
{
    if (!part)
        return {};
    const double left = EducationRules::roundHours(part->target - part->hours);
    QString line;
    QString tone = QStringLiteral("accent");
    if (part->reached) {
        line = QStringLiteral("Target reached. Well done!");
        tone = QStringLiteral("success");
    } else if (part->behind) {
        // The shortfall is rounded up to whole hours. The 1e-9 keeps a gap that is exactly whole
        // from rounding up by floating-point noise. For example, expected 12 and logged 9.5 give
        // ceil(2.5) = 3, shown as "about 3 short".
        const double shortBy = std::ceil(part->expected - part->hours - 1e-9);
        line = QStringLiteral("Behind schedule: about %1 short of an even pace. %2 to go.")
                   .arg(hoursText(shortBy), hoursText(left));
        tone = QStringLiteral("warning");
    } else {
        line = QStringLiteral("On track. %1 to go.").arg(hoursText(left));
    }
    return {
        { QStringLiteral("label"), part->label },
        { QStringLiteral("summary"), QStringLiteral("%1 of %2").arg(hoursText(part->hours), hoursText(part->target)) },
        { QStringLiteral("ratio"), part->ratio },
        { QStringLiteral("marker"), part->reached ? -1.0 : std::min(1.0, part->expected / part->target) },
        { QStringLiteral("tone"), tone },
        { QStringLiteral("line"), line },
        { QStringLiteral("behind"), part->behind },
    };
}

QString EducationPage::periodLabel(const QString &period) const
{
    if (period == QLatin1String("all"))
        return QStringLiteral("All years");
    // The cycle label is worked out from today's year, so it follows the date, as refresh does.
    if (period == QLatin1String("cycle")) {
        const PeSettings settings = m_store.settings();
        return QStringLiteral("Cycle ")
            + EducationRules::cycleLabel(EducationRules::cycleOf(settings, m_store.today().year()));
    }
    return period;
}

QString EducationPage::periodKey(const QString &period) const
{
    return period;
}

// A year period matches the first four characters of each activity's date text. A date whose first
// four characters do not parse counts as year 0. "cycle" parses to 0 at first and is then replaced
// by the bounds of the cycle that contains today's year, both ends included.
QList<Record> EducationPage::activitiesOf(const QString &period) const
{
    if (period == QLatin1String("all"))
        return m_store.activities();
    int from = period.toInt();
    int to = from;
    if (period == QLatin1String("cycle")) {
        const Cycle cycle = EducationRules::cycleOf(m_store.settings(), m_store.today().year());
        from = cycle.from;
        to = cycle.to;
    }
    QList<Record> result;
    for (const Record &activity : m_store.activities()) {
        const int year = QStringView(activity.text(AF::Date)).left(4).toInt();
        if (year >= from && year <= to)
            result.append(activity);
    }
    return result;
}

void EducationPage::setPeriod(const QString &period)
{
    if (period == m_period)
        return;
    m_period = period;
    refresh();
}

void EducationPage::refresh()
{
    const QDate today = m_store.today();
    // The cards stay empty until the store is ready, so no progress shows while data is still
    // loading.
    const bool ready = m_store.status() == QLatin1String("ready");
    const QList<Record> &activities = m_store.activities();
    const PeSettings settings = m_store.settings();

    const EducationRules::Progress progress = EducationRules::progress(activities, settings, today);
    m_yearCard = ready ? card(progress.year) : QVariantMap();
    m_cycleCard = ready ? card(progress.cycle) : QVariantMap();

    // Today's year is always offered even with no activities. The years are sorted newest first,
    // and "cycle" and "all" are appended after them.
    QSet<int> yearSet { today.year() };
    for (const Record &activity : activities)
        yearSet.insert(QStringView(activity.text(AF::Date)).left(4).toInt());
    QList<int> years(yearSet.cbegin(), yearSet.cend());
    std::sort(years.begin(), years.end(), std::greater<int>());
    m_periods.clear();
    for (int year : years)
        m_periods.append(QVariantMap { { QStringLiteral("value"), QString::number(year) },
                                       { QStringLiteral("label"), QString::number(year) } });
    const Cycle cycle = EducationRules::cycleOf(settings, today.year());
    m_periods.append(QVariantMap { { QStringLiteral("value"), QStringLiteral("cycle") },
                                   { QStringLiteral("label"), QStringLiteral("Cycle ") + EducationRules::cycleLabel(cycle) } });
    m_periods.append(QVariantMap { { QStringLiteral("value"), QStringLiteral("all") },
                                   { QStringLiteral("label"), QStringLiteral("All years") } });

    // A stored period that no longer exists falls back to the current year, for example a year
    // whose last activity was deleted. An empty period, as at first construction, falls back the
    // same way.
    const bool validPeriod = m_period == QLatin1String("cycle") || m_period == QLatin1String("all")
        || years.contains(m_period.toInt());
    if (m_period.isEmpty() || !validPeriod)
        m_period = QString::number(today.year());

    m_periodActivities = activitiesOf(m_period);
    m_periodTotal = hoursText(EducationRules::totalHours(m_periodActivities));
    const qsizetype n = m_periodActivities.size();
    // Produces "1 activity" or, for any other count including 0, "n activities".
    m_periodCount = QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("activity") : QStringLiteral("activities"));
    m_chips.clear();
    for (const CategoryHours &category : EducationRules::hoursPerCategory(m_periodActivities))
        m_chips.append(QVariantMap { { QStringLiteral("name"), category.name },
                                     { QStringLiteral("label"), category.name + QStringLiteral(" · ") + hoursText(category.hours) } });
    m_rows.clear();
    m_rows.reserve(n);
    const settings::Formats &formats = m_store.formats();
    for (const Record &activity : m_periodActivities) {
        QStringList meta { formats.date(activity.text(AF::Date)) };
        // Provider and category are added to the meta line only when set. The date always comes
        // first.
        for (int field : { int(AF::Provider), int(AF::Category) }) {
            const QString part = activity.text(field);
            if (!part.isEmpty())
                meta.append(part);
        }
        m_rows.append(QVariantMap {
            { QStringLiteral("id"), activity.id() },
            { QStringLiteral("activity"), activity.text(AF::Activity) },
            { QStringLiteral("meta"), meta.join(QStringLiteral(" · ")) },
            { QStringLiteral("certificate"), activity.text(AF::CertificateFileId) },
            { QStringLiteral("hours"), hoursText(activity.number(AF::Hours)) },
            { QStringLiteral("notes"), activity.text(AF::Notes) },
        });
    }
    if (m_period == QLatin1String("all"))
        m_emptyPeriodText = QStringLiteral("Nothing logged for all years.");
    else if (m_period == QLatin1String("cycle"))
        m_emptyPeriodText = QStringLiteral("Nothing logged for cycle %1.").arg(EducationRules::cycleLabel(cycle));
    else
        m_emptyPeriodText = QStringLiteral("Nothing logged for %1.").arg(m_period);

    QList<Record> courses = m_store.courses();
    // The stable sort orders courses by status rank and keeps the store's order within each rank.
    std::stable_sort(courses.begin(), courses.end(), [](const Record &a, const Record &b) {
        return EducationRules::statusRank(a.text(CF::Status)) < EducationRules::statusRank(b.text(CF::Status));
    });
    m_courseCards.clear();
    for (const Record &course : courses) {
        QStringList meta { EducationRules::kindLabel(course.text(CF::Kind)) };
        if (!course.text(CF::Provider).isEmpty())
            meta.append(course.text(CF::Provider));
        meta.append(EducationRules::statusLabel(course.text(CF::Status)));
        const QString state = EducationRules::expiryState(course, today);
        QString expiryText;
        QString expiryTone;
        // Expiry text appears only when an expiry date exists. The tone is "danger" when expired,
        // "warning" when "soon", and empty otherwise.
        if (!course.text(CF::ExpiryDate).isEmpty()) {
            const QString date = formats.date(course.text(CF::ExpiryDate));
            if (state == QLatin1String("expired")) {
                expiryText = QStringLiteral("Expired ") + date;
                expiryTone = QStringLiteral("danger");
            } else {
                expiryText = QStringLiteral("Expires ") + date;
                expiryTone = state == QLatin1String("soon") ? QStringLiteral("warning") : QString();
            }
        }
        const int percent = int(course.integer(CF::Progress));
        m_courseCards.append(QVariantMap {
            { QStringLiteral("id"), course.id() },
            { QStringLiteral("title"), course.text(CF::Title) },
            { QStringLiteral("meta"), meta.join(QStringLiteral(" · ")) },
            { QStringLiteral("certificate"), !course.text(CF::CertificateFileId).isEmpty() },
            { QStringLiteral("progress"), percent },
            { QStringLiteral("progressText"), QStringLiteral("%1%").arg(percent) },
            { QStringLiteral("expiryText"), expiryText },
            { QStringLiteral("expiryTone"), expiryTone },
            { QStringLiteral("state"), state },
        });
    }
    // Emitted once, after every cached field has been rebuilt, so the view never reads a
    // half-updated state.
    Q_EMIT changed();
}

// --- activity dialog ------------------------------------------------------------

QVariantMap EducationPage::activityForm(const QString &id) const
{
    // A new activity defaults to today's date and the first configured category, or to no category
    // when none are configured.
    const PeSettings settings = m_store.settings();
    const Record activity = id.isEmpty() ? Record() : m_store.find(EducationStore::Activities, id);
    QVariantMap form;
    QString category;
    if (activity.isNull()) {
        form = { { QStringLiteral("activity"), QString() }, { QStringLiteral("provider"), QString() },
                 { QStringLiteral("date"), m_store.formats().today() }, { QStringLiteral("hours"), QString() },
                 { QStringLiteral("notes"), QString() }, { QStringLiteral("certificateFileId"), QString() } };
        category = settings.categories.value(0);
    } else {
        form = { { QStringLiteral("activity"), activity.text(AF::Activity) },
                 { QStringLiteral("provider"), activity.text(AF::Provider) },
                 { QStringLiteral("date"), activity.text(AF::Date) },
                 { QStringLiteral("hours"), hoursNumber(activity.number(AF::Hours)) },
                 { QStringLiteral("notes"), activity.text(AF::Notes) },
                 { QStringLiteral("certificateFileId"), activity.text(AF::CertificateFileId) } };
        category = activity.text(AF::Category);
    }
    form.insert(QStringLiteral("category"), category);
    QVariantList options { QVariantMap { { QStringLiteral("value"), QString() },
                                         { QStringLiteral("label"), QStringLiteral("No category") } } };
    QStringList names = settings.categories;
    // A category that has been removed from the settings stays selectable while the activity being
    // edited still uses it.
    if (!category.isEmpty() && !names.contains(category))
        names.append(category);
    for (const QString &name : names)
        options.append(QVariantMap { { QStringLiteral("value"), name }, { QStringLiteral("label"), name } });
    form.insert(QStringLiteral("categoryOptions"), options);
    // Starts the upload session with the certificate already saved on the record, so later cleanup
    // can tell new uploads from the stored file.
    m_uploads.begin({ activity.text(AF::CertificateFileId) });
    return form;
}

QVariantMap EducationPage::activityErrors(const QVariantMap &form) const
{
    QVariantMap errors;
    // The activity is checked after trimming: it must not be empty and must be at most 200
    // characters.
    if (form.value(QStringLiteral("activity")).toString().trimmed().isEmpty())
        errors.insert(QStringLiteral("activity"), QStringLiteral("Describe the activity."));
    else if (form.value(QStringLiteral("activity")).toString().trimmed().size() > 200)
        errors.insert(QStringLiteral("activity"), QStringLiteral("Keep it under 200 characters."));
    const std::optional<double> hours = EducationRules::hoursFromText(form.value(QStringLiteral("hours")).toString());
    // Hours must parse, must not round down to zero or below, and must not exceed 1000.
    if (!hours || EducationRules::roundHours(*hours) <= 0 || *hours > 1000)
        errors.insert(QStringLiteral("hours"), QStringLiteral("Enter the hours, like 1,5 or 1:30."));
    return errors;
}

bool EducationPage::saveActivity(const QString &id, const QVariantMap &form)
{
    // The form is re-checked here, so the dereference of hoursFromText below always has a value.
    if (!activityErrors(form).isEmpty())
        return false;
    const bool isNew = id.isEmpty();
    const QString certificate = form.value(QStringLiteral("certificateFileId")).toString();
    try {
        m_store.saveActivity(id, {
            { QStringLiteral("certificateFileId"),
              certificate.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(certificate) },
            { QStringLiteral("activity"), form.value(QStringLiteral("activity")).toString() },
            { QStringLiteral("provider"), form.value(QStringLiteral("provider")).toString().trimmed() },
            { QStringLiteral("date"), form.value(QStringLiteral("date")).toString() },
            { QStringLiteral("hours"), *EducationRules::hoursFromText(form.value(QStringLiteral("hours")).toString()) },
            { QStringLiteral("category"), form.value(QStringLiteral("category")).toString() },
            { QStringLiteral("notes"), form.value(QStringLiteral("notes")).toString() },
        });
        m_toasts.success(isNew ? QStringLiteral("Activity logged") : QStringLiteral("Activity saved"));
        // Runs only after a successful save, and it deletes uploads from this session that the
        // saved record no longer points at.
        filesSaved(certificate);
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the activity.")),
                       QStringLiteral("Could not save the activity."));
        return false;
    }
}

// --- targets dialog ----------------------------------------------------------------

QVariantMap EducationPage::targetsForm() const
{
    const PeSettings settings = m_store.settings();
    return {
        { QStringLiteral("yearly"), hoursNumber(settings.yearlyTargetHours) },
        { QStringLiteral("cycle"), hoursNumber(settings.cycleTargetHours) },
        { QStringLiteral("cycleYears"), QString::number(settings.cycleYears) },
        { QStringLiteral("startYear"), QString::number(settings.cycleStartYear) },
        { QStringLiteral("categories"), settings.categories },
    };
}

QString EducationPage::targetsError(const QVariantMap &form) const
{
    for (const char *key : { "yearly", "cycle" }) {
        const QString text = form.value(QLatin1String(key)).toString();
        // A blank target is allowed. saveTargets then stores it as 0 through value_or(0).
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<double> hours = EducationRules::hoursFromText(text);
        // The yearly target may be at most 10000 hours and the cycle target at most 100000.
        const double limit = QLatin1String(key) == QLatin1String("yearly") ? 10000 : 100000;
        if (!hours || *hours > limit)
            return QStringLiteral("Enter hours as a number, like 40.");
    }
    bool ok = false;
    const int years = form.value(QStringLiteral("cycleYears")).toString().trimmed().toInt(&ok);
    if (!ok || years < 1 || years > 10)
        return QStringLiteral("A cycle is 1 to 10 years.");
    const int start = form.value(QStringLiteral("startYear")).toString().trimmed().toInt(&ok);
    if (!ok || start < 1900 || start > 3000)
        return QStringLiteral("Enter the year the cycle started, like 2025.");
    return QString();
}

// Returns a new list and saves nothing. The name is trimmed and cut to 80 characters. A blank name
// or a case-insensitive duplicate leaves the list as it is, so "ethics" is not added next to
// "Ethics".
QStringList EducationPage::addCategory(const QStringList &categories, const QString &name) const
{
    const QString trimmed = name.trimmed().left(80);
    if (trimmed.isEmpty())
        return categories;
    for (const QString &existing : categories) {
        if (existing.compare(trimmed, Qt::CaseInsensitive) == 0)
            return categories;
    }
    return categories + QStringList { trimmed };
}

bool EducationPage::saveTargets(const QVariantMap &form)
{
    if (!targetsError(form).isEmpty())
        return false;
    const auto hoursOf = [&](const char *key) {
        return EducationRules::roundHours(EducationRules::hoursFromText(form.value(QLatin1String(key)).toString()).value_or(0));
    };
    try {
        m_store.saveSettings({
            { QStringLiteral("yearlyTargetHours"), hoursOf("yearly") },
            { QStringLiteral("cycleTargetHours"), hoursOf("cycle") },
            { QStringLiteral("cycleYears"), form.value(QStringLiteral("cycleYears")).toString().trimmed().toInt() },
            { QStringLiteral("cycleStartYear"), form.value(QStringLiteral("startYear")).toString().trimmed().toInt() },
            { QStringLiteral("categories"), form.value(QStringLiteral("categories")).toStringList() },
        });
        m_toasts.success(QStringLiteral("PE targets saved"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the targets.")),
                       QStringLiteral("Could not save the targets."));
        return false;
    }
}

// --- course dialog -------------------------------------------------------------------

QVariantList EducationPage::statusOptions() const
{
    QVariantList options;
    for (const QString &status : growth::GrowthSchemas::courseStatuses())
        options.append(QVariantMap { { QStringLiteral("value"), status },
                                     { QStringLiteral("label"), EducationRules::statusLabel(status) } });
    return options;
}

QVariantMap EducationPage::courseForm(const QString &id) const
{
    const Record course = id.isEmpty() ? Record() : m_store.find(EducationStore::Courses, id);
    // The upload session starts before the branch, so a new course starts it with an empty
    // certificate id.
    m_uploads.begin({ course.text(CF::CertificateFileId) });
    if (course.isNull()) {
        // A new course defaults to kind "course", status "planned", 0 progress and a reminder 60
        // days before expiry.
        return { { QStringLiteral("certificateFileId"), QString() }, { QStringLiteral("kind"), QStringLiteral("course") }, { QStringLiteral("title"), QString() },
                 { QStringLiteral("provider"), QString() }, { QStringLiteral("status"), QStringLiteral("planned") },
                 { QStringLiteral("progress"), 0 }, { QStringLiteral("startDate"), QString() },
                 { QStringLiteral("completedDate"), QString() }, { QStringLiteral("expiryDate"), QString() },
                 { QStringLiteral("remindDaysBefore"), QStringLiteral("60") }, { QStringLiteral("link"), QString() },
                 { QStringLiteral("notes"), QString() } };
    }
    return { { QStringLiteral("kind"), course.text(CF::Kind) },
             { QStringLiteral("title"), course.text(CF::Title) },
             { QStringLiteral("provider"), course.text(CF::Provider) },
             { QStringLiteral("status"), course.text(CF::Status) },
             { QStringLiteral("progress"), int(course.integer(CF::Progress)) },
             { QStringLiteral("startDate"), course.text(CF::StartDate) },
             { QStringLiteral("completedDate"), course.text(CF::CompletedDate) },
             { QStringLiteral("expiryDate"), course.text(CF::ExpiryDate) },
             { QStringLiteral("remindDaysBefore"), QString::number(course.integer(CF::RemindDaysBefore)) },
             { QStringLiteral("link"), course.text(CF::Link) },
             { QStringLiteral("certificateFileId"), course.text(CF::CertificateFileId) },
             { QStringLiteral("notes"), course.text(CF::Notes) } };
}

QVariantMap EducationPage::courseErrors(const QVariantMap &form) const
{
    QVariantMap errors;
    if (form.value(QStringLiteral("title")).toString().trimmed().isEmpty())
        errors.insert(QStringLiteral("title"), QStringLiteral("Give it a name."));
    // Accepts one to three digits only, so signs, decimals and inner spaces fail. The check after
    // it caps the value at 365.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,3}$"));
    const QString days = form.value(QStringLiteral("remindDaysBefore")).toString().trimmed();
    if (!whole.match(days).hasMatch() || days.toInt() > 365)
        errors.insert(QStringLiteral("remindDaysBefore"), QStringLiteral("Enter 0 to 365 days."));
    const QString link = form.value(QStringLiteral("link")).toString().trimmed();
    if (!link.isEmpty() && !isWebLink(link))
        errors.insert(QStringLiteral("link"), QStringLiteral("Links start with https:// or http://"));
    return errors;
}

bool EducationPage::saveCourse(const QString &id, const QVariantMap &form)
{
    if (!courseErrors(form).isEmpty())
        return false;
    // Empty dates and an empty certificate id are stored as null, so a field the user cleared is
    // saved with no value.
    const auto orNull = [&](const char *key) {
        const QString date = form.value(QLatin1String(key)).toString();
        return date.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(date);
    };
    QVariantMap fields {
        { QStringLiteral("kind"), form.value(QStringLiteral("kind")).toString() },
        { QStringLiteral("title"), form.value(QStringLiteral("title")).toString() },
        { QStringLiteral("provider"), form.value(QStringLiteral("provider")).toString().trimmed() },
        { QStringLiteral("status"), form.value(QStringLiteral("status")).toString() },
        { QStringLiteral("progress"), std::clamp(form.value(QStringLiteral("progress")).toInt(), 0, 100) },
        { QStringLiteral("startDate"), orNull("startDate") },
        { QStringLiteral("completedDate"), orNull("completedDate") },
        { QStringLiteral("expiryDate"), orNull("expiryDate") },
        { QStringLiteral("remindDaysBefore"), form.value(QStringLiteral("remindDaysBefore")).toString().trimmed().toInt() },
        { QStringLiteral("link"), form.value(QStringLiteral("link")).toString().trimmed() },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")).toString() },
        { QStringLiteral("certificateFileId"), orNull("certificateFileId") },
    };
    try {
        const Record course = m_store.saveCourse(id, fields);
        // Cleanup uses the certificate id held by the record the store returned.
        filesSaved(course.text(CF::CertificateFileId));
        m_toasts.success(id.isEmpty() ? QStringLiteral("“%1” added").arg(course.text(CF::Title)) : QStringLiteral("Saved"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save.")), QStringLiteral("Could not save."));
        return false;
    }
}

// --- deletes ---------------------------------------------------------------------------

QString EducationPage::deleteName(const QString &kind, const QString &id) const
{
    // Any kind other than "course" is treated as an activity.
    if (kind == QLatin1String("course"))
        return m_store.find(EducationStore::Courses, id).text(CF::Title);
    return m_store.find(EducationStore::Activities, id).text(AF::Activity);
}

bool EducationPage::deleteRecord(const QString &kind, const QString &id)
{
    // The name is read before the delete, because the record can no longer be looked up
    // afterwards.
    const QString name = deleteName(kind, id);
    try {
        const EducationStore::Removed removed
            = kind == QLatin1String("course") ? m_store.deleteCourse(id) : m_store.deleteActivity(id);
        // The undo lambda holds a copy of what the store removed and gives it back to
        // restoreRemoved.
        m_toasts.undoable(QStringLiteral("“%1” deleted").arg(name), [this, removed] { m_store.restoreRemoved(removed); });
        return true;
    } catch (const Error &error) {
        m_toasts.error(error.message(), QStringLiteral("Could not delete."));
        return false;
    }
}

// --- files ---------------------------------------------------------------------------------

QString EducationPage::csvFileName() const
{
    // The current period value becomes part of the file name, for example "pe-log-cycle-" followed
    // by the formatted date of today.
    return QStringLiteral("pe-log-%1-%2.csv").arg(m_period, m_store.formats().today());
}

QString EducationPage::reportFileName() const
{
    return QStringLiteral("pe-log-%1.pdf").arg(m_period);
}

QUrl EducationPage::suggestedFile(const QString &name) const
{
    // Uses the Downloads folder when it exists and falls back to the home folder otherwise.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

QString EducationPage::certificateName(const QString &fileId) const
{
    return m_store.findFile(fileId).text(FF::Name);
}

QVariantMap EducationPage::certificateFile(const QString &fileId) const
{
    // Returns an empty map when the store has no file store.
    if (!m_store.fileStore())
        return {};
    return career::CareerFiles::describe(*m_store.fileStore(), fileId);
}

QVariantMap EducationPage::attachCertificate(const QUrl &file)
{
    try {
        // The uploaded file is registered in the session, so cancelFiles can remove it if the
        // dialog is dismissed.
        const Record stored = m_store.storeFile(localPath(file));
        m_uploads.uploaded(stored.id());
        return { { QStringLiteral("file"), certificateFile(stored.id()) } };
    } catch (const Error &error) {
        const QString message = messageOf(error, QStringLiteral("Could not attach the file."));
        m_toasts.error(message);
        return { { QStringLiteral("error"), message } };
    }
}

void EducationPage::cancelFiles()
{
    try {
        // Deletes the files uploaded during this dialog session that no save has kept.
        m_store.deleteFiles(m_uploads.afterCancel());
    } catch (const Error &error) {
        m_toasts.error(error.message());
    }
}

void EducationPage::filesSaved(const QString &certificateId)
{
    try {
        m_store.deleteFiles(m_uploads.afterSave({ certificateId }));
    } catch (const Error &) {
        // A file left behind is harmless; the record is saved.
    }
}

bool EducationPage::downloadCertificate(const QString &fileId, const QUrl &target)
{
    try {
        // A missing file store goes through the same error path as any other failure, with the
        // message from CareerFiles.
        if (!m_store.fileStore())
            throw Error::general(career::CareerFiles::goneMessage());
        career::CareerFiles::saveTo(*m_store.fileStore(), fileId, localPath(target));
        m_toasts.success(QStringLiteral("Certificate saved"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the file.")));
        return false;
    }
}

QString EducationPage::certificateOf(const QString &kind, const QString &id) const
{
    if (kind == QLatin1String("course"))
        return m_store.find(EducationStore::Courses, id).text(CF::CertificateFileId);
    return m_store.find(EducationStore::Activities, id).text(AF::CertificateFileId);
}

QByteArray EducationPage::csvBytes(const QString &period) const
{
    // The writer gets the locale's decimal separator, so hours in the CSV match the on-screen
    // formatting.
    csv::CsvWriter writer(m_store.formats().decimalSeparator());
    csv::CsvTables::peActivities(writer, activitiesOf(period), [this](const QString &id) -> std::optional<QString> {
        const Record file = m_store.findFile(id);
        // A certificate id whose file record is gone gives nullopt, and the CSV table decides how
        // to show that.
        if (file.isNull())
            return std::nullopt;
        return file.text(FF::Name);
    });
    return writer.bytes();
}

bool EducationPage::saveCsv(const QUrl &target)
{
    try {
        writeFile(localPath(target), csvBytes(m_period));
    } catch (...) {
        m_toasts.error(QStringLiteral("Could not make the spreadsheet."));
        return false;
    }
    m_toasts.success(QStringLiteral("Spreadsheet saved to your downloads"));
    return true;
}

QString EducationPage::reportHtml(const QString &period) const
{
    const settings::Formats &formats = m_store.formats();
    QList<Record> rows = activitiesOf(period);
    // Rows are sorted by the raw date text. The sort is stable, so activities with the same date
    // keep the store's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Record &a, const Record &b) { return a.text(AF::Date) < b.text(AF::Date); });
    // The title is escaped once and used in both the head and the heading.
    const QString title = QStringLiteral("Professional education log · ") + escaped(periodLabel(period));
    QString html;
    html += QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>%1</title>"
                           "<style>body{font-family:sans-serif;color:#1c1c1e;}h1{font-size:20pt;margin:0 0 4pt 0;}"
                           ".muted{color:#6e6e73;font-size:9pt;}table{border-collapse:collapse;width:100%;}"
                           "th,td{border-bottom:1px solid #d1d1d6;padding:4pt;text-align:left;vertical-align:top;}"
                           "td.num,th.num{text-align:right;}.box{border:1px solid #d1d1d6;padding:6pt;}"
                           "tr.total td{font-weight:bold;border-top:2px solid #1c1c1e;}</style></head><body>")
                .arg(title);
    html += QStringLiteral("<h1>%1</h1>").arg(title);
    const QString name = formats.settings().displayName.trimmed();
    html += QStringLiteral("<p class=\"muted\">%1Generated %2</p>")
                .arg(name.isEmpty() ? QString() : escaped(name) + QStringLiteral(" · "),
                     escaped(formats.date(formats.today())));
    html += QStringLiteral("<table><tr><td class=\"box\"><div class=\"muted\">Total hours</div><b>%1</b></td>"
                           "<td class=\"box\"><div class=\"muted\">Activities</div><b>%2</b></td>")
                .arg(escaped(hoursNumber(EducationRules::totalHours(rows))))
                .arg(rows.size());
    for (const CategoryHours &category : EducationRules::hoursPerCategory(rows))
        html += QStringLiteral("<td class=\"box\"><div class=\"muted\">%1</div><b>%2</b></td>")
                    .arg(escaped(category.name), escaped(hoursNumber(category.hours)));
    html += QStringLiteral("</tr></table><br>");
    html += QStringLiteral("<table><thead><tr><th>Date</th><th>Activity</th><th>Provider</th><th>Category</th>"
                           "<th class=\"num\">Hours</th><th>Certificate</th></tr></thead><tbody>");
    for (const Record &activity : rows) {
        QString certificate;
        const QString fileId = activity.text(AF::CertificateFileId);
        if (!fileId.isEmpty()) {
            const Record file = m_store.findFile(fileId);
            // When the file record is gone, "Yes" still marks that a certificate was attached.
            certificate = file.isNull() ? QStringLiteral("Yes") : file.text(FF::Name);
        }
        QString activityCell = escaped(activity.text(AF::Activity));
        if (!activity.text(AF::Notes).isEmpty())
            activityCell += QStringLiteral("<div class=\"muted\">%1</div>").arg(escaped(activity.text(AF::Notes)));
        // Each user text is escaped. The activity cell is already escaped HTML, and notes appear
        // on a second, muted line inside it.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td class=\"num\">%5</td><td>%6</td></tr>")
                    .arg(escaped(formats.date(activity.text(AF::Date))), activityCell,
                         escaped(activity.text(AF::Provider)), escaped(activity.text(AF::Category)),
                         escaped(hoursNumber(activity.number(AF::Hours))), escaped(certificate));
    }
    html += QStringLiteral("<tr class=\"total\"><td>Total</td><td></td><td></td><td></td><td class=\"num\">%1</td>"
                           "<td></td></tr></tbody></table>")
                .arg(escaped(hoursNumber(EducationRules::totalHours(rows))));
    html += QStringLiteral("<p class=\"muted\">Made with Quillor</p></body></html>");
    return html;
}

bool EducationPage::saveReport(const QUrl &target)
{
    try {
        // Printed to a private temporary file first, so the chosen file only
        // appears once the whole report is in it.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw Error::general(QString());
        const QString pdfPath = scratch.filePath(QStringLiteral("report.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            printer.setDocName(QStringLiteral("Professional education log · ") + periodLabel(m_period));
            printer.setCreator(QStringLiteral("Quillor"));
            QTextDocument document;
            document.setHtml(reportHtml(m_period));
            document.print(&printer);
        }
        QFile pdf(pdfPath);
        if (!pdf.open(QIODevice::ReadOnly))
            throw Error::general(QString());
        const QByteArray bytes = pdf.readAll();
        // An empty PDF counts as a failure, so a zero-byte file never replaces the target.
        if (bytes.isEmpty())
            throw Error::general(QString());
        // The bytes are copied from the private temporary file to the chosen path through
        // QSaveFile.
        writeFile(localPath(target), bytes);
    } catch (...) {
        m_toasts.error(QStringLiteral("Could not make the report."));
        return false;
    }
    m_toasts.success(QStringLiteral("Report saved as PDF"));
    return true;
}

void EducationPage::reload()
{
    // Without a key there is nothing to load from, so the call does nothing.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

} // namespace quillor::education
