/*
 * Wires the job-search feature into the shell. The constructor registers the screen, the dialog
 * host, the create entry, the search kind and the Today widget with ModuleRegistry. It also builds
 * a SearchIndex over applications and makes any career, education or settings change emit
 * `todayWidgetsChanged`, so the shell can ask `widgetShown` again. CareerToday rebuilds its three
 * sections (due next actions, expiring certificates, yearly hours) in `refresh` on every store or
 * Formats signal, and emits `changed` once per rebuild. Both the create entry and each search
 * result open the "application" dialog through the shared DialogController.
 */
#include "CareerModule.h"

#include "CareerPage.h"
#include "CareerStore.h"
#include "DialogController.h"
#include "EducationPage.h"
#include "EducationRules.h"
#include "EducationStore.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SettingsStore.h"

#include <QQmlEngine>

namespace quillor::career {

using records::Record;
namespace AP = growth::ApplicationField;
namespace IV = growth::InterviewField;
namespace CF = growth::CourseField;

namespace {

// Builds a resource URL in the Career QML folder, e.g. "CareerPage.qml" gives
// qrc:/qt/qml/Quillor/Career/qml/CareerPage.qml.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Career/qml/%1").arg(QLatin1String(file)));
}

// The switch name handed to the create entry and the search kind; `widgetShown` reads the same
// setting directly from SettingsStore.
const QString flag = QStringLiteral("careerEnabled");

} // namespace

// --- the Today card ------------------------------------------------------------------

CareerToday::CareerToday(CareerStore &career, education::EducationStore &education,
                         const education::EducationPage &hours, QObject *parent)
    : QObject(parent)
    , m_career(career)
    , m_education(education)
    , m_educationPage(hours)
{
    // Any item or state change in either store, a day rollover or a format change rebuilds all
    // three sections; `refresh` has no partial update.
    connect(&m_career, &CareerStore::itemsChanged, this, &CareerToday::refresh);
    connect(&m_career, &CareerStore::stateChanged, this, &CareerToday::refresh);
    connect(&m_education, &education::EducationStore::itemsChanged, this, &CareerToday::refresh);
    connect(&m_education, &education::EducationStore::stateChanged, this, &CareerToday::refresh);
    connect(&m_career.formats(), &settings::Formats::todayChanged, this, &CareerToday::refresh);
    connect(&m_career.formats(), &settings::Formats::changed, this, &CareerToday::refresh);
    // Fills the lists before QML first reads the properties.
    refresh();
}

