#pragma once

// The journal in the application shell: the page at "/journal" (today) and
// "/journal/{date}", its singleton `Journal`, and writing what is pending
// before a lock empties the store.

#include "Record.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class ModuleRegistry;
class Router;
}
namespace quillor::tasks {
class TaskStore;
}
namespace quillor::habits {
class HabitStore;
}

namespace quillor::journal {

class JournalPage;
class JournalStore;

class JournalModule : public QObject {
    Q_OBJECT

public:
    JournalModule(JournalStore &store, const tasks::TaskStore &tasks, const habits::HabitStore &habits,
                  const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                  shell::ModuleRegistry &modules, QObject *parent = nullptr);

    JournalPage &page() const { return *m_page; }
    void registerQmlSingletons();
    void flush();

    // "Journal: 14 March 2026", in the date format of the settings.
    static QString entryTitle(const settings::Formats &formats, const records::Record &entry);
    // The text, gratitude lines and review answers, one per line.
    static QString searchedText(const records::Record &entry);

private:
    JournalPage *m_page = nullptr;
};

} // namespace quillor::journal
