/*
 * Wires the education log and courses into the application shell. The constructor registers two
 * screens, one dialog host, a palette create entry and two search kinds, and each of them is gated
 * by the same careerEnabled flag. The module owns the page and the dialog controller as Qt
 * children, together with two search indexes over the store's activity and course records. Each
 * search result first navigates to its screen and then opens the record's dialog by id. The one
 * dialog controller is therefore shared by the create entry, the search results and the QML
 * singleton.
 */
#include "EducationModule.h"

#include "DialogController.h"
#include "EducationPage.h"
#include "EducationStore.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::education {

using records::Record;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;

namespace {

// Builds the resource URL of a QML file bundled with the Education module. For example,
// "CoursesPage.qml" becomes qrc:/qt/qml/Quillor/Education/qml/CoursesPage.qml.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Education/qml/%1").arg(QLatin1String(file)));
}

// The feature flag name given to the create entry and to both search kinds, so they all appear and
// disappear together.
const QString flag = QStringLiteral("careerEnabled");

} // namespace

EducationModule::EducationModule(EducationStore &store, Toasts &toasts, shell::Router &router,
                                 shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_router(router)
    , m_page(new EducationPage(store, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/career/education"), screen("EducationPage.qml"));
    modules.addScreen(QStringLiteral("/career/courses"), screen("CoursesPage.qml"));
    modules.addDialogs(QStringLiteral("education"), m_dialogs, screen("EducationDialogHost.qml"));
    // The text typed into the palette becomes the preset title of the new activity dialog.
    modules.addCreateEntry({ QStringLiteral("education"), QString(), QStringLiteral("Log education hours"),
                             QStringLiteral("graduation-cap"), flag, {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("activity"), { { QStringLiteral("title"), query } });
                             } });
    // Each index splits a record into a title text and a body text. The body joins the secondary
    // fields with newlines, and an empty field still adds its empty line.
    m_activityIndex = new shell::SearchIndex(m_store, EducationStore::Activities, [](const Record &activity) {
        return shell::SearchIndex::Texts { activity.text(AF::Activity),
            QStringList { activity.text(AF::Provider), activity.text(AF::Category), activity.text(AF::Notes) }
                .join(QLatin1Char('\n')) };
    }, this);
    m_courseIndex = new shell::SearchIndex(m_store, EducationStore::Courses, [](const Record &course) {
        return shell::SearchIndex::Texts { course.text(CF::Title),
            course.text(CF::Provider) + QLatin1Char('\n') + course.text(CF::Notes) };
    }, this);
    modules.addSearchKind({ QStringLiteral("peActivity"), QStringLiteral("Education log"),
                            QStringLiteral("graduation-cap"), flag,
                            [this](const QString &query) { return searchActivities(query); } });
    modules.addSearchKind({ QStringLiteral("course"), QStringLiteral("Courses & certifications"),
                            QStringLiteral("award"), flag,
                            [this](const QString &query) { return searchCourses(query); } });
}

// Registers the existing page and dialog controller instead of letting QML create new ones, so QML
// and C++ work on the same objects. It has to run after construction, because both pointers are
// set in the constructor.
void EducationModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Education", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "EducationDialogs", m_dialogs);
}

QList<shell::SearchKind::Result> EducationModule::searchActivities(const QString &query) const
{
    // formats is captured by reference. This holds because find calls the lambda before this
    // function returns.
    const settings::Formats &formats = m_store.formats();
    return m_activityIndex->find(query, [this, &formats](const Record &activity) -> shell::SearchKind::Result {
        const QString id = activity.id();
        // The subtitle reads as "date · hours", with the provider appended only when it is set.
        QStringList subtitle { formats.date(activity.text(AF::Date)), m_page->hoursText(activity.number(AF::Hours)) };
        if (!activity.text(AF::Provider).isEmpty())
            subtitle.append(activity.text(AF::Provider));
        // The result captures only the id and not the record, so the dialog loads current data
        // when it opens. Navigating first makes the dialog open over the matching screen.
        return { activity.text(AF::Activity), subtitle.join(QStringLiteral(" · ")), QString(), 0, [this, id] {
                    m_router.navigate(QStringLiteral("/career/education"));
                    m_dialogs->open(QStringLiteral("activity"), { { QStringLiteral("id"), id } });
                } };
    });
}

QList<shell::SearchKind::Result> EducationModule::searchCourses(const QString &query) const
{
    const settings::Formats &formats = m_store.formats();
    return m_courseIndex->find(query, [this, &formats](const Record &course) -> shell::SearchKind::Result {
        const QString id = course.id();
        // The subtitle is the kind label, then the provider if set, then "expires" with the date
        // if an expiry date is stored.
        QStringList subtitle { EducationRules::kindLabel(course.text(CF::Kind)) };
        if (!course.text(CF::Provider).isEmpty())
            subtitle.append(course.text(CF::Provider));
        if (!course.at(CF::ExpiryDate).isEmptyValue())
            subtitle.append(QStringLiteral("expires ") + formats.date(course.text(CF::ExpiryDate)));
        return { course.text(CF::Title), subtitle.join(QStringLiteral(" · ")), QString(), 0, [this, id] {
                    m_router.navigate(QStringLiteral("/career/courses"));
                    m_dialogs->open(QStringLiteral("course"), { { QStringLiteral("id"), id } });
                } };
    });
}

} // namespace quillor::education