// Only the career store's status counts. Any value other than "error" or "ready" is shown as
// "loading".
QString CareerToday::state() const
{
    const QString status = m_career.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

void CareerToday::refresh()
{
    const settings::Formats &formats = m_career.formats();
    const QDate today = m_career.today();
    m_applications.clear();
    for (const Record &application : CareerRules::nextActionsDue(m_career.applications(), today)) {
        const QString action = application.text(AP::NextAction);
        // The text joins the action, or "Next step" when it is empty, with the company, e.g. "Next
        // step · Acme". An action due today is not overdue; only an earlier date is.
        m_applications.append(QVariantMap {
            { QStringLiteral("id"), application.id() },
            { QStringLiteral("text"),
              (action.isEmpty() ? QStringLiteral("Next step") : action) + QStringLiteral(" · ")
                  + application.text(AP::Company) },
            { QStringLiteral("dayText"), formats.relativeDay(application.text(AP::NextActionDate)) },
            { QStringLiteral("overdue"), application.at(AP::NextActionDate).toDate() < today },
        });
    }
    m_certificates.clear();
    QList<Record> expiring;
    // Keeps only courses whose expiry state is "expired" or "soon"; every other state stays off
    // the card.
    for (const Record &course : m_education.courses()) {
        const QString state = education::EducationRules::expiryState(course, today);
        if (state == QLatin1String("expired") || state == QLatin1String("soon"))
            expiring.append(course);
    }
    // ISO yyyy-MM-dd text compares in date order, so a text sort puts the earliest expiry first.
    // The stable sort keeps store order for equal dates.
    std::stable_sort(expiring.begin(), expiring.end(), [](const Record &a, const Record &b) {
        return a.text(CF::ExpiryDate) < b.text(CF::ExpiryDate);
    });
    for (const Record &course : expiring) {
        const bool expired = education::EducationRules::expiryState(course, today) == QLatin1String("expired");
        m_certificates.append(QVariantMap {
            { QStringLiteral("id"), course.id() },
            { QStringLiteral("title"), course.text(CF::Title) },
            { QStringLiteral("text"),
              (expired ? QStringLiteral("Expired ") : QStringLiteral("Expires "))
                  + formats.date(course.text(CF::ExpiryDate)) },
            { QStringLiteral("expired"), expired },
        });
    }
    m_hours.clear();
    const education::PeSettings settings = m_education.settings();
    // With no positive yearly target, `m_hours` stays empty, and `empty()` then depends only on
    // the two lists.
    if (settings.yearlyTargetHours > 0) {
        const education::EducationRules::Progress progress
            = education::EducationRules::progress(m_education.activities(), settings, today);
        // `progress.year` is optional; without it the hours section stays empty even when a target
        // is set.
        if (progress.year) {
            // The text reads like "12 h of 40 h · behind", with both numbers formatted by
            // EducationPage; `ratio` and `behind` are passed through for the bar.
            m_hours = {
                { QStringLiteral("title"), QStringLiteral("PE hours %1").arg(today.year()) },
                { QStringLiteral("text"),
                  QStringLiteral("%1 h of %2 h").arg(m_educationPage.hoursNumber(progress.year->hours),
                                                     m_educationPage.hoursNumber(progress.year->target))
                      + (progress.year->behind ? QStringLiteral(" · behind") : QString()) },
                { QStringLiteral("ratio"), progress.year->ratio },
                { QStringLiteral("behind"), progress.year->behind },
            };
        }
    }
    // One signal covers all five properties, since they share NOTIFY `changed`.
    Q_EMIT changed();
}

// --- the module ----------------------------------------------------------------------

CareerModule::CareerModule(CareerStore &store, education::EducationStore &education,
                           const education::EducationPage &educationPage, settings::SettingsStore &settings, Toasts &toasts, shell::Router &router,
                           shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_education(education)
    , m_settings(settings)
    , m_router(router)
    , m_page(new CareerPage(store, toasts, this))
    , m_today(new CareerToday(store, education, educationPage, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/career"), screen("CareerPage.qml"));
    modules.addDialogs(QStringLiteral("career"), m_dialogs, screen("CareerDialogHost.qml"));
    // An empty parameter map opens the application dialog on a blank form.
    modules.addCreateEntry({ QStringLiteral("application"), QString(), QStringLiteral("New job application"),
                             QStringLiteral("briefcase"), flag, {},
                             [this](const QString &) { m_dialogs->open(QStringLiteral("application"), {}); } });
    // Company, place, contact, source, notes, next action and every
    // interview's round, interviewers, questions and notes.
    m_index = new shell::SearchIndex(m_store, CareerStore::Applications, [](const Record &application) {
        // Body lines are joined with newlines, and interviews are appended in list order after the
        // application's own fields.
        QStringList body { application.text(AP::Company), application.text(AP::Location),
                           application.text(AP::ContactPerson), application.text(AP::Source),
                           application.text(AP::Notes), application.text(AP::NextAction) };
        for (const records::Value &value : application.list(AP::Interviews)) {
            const Record interview = value.toRecord();
            body << interview.text(IV::Round) << interview.text(IV::Interviewers) << interview.text(IV::Questions)
                 << interview.text(IV::Notes);
        }
        // The title uses the same `searchTitle` as the result built in `search`, so the indexed
        // text and the shown title agree.
        return shell::SearchIndex::Texts { CareerRules::searchTitle(application), body.join(QLatin1Char('\n')) };
    }, this);
    modules.addSearchKind({ QStringLiteral("application"), QStringLiteral("Job applications"),
                            QStringLiteral("briefcase"), flag,
                            [this](const QString &query) { return search(query); } });
    modules.addTodayWidget(QStringLiteral("career"), screen("CareerWidget.qml"), [this] { return widgetShown(); });
    // Captures `modules` by reference, so the registry must outlive this module for as long as
    // these connections exist.
    const auto conditionMayChange = [&modules] { Q_EMIT modules.todayWidgetsChanged(); };
    // Each store or settings change may flip `widgetShown`, so the shell is told to ask again; the
    // connections use `this` as context and end with the module.
    connect(&m_store, &CareerStore::itemsChanged, this, conditionMayChange);
    connect(&m_store, &CareerStore::stateChanged, this, conditionMayChange);
    connect(&m_education, &education::EducationStore::itemsChanged, this, conditionMayChange);
    connect(&m_education, &education::EducationStore::stateChanged, this, conditionMayChange);
    connect(&m_settings, &settings::SettingsStore::changed, this, conditionMayChange);
}

void CareerModule::registerQmlSingletons()
{
    // The three objects are children of this module; the QML engine is handed the instances
    // without owning them.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Career", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "CareerDialogs", m_dialogs);
    qmlRegisterSingletonInstance(uri, 1, 0, "CareerToday", m_today);
}

bool CareerModule::widgetShown() const
{
    // The card can be shown with all three sections empty, e.g. with Career on and only an
    // education activity while no yearly target is set.
    return m_settings.settings().careerEnabled
        && (!m_store.applications().isEmpty() || !m_education.activities().isEmpty()
            || !m_education.courses().isEmpty());
}

QList<shell::SearchKind::Result> CareerModule::search(const QString &query) const
{
    // Each hit's subtitle is "Job application · " plus the stage label. The id is copied into the
    // action, because the record only lives for this callback.
    return m_index->find(query, [this](const Record &application) -> shell::SearchKind::Result {
        const QString id = application.id();
        return { CareerRules::searchTitle(application),
                 QStringLiteral("Job application · ") + CareerRules::stageLabel(application.text(AP::Stage)),
                 QString(), 0, [this, id] {
                     // The action navigates to /career first and then opens the dialog for that
                     // id.
                     m_router.navigate(QStringLiteral("/career"));
                     m_dialogs->open(QStringLiteral("application"), { { QStringLiteral("id"), id } });
                 } };
    });
}

} // namespace quillor::career
