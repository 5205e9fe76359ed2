#pragma once

// Life areas in the application shell: the vision page at "/goals/vision"
// and its singleton `Vision`.

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class ModuleRegistry;
}

namespace quillor::areas {

class AreaStore;
class VisionPage;

class AreasModule : public QObject {
    Q_OBJECT

public:
    AreasModule(AreaStore &store, const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules,
                QObject *parent = nullptr);

    VisionPage &page() const { return *m_page; }
    void registerQmlSingletons();

private:
    VisionPage *m_page = nullptr;
};

} // namespace quillor::areas
