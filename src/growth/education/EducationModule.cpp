#include "EducationModule.h"

#include "DialogController.h"
#include "EducationPage.h"
#include "EducationStore.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::education {

using records::Record;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Education/qml/%1").arg(QLatin1String(file)));
}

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
    modules.addCreateEntry({ QStringLiteral("peActivity"), QStringLiteral("Log education activity “{q}”"),
                             QStringLiteral("Log education activity"), QStringLiteral("graduation-cap"), flag, {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("activity"), { { QStringLiteral("title"), query } });
                             } });
    modules.addCreateEntry({ QStringLiteral("course"), QStringLiteral("New course or certification “{q}”"),
                             QStringLiteral("New course or certification"), QStringLiteral("award"), flag, {},
                             [this](const QString &query) {
                                 m_dialogs->open(QStringLiteral("course"), { { QStringLiteral("title"), query } });
                             } });
    modules.addSearchKind({ QStringLiteral("peActivity"), QStringLiteral("Education log"),
                            QStringLiteral("graduation-cap"), flag,
                            [this](const QString &query) { return searchActivities(query); } });
    modules.addSearchKind({ QStringLiteral("course"), QStringLiteral("Courses & certifications"),
                            QStringLiteral("award"), flag,
                            [this](const QString &query) { return searchCourses(query); } });
}

void EducationModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Education", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "EducationDialogs", m_dialogs);
}

QList<shell::SearchKind::Result> EducationModule::searchActivities(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    const settings::Formats &formats = m_store.formats();
    for (const Record &activity : m_store.activities()) {
        const QString body = activity.text(AF::Provider) + QLatin1Char(' ') + activity.text(AF::Category)
            + QLatin1Char(' ') + activity.text(AF::Notes);
        const double score = shell::SearchText::score(tokens, activity.text(AF::Activity), body);
        if (score <= 0)
            continue;
        const QString id = activity.id();
        results.append({ activity.text(AF::Activity),
                         formats.date(activity.text(AF::Date)) + QStringLiteral(" · ")
                             + m_page->hoursText(activity.number(AF::Hours)),
                         QString(), score, [this, id] {
                             m_router.navigate(QStringLiteral("/career/education"));
                             m_dialogs->open(QStringLiteral("activity"), { { QStringLiteral("id"), id } });
                         } });
    }
    return results;
}

QList<shell::SearchKind::Result> EducationModule::searchCourses(const QString &query) const
{
    const QStringList tokens = shell::SearchText::tokens(query);
    QList<shell::SearchKind::Result> results;
    if (tokens.isEmpty())
        return results;
    for (const Record &course : m_store.courses()) {
        const QString body = course.text(CF::Provider) + QLatin1Char(' ') + course.text(CF::Notes);
        const double score = shell::SearchText::score(tokens, course.text(CF::Title), body);
        if (score <= 0)
            continue;
        const QString id = course.id();
        results.append({ course.text(CF::Title),
                         EducationRules::kindLabel(course.text(CF::Kind)) + QStringLiteral(" · ")
                             + EducationRules::statusLabel(course.text(CF::Status)),
                         QString(), score, [this, id] {
                             m_router.navigate(QStringLiteral("/career/courses"));
                             m_dialogs->open(QStringLiteral("course"), { { QStringLiteral("id"), id } });
                         } });
    }
    return results;
}

} // namespace quillor::education
