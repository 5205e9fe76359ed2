#pragma once

// The job search in the application shell: the screen /career, the
// application dialogs mounted once ("application" with an optional "id" or
// preset "stage", "delete" with "id"), the palette's application results
// and its "New job application" entry, and the career card of the Today
// page (next actions due this week, certificates expiring and this year's
// education hours), shown while Career is on and holds an application, an
// activity or a course. Every one of them follows the `careerEnabled`
// switch.

#include "SearchKind.h"

#include <QObject>
#include <QVariantList>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class SettingsStore;
}
namespace quillor::shell {
class DialogController;
class ModuleRegistry;
class Router;
class SearchIndex;
}
namespace quillor::education {
class EducationPage;
class EducationStore;
}

namespace quillor::career {

class CareerPage;
class CareerStore;

// What the Today card shows.
class CareerToday : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList applications READ applications NOTIFY changed)
    Q_PROPERTY(QVariantList certificates READ certificates NOTIFY changed)
    Q_PROPERTY(QVariantMap hours READ hours NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)

public:
    CareerToday(CareerStore &career, education::EducationStore &education, const education::EducationPage &hours,
                QObject *parent = nullptr);

    // [{id, text, company, dayText, overdue}]
    QVariantList applications() const { return m_applications; }
    // [{id, title, text, expired}]
    QVariantList certificates() const { return m_certificates; }
    // {title, text} when a yearly target is set, else empty.
    QVariantMap hours() const { return m_hours; }
    bool empty() const { return m_applications.isEmpty() && m_certificates.isEmpty() && m_hours.isEmpty(); }
    QString state() const;
    void refresh();

Q_SIGNALS:
    void changed();

private:
    CareerStore &m_career;
    education::EducationStore &m_education;
    const education::EducationPage &m_educationPage;
    QVariantList m_applications;
    QVariantList m_certificates;
    QVariantMap m_hours;
};

class CareerModule : public QObject {
    Q_OBJECT

public:
    CareerModule(CareerStore &store, education::EducationStore &education, const education::EducationPage &educationPage,
                 settings::SettingsStore &settings, Toasts &toasts, shell::Router &router, shell::ModuleRegistry &modules, QObject *parent = nullptr);

    CareerPage &page() const { return *m_page; }
    CareerToday &today() const { return *m_today; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Career (the page), CareerDialogs and CareerToday.
    void registerQmlSingletons();

    QList<shell::SearchKind::Result> search(const QString &query) const;
    // Career is on and holds an application, an activity or a course.
    bool widgetShown() const;

private:
    CareerStore &m_store;
    education::EducationStore &m_education;
    settings::SettingsStore &m_settings;
    shell::Router &m_router;
    CareerPage *m_page = nullptr;
    CareerToday *m_today = nullptr;
    shell::DialogController *m_dialogs = nullptr;
    shell::SearchIndex *m_index = nullptr;
};

} // namespace quillor::career
