#pragma once

// Plugs the Today page into the shell: the start screen "/", the widgets of
// the planning and finance modules, and the page's QML singleton "Today".

#include <QObject>

namespace quillor::shell {
class ModuleRegistry;
}

namespace quillor::today {

class TodayPage;

class TodayModule : public QObject {
    Q_OBJECT
public:
    TodayModule(TodayPage &page, shell::ModuleRegistry &modules, QObject *parent = nullptr);

    void registerQmlSingletons();

private:
    TodayPage &m_page;
};

} // namespace quillor::today
