/*
 * A view model for the career board and the application dialog. `refresh` turns the store's
 * applications into one column per CareerRules stage, with card maps, a subtitle and a statistics
 * block. It runs on application changes, store state changes and Formats day or format changes. In
 * the dialog flow, `form` starts a FileUploads session, `attach` records uploads, and `save`
 * validates with `errors`, converts with `fieldsOf`, then creates or updates the application.
 * After a successful store, `save` deletes files the session reports as no longer attached, while
 * `cancel` deletes only that session's uploads. Store errors become toasts and false or `{error}`
 * results instead of propagating.
 */
#include "CareerPage.h"

#include "AmountParser.h"
#include "CareerStore.h"
#include "Conventions.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "Toasts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quillor::career {

using records::Record;
namespace AP = growth::ApplicationField;
namespace IV = growth::InterviewField;

namespace {

// File URLs become local paths; any other URL is passed on as its text.
QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Falls back to a fixed sentence when the caught error carries no message.
QString messageOf(const Error &error, const QString &fallback)
{
    return error.message().isEmpty() ? fallback : error.message();
}

bool isWebLink(const QString &link)
{
    const QString lower = link.trimmed().toLower();
    return lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("http://"));
}

// Valid ISO text comes back normalised; anything else, including empty text, becomes a null
// QVariant rather than an empty string.
QVariant dateOrNull(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant::fromValue(nullptr);
}

// A missing key yields an empty string.
QString trimmedOf(const QVariantMap &form, const char *key)
{
    return form.value(QLatin1String(key)).toString().trimmed();
}

} // namespace

CareerPage::CareerPage(CareerStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
{
    // Only application changes rebuild the board; item changes of other kinds, such as stored
    // files, are ignored.
    connect(&m_store, &CareerStore::itemsChanged, this, [this](int kind) {
        if (kind == CareerStore::Applications)
            refresh();
    });
    connect(&m_store, &CareerStore::stateChanged, this, &CareerPage::refresh);
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &CareerPage::refresh);
    connect(&m_store.formats(), &settings::Formats::changed, this, &CareerPage::refresh);
    refresh();
}

