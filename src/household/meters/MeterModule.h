#pragma once

// The meters in the application shell: the screen /home/meters, the dialogs
// mounted once ("meter" with an optional "id", "reading" with an "id" or a
// preset "meterId", "deleteMeter" with an "id") and the quick-add entry
// "New meter reading".

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class DialogController;
class ModuleRegistry;
}

namespace quillor::meters {

class MeterPage;
class MeterStore;

class MeterModule : public QObject {
    Q_OBJECT

public:
    MeterModule(MeterStore &store, const settings::Formats &formats, Toasts &toasts, shell::ModuleRegistry &modules,
        QObject *parent = nullptr);

    MeterPage &page() const { return *m_page; }
    shell::DialogController &dialogs() const { return *m_dialogs; }
    // Singletons of Quillor.Core: Meters and MeterDialogs.
    void registerQmlSingletons();

private:
    MeterStore &m_store;
    MeterPage *m_page = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::meters
