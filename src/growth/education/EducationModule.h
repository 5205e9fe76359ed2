#pragma once

// The education log and courses in the application shell: the screens
// /career/education and /career/courses, the dialogs mounted once
// ("activity" and "course" with an optional "id" or preset "title",
// "targets", "delete" with "kind" and "id"), the palette's activity and
// course results and its "Log education activity" and "New course or
// certification" entries. Every one of them follows the `careerEnabled`
// switch.

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::education {

class EducationPage;
class EducationStore;

class EducationModule : public QObject {
    Q_OBJECT

public:
    EducationModule(EducationStore &store, Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules,
                    QObject *parent = nullptr);

    EducationPage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Education (the page) and EducationDialogs.
    void registerQmlSingletons();

    QList<shell::SearchKind::Result> searchActivities(const QString &query) const;
    QList<shell::SearchKind::Result> searchCourses(const QString &query) const;

private:
    EducationStore &m_store;
    shell::SearchIndex *m_activityIndex = nullptr;
    shell::SearchIndex *m_courseIndex = nullptr;
    shell::Router &m_router;
    EducationPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::education