// The same mapping as CareerToday: any status other than "error" or "ready" is shown as "loading".
QString CareerPage::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString CareerPage::errorText() const
{
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool CareerPage::hasApplications() const
{
    return !m_store.applications().isEmpty();
}

// Columns, pickers and the board all share the order of `CareerRules::stages()`.
QVariantList CareerPage::stageList() const
{
    QVariantList list;
    for (const Stage &stage : CareerRules::stages())
        list.append(QVariantMap { { QStringLiteral("value"), stage.value },
                                  { QStringLiteral("label"), stage.label },
                                  { QStringLiteral("colour"), stage.colour } });
    return list;
}

// Emits only on a real change, so two-way QML bindings do not notify again and again.
void CareerPage::setStatsShown(bool shown)
{
    if (m_statsShown == shown)
        return;
    m_statsShown = shown;
    Q_EMIT statsShownChanged();
}

QStringList CareerPage::sourceSuggestions() const
{
    return { QStringLiteral("LinkedIn"), QStringLiteral("Indeed"), QStringLiteral("Company website"),
             QStringLiteral("Referral"), QStringLiteral("Recruiter"), QStringLiteral("Job fair") };
}

QVariantMap CareerPage::card(const Record &application) const
{
    const settings::Formats &formats = m_store.formats();
    QString nextText;
    bool overdue = false;
    const QString action = application.text(AP::NextAction);
    const QString date = application.text(AP::NextActionDate);
    // A next step is shown only for open stages with an action or a date. A closed application
    // keeps its stored next action but shows none.
    if (CareerRules::isOpen(application.text(AP::Stage)) && (!action.isEmpty() || !date.isEmpty())) {
        nextText = action.isEmpty() ? QStringLiteral("Next step") : action;
        if (!date.isEmpty()) {
            nextText += QStringLiteral(" · ") + formats.relativeDay(date);
            // Only an earlier date is overdue; a step due today is not.
            overdue = application.at(AP::NextActionDate).toDate() < m_store.today();
        }
    }
    const QString applied = application.text(AP::AppliedDate);
    // Counts the attached CV and cover letter, so the value is 0, 1 or 2.
    const int files = (application.text(AP::CvFileId).isEmpty() ? 0 : 1)
        + (application.text(AP::CoverLetterFileId).isEmpty() ? 0 : 1);
    return {
        { QStringLiteral("id"), application.id() },
        { QStringLiteral("company"), application.text(AP::Company) },
        { QStringLiteral("role"), application.text(AP::Role) },
        { QStringLiteral("location"), application.text(AP::Location) },
        { QStringLiteral("stage"), application.text(AP::Stage) },
        { QStringLiteral("nextText"), nextText },
        { QStringLiteral("nextOverdue"), overdue },
        { QStringLiteral("appliedText"),
          applied.isEmpty() ? QString() : QStringLiteral("Applied %1").arg(formats.date(applied)) },
        { QStringLiteral("interviews"), int(application.at(AP::Interviews).listSize()) },
        { QStringLiteral("files"), files },
    };
}

void CareerPage::refresh()
{
    const QList<Record> &applications = m_store.applications();
    int open = 0;
    // One list per stage, so index i here matches `stages().at(i)` in the column loop below.
    QList<QVariantList> cards(CareerRules::stages().size());
    for (const Record &application : applications) {
        const QString stage = application.text(AP::Stage);
        if (CareerRules::isOpen(stage))
            ++open;
        // Each application goes into the first column whose value equals its stage; a stage not in
        // the list puts it in no column, though `isOpen` may still count it as open.
        for (qsizetype i = 0; i < CareerRules::stages().size(); ++i) {
            if (CareerRules::stages().at(i).value == stage) {
                cards[i].append(card(application));
                break;
            }
        }
    }
    m_columns.clear();
    for (qsizetype i = 0; i < CareerRules::stages().size(); ++i) {
        const Stage &stage = CareerRules::stages().at(i);
        m_columns.append(QVariantMap {
            { QStringLiteral("stage"), stage.value },
            { QStringLiteral("label"), stage.label },
            { QStringLiteral("colour"), stage.colour },
            { QStringLiteral("count"), int(cards[i].size()) },
            { QStringLiteral("cards"), cards[i] },
        });
    }
    // With applications but none open, this reads "0 open applications"; the feature blurb appears
    // only when there are no applications at all.
    if (applications.isEmpty())
        m_subtitle = QStringLiteral("Job applications, education and courses");
    else
        m_subtitle = open == 1 ? QStringLiteral("1 open application")
                               : QStringLiteral("%1 open applications").arg(open);

    const ApplicationStats stats = CareerRules::statistics(applications, m_store.today());
    int highest = 0;
    for (int count : stats.perMonth)
        highest = std::max(highest, count);
    QVariantList months;
    // Month names use the English locale whatever the system locale, so initials are stable, e.g.
    // "J" for January, June and July.
    const QLocale english(QLocale::English);
    for (qsizetype i = 0; i < stats.months.size(); ++i) {
        const int count = stats.perMonth.at(i);
        // The tallest bar gets 0.8 and the others scale to it, with any non-zero month kept at
        // least 0.04. Counts 10 and 1 give 0.8 and 0.08; counts 100 and 1 give 0.8 and 0.008,
        // raised to 0.04.
        double share = highest > 0 ? 0.8 * count / highest : 0;
        if (count > 0)
            share = std::max(share, 0.04);
        months.append(QVariantMap {
            { QStringLiteral("initial"), english.monthName(stats.months.at(i).month()).left(1) },
            { QStringLiteral("name"), english.monthName(stats.months.at(i).month()) },
            { QStringLiteral("count"), count },
            { QStringLiteral("share"), share },
        });
    }
    // The rate and the average are optional; when absent, each shows an en dash. A rate of 0.333
    // shows as "33%", and 12.6 days shows as "13".
    m_stats = {
        { QStringLiteral("applied"), stats.applied },
        { QStringLiteral("rateText"),
          stats.responseRate ? QStringLiteral("%1%").arg(qRound(*stats.responseRate * 100)) : QStringLiteral("–") },
        { QStringLiteral("rateDetail"), QStringLiteral("%1 of %2 replied").arg(stats.responded).arg(stats.applied) },
        { QStringLiteral("averageText"),
          stats.averageDaysToReply ? QString::number(qRound(*stats.averageDaysToReply)) : QStringLiteral("–") },
        { QStringLiteral("months"), months },
    };
    Q_EMIT changed();
}

void CareerPage::reload()
{
    // When `key()` is falsy, `reload` does nothing.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the store's error.
    }
}

