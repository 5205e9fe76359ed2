#pragma once

// Plugs sync into the shell: the sync page at /sync, the sidebar's status
// and the `Sync` singleton.

#include <QObject>

namespace quillor::shell {
class ModuleRegistry;
}

namespace quillor::sync {

class SyncEngine;

class SyncModule : public QObject {
    Q_OBJECT

public:
    SyncModule(SyncEngine &engine, shell::ModuleRegistry &modules, QObject *parent = nullptr);
    void registerQmlSingletons();

private:
    SyncEngine &m_engine;
};

} // namespace quillor::sync
