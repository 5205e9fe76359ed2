#pragma once

// The deadlines module in the application shell: the page (/deadlines), the
// dialogs mounted once ("edit" with an optional "id" or preset "title",
// "delete" with an "id"), the sidebar count of deadlines needing attention,
// the palette's deadline results and its "New deadline" entries.

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::deadlines {

class DeadlineStore;
class DeadlinesPage;

class DeadlinesModule : public QObject {
    Q_OBJECT

public:
    DeadlinesModule(DeadlineStore &store, DeadlinesPage &page, const settings::Formats &formats,
                    shell::Router &router, shell::ModuleRegistry &modules, QObject *parent = nullptr);

    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Deadlines and DeadlineDialogs.
    void registerQmlSingletons();
    QList<shell::SearchKind::Result> search(const QString &query) const;

private:
    void updateCount();

    DeadlineStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    DeadlinesPage &m_page;
    const settings::Formats &m_formats;
    shell::ModuleRegistry &m_modules;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::deadlines