bool CareerPage::move(const QString &id, const QString &stage, const QString &beforeId)
{
    try {
        // The old record is read first, so the toast appears only when the stage really changes;
        // reordering inside a column stays silent.
        const Record before = m_store.findApplication(id);
        const Record after = m_store.moveApplication(id, stage, m_store.today(), beforeId);
        if (!before.isNull() && before.text(AP::Stage) != stage)
            m_toasts.success(QStringLiteral("%1 moved to %2").arg(after.text(AP::Company), CareerRules::stageLabel(stage)));
        return true;
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not move the application."));
        return false;
    }
}

// A new form gets empty strings for every field and the stage asked for, or "saved". An existing
// application's form starts the upload session with its current file ids, so `save` can delete a
// file once it is replaced.
QVariantMap CareerPage::form(const QString &id, const QString &stage)
{
    const Record application = id.isEmpty() ? Record() : m_store.findApplication(id);
    const settings::Formats &formats = m_store.formats();
    QVariantMap form;
    if (application.isNull()) {
        form = {
            { QStringLiteral("company"), QString() }, { QStringLiteral("role"), QString() },
            { QStringLiteral("stage"), stage.isEmpty() ? QStringLiteral("saved") : stage },
            { QStringLiteral("location"), QString() }, { QStringLiteral("link"), QString() },
            { QStringLiteral("salaryFrom"), QString() }, { QStringLiteral("salaryTo"), QString() },
            { QStringLiteral("appliedDate"), QString() }, { QStringLiteral("responseDate"), QString() },
            { QStringLiteral("contactPerson"), QString() }, { QStringLiteral("source"), QString() },
            { QStringLiteral("nextAction"), QString() }, { QStringLiteral("nextActionDate"), QString() },
            { QStringLiteral("cvFileId"), QString() }, { QStringLiteral("coverLetterFileId"), QString() },
            { QStringLiteral("interviews"), QVariantList() }, { QStringLiteral("notes"), QString() },
        };
        m_uploads.begin({});
        return form;
    }
    // An empty salary stays empty; otherwise the stored cents are formatted as a plain amount for
    // editing.
    const auto amount = [&](int field) {
        return application.at(field).isEmptyValue() ? QString() : formats.plainAmount(application.integer(field));
    };
    QVariantList interviews;
    for (const records::Value &value : application.list(AP::Interviews))
        interviews.append(value.toRecord().toVariantMap());
    form = {
        { QStringLiteral("company"), application.text(AP::Company) },
        { QStringLiteral("role"), application.text(AP::Role) },
        { QStringLiteral("stage"), application.text(AP::Stage) },
        { QStringLiteral("location"), application.text(AP::Location) },
        { QStringLiteral("link"), application.text(AP::Link) },
        { QStringLiteral("salaryFrom"), amount(AP::SalaryMinCents) },
        { QStringLiteral("salaryTo"), amount(AP::SalaryMaxCents) },
        { QStringLiteral("appliedDate"), application.text(AP::AppliedDate) },
        { QStringLiteral("responseDate"), application.text(AP::ResponseDate) },
        { QStringLiteral("contactPerson"), application.text(AP::ContactPerson) },
        { QStringLiteral("source"), application.text(AP::Source) },
        { QStringLiteral("nextAction"), application.text(AP::NextAction) },
        { QStringLiteral("nextActionDate"), application.text(AP::NextActionDate) },
        { QStringLiteral("cvFileId"), application.text(AP::CvFileId) },
        { QStringLiteral("coverLetterFileId"), application.text(AP::CoverLetterFileId) },
        { QStringLiteral("interviews"), interviews },
        { QStringLiteral("notes"), application.text(AP::Notes) },
    };
    m_uploads.begin({ application.text(AP::CvFileId), application.text(AP::CoverLetterFileId) });
    return form;
}

QVariantMap CareerPage::errors(const QVariantMap &form) const
{
    QVariantMap errors;
    if (trimmedOf(form, "company").isEmpty())
        errors.insert(QStringLiteral("company"), QStringLiteral("Enter the company name."));
    // Each amount is parsed once; the range check runs only when both amounts are valid and the
    // top one is not itself flagged.
    const settings::AmountParser::Result from = settings::AmountParser::parse(trimmedOf(form, "salaryFrom"));
    const settings::AmountParser::Result to = settings::AmountParser::parse(trimmedOf(form, "salaryTo"));
    if (from.status == settings::AmountParser::Status::Invalid)
        errors.insert(QStringLiteral("salaryFrom"), QStringLiteral("Enter an amount like 4.500 or 4500,00."));
    if (to.status == settings::AmountParser::Status::Invalid)
        errors.insert(QStringLiteral("salaryTo"), QStringLiteral("Enter an amount like 5.500 or 5500,00."));
    else if (from.isValid() && to.isValid() && to.cents < from.cents)
        errors.insert(QStringLiteral("salaryTo"), QStringLiteral("The top of the range is lower than the bottom."));
    const QString link = trimmedOf(form, "link");
    if (!link.isEmpty() && !isWebLink(link))
        errors.insert(QStringLiteral("link"), QStringLiteral("Links start with https:// or http://"));
    const QDate applied = QDate::fromString(form.value(QStringLiteral("appliedDate")).toString(), Qt::ISODate);
    const QDate response = QDate::fromString(form.value(QStringLiteral("responseDate")).toString(), Qt::ISODate);
    // A reply on the same day as the application is allowed; only an earlier reply date is
    // flagged.
    if (applied.isValid() && response.isValid() && response < applied)
        errors.insert(QStringLiteral("responseDate"), QStringLiteral("The reply cannot be before the date you applied."));
    return errors;
}

QVariantMap CareerPage::fieldsOf(const QVariantMap &form) const
{
    // The amounts are parsed again here, so a valid amount becomes integer cents and anything else
    // becomes null.
    const auto cents = [&](const char *key) -> QVariant {
        const settings::AmountParser::Result result = settings::AmountParser::parse(trimmedOf(form, key));
        return result.isValid() ? QVariant(result.cents) : QVariant::fromValue(nullptr);
    };
    const auto fileId = [&](const char *key) -> QVariant {
        const QString id = trimmedOf(form, key);
        return id.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(id);
    };
    QVariantList interviews;
    // Interviews added without an id get a fresh one. They are then stable-sorted by date text, so
    // interviews on the same day keep their form order.
    for (const QVariant &entry : form.value(QStringLiteral("interviews")).toList()) {
        QVariantMap interview = entry.toMap();
        if (interview.value(QStringLiteral("id")).toString().isEmpty())
            interview.insert(QStringLiteral("id"), records::Conventions::newId());
        interviews.append(interview);
    }
    std::stable_sort(interviews.begin(), interviews.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("date")).toString() < b.toMap().value(QStringLiteral("date")).toString();
    });
    return {
        { QStringLiteral("company"), trimmedOf(form, "company") },
        { QStringLiteral("role"), trimmedOf(form, "role") },
        { QStringLiteral("stage"), form.value(QStringLiteral("stage"), QStringLiteral("saved")).toString() },
        { QStringLiteral("location"), trimmedOf(form, "location") },
        { QStringLiteral("link"), trimmedOf(form, "link") },
        { QStringLiteral("salaryMinCents"), cents("salaryFrom") },
        { QStringLiteral("salaryMaxCents"), cents("salaryTo") },
        { QStringLiteral("appliedDate"), dateOrNull(form.value(QStringLiteral("appliedDate")).toString()) },
        { QStringLiteral("responseDate"), dateOrNull(form.value(QStringLiteral("responseDate")).toString()) },
        { QStringLiteral("contactPerson"), trimmedOf(form, "contactPerson") },
        { QStringLiteral("source"), trimmedOf(form, "source") },
        { QStringLiteral("cvFileId"), fileId("cvFileId") },
        { QStringLiteral("coverLetterFileId"), fileId("coverLetterFileId") },
        { QStringLiteral("notes"), form.value(QStringLiteral("notes")).toString() },
        { QStringLiteral("nextAction"), trimmedOf(form, "nextAction") },
        { QStringLiteral("nextActionDate"), dateOrNull(form.value(QStringLiteral("nextActionDate")).toString()) },
        { QStringLiteral("interviews"), interviews },
    };
}

bool CareerPage::save(const QString &id, const QVariantMap &form)
{
    // The form is checked again here whatever the dialog showed; an invalid form returns false
    // without a toast.
    if (!errors(form).isEmpty())
        return false;
    QVariantMap fields = fieldsOf(form);
    const QString stage = fields.value(QStringLiteral("stage")).toString();
    const QDate today = m_store.today();
    const QDate applied = QDate::fromString(fields.value(QStringLiteral("appliedDate")).toString(), Qt::ISODate);
    const QDate response = QDate::fromString(fields.value(QStringLiteral("responseDate")).toString(), Qt::ISODate);
    try {
        Record saved;
        if (id.isEmpty()) {
            // A new application created in any stage other than "saved" without an applied date is
            // dated today.
            if (stage != QLatin1String("saved") && !applied.isValid())
                fields.insert(QStringLiteral("appliedDate"), today.toString(Qt::ISODate));
            saved = m_store.createApplication(fields);
            m_toasts.success(QStringLiteral("Application at %1 added").arg(saved.text(AP::Company)));
        } else {
            const Record current = m_store.findApplication(id);
            // Changing the stage on edit lets CareerRules recompute both dates. A date it leaves
            // invalid turns into empty text and then into null through `dateOrNull`.
            if (!current.isNull() && current.text(AP::Stage) != stage) {
                const StageDates dates = CareerRules::stageDates(applied, response, stage, today);
                fields.insert(QStringLiteral("appliedDate"), dateOrNull(dates.applied.toString(Qt::ISODate)));
                fields.insert(QStringLiteral("responseDate"), dateOrNull(dates.response.toString(Qt::ISODate)));
            }
            saved = m_store.updateApplication(id, fields);
            m_toasts.success(QStringLiteral("Application saved"));
        }
        // Files no longer attached go only now that the application is stored.
        const QStringList gone = m_uploads.afterSave({ saved.text(AP::CvFileId), saved.text(AP::CoverLetterFileId) });
        // A failed file deletion does not turn a successful save into false.
        try {
            m_store.deleteFiles(gone);
        } catch (const Error &) {
            // A file left behind is harmless; the application is saved.
        }
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the application.")));
        return false;
    }
}

void CareerPage::cancel()
{
    try {
        // Deletes only files uploaded in this session, which also ends the session.
        m_store.deleteFiles(m_uploads.afterCancel());
    } catch (const Error &error) {
        m_toasts.error(error.message());
    }
}

// `count` is the number of interviews already in the form: 0 gives "First round", and 2 gives
// "Round 3". The new interview is dated today.
QVariantMap CareerPage::newInterview(int count) const
{
    return {
        { QStringLiteral("id"), records::Conventions::newId() },
        { QStringLiteral("date"), m_store.today().toString(Qt::ISODate) },
        { QStringLiteral("round"), count == 0 ? QStringLiteral("First round") : QStringLiteral("Round %1").arg(count + 1) },
        { QStringLiteral("interviewers"), QString() },
        { QStringLiteral("questions"), QString() },
        { QStringLiteral("notes"), QString() },
        { QStringLiteral("followUpSent"), false },
    };
}

QString CareerPage::interviewLine(const QVariantMap &interview) const
{
    // Gives lines like the formatted date, then " · " with the interviewers, then " · follow-up
    // sent", with empty parts left out.
    QString line = m_store.formats().date(interview.value(QStringLiteral("date")).toString());
    const QString interviewers = interview.value(QStringLiteral("interviewers")).toString().trimmed();
    if (!interviewers.isEmpty())
        line += QStringLiteral(" · ") + interviewers;
    if (interview.value(QStringLiteral("followUpSent")).toBool())
        line += QStringLiteral(" · follow-up sent");
    return line;
}

QVariantMap CareerPage::attach(const QUrl &file)
{
    try {
        // The new id is remembered at once, so a later cancel or save can delete the file if it
        // ends up unused.
        const Record stored = m_store.storeFile(localPath(file));
        m_uploads.uploaded(stored.id());
        return { { QStringLiteral("file"), CareerFiles::describe(m_store, stored.id()) } };
    } catch (const Error &error) {
        const QString message = messageOf(error, QStringLiteral("Could not attach the file."));
        m_toasts.error(message);
        return { { QStringLiteral("error"), message } };
    }
}

QVariantMap CareerPage::fileInfo(const QString &id) const
{
    return CareerFiles::describe(m_store, id);
}

bool CareerPage::download(const QString &fileId, const QUrl &target)
{
    try {
        CareerFiles::saveTo(m_store, fileId, localPath(target));
        m_toasts.success(QStringLiteral("File saved"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not save the file.")));
        return false;
    }
}

QString CareerPage::companyOf(const QString &id) const
{
    return m_store.findApplication(id).text(AP::Company);
}

bool CareerPage::remove(const QString &id)
{
    // The company is read before deleting, since the record is gone afterwards.
    const QString company = companyOf(id);
    try {
        const CareerStore::Removed removed = m_store.deleteApplications({ id });
        // The undo action holds a copy of what was removed and hands it back to the store to
        // restore.
        m_toasts.undoable(QStringLiteral("Application at %1 deleted").arg(company),
                          [this, removed] { m_store.restoreRemoved(removed); },
                          QStringLiteral("Application restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(messageOf(error, QStringLiteral("Could not delete the application.")));
        return false;
    }
}

} // namespace quillor::career
