/*
 * Registers the /sync screen and copies the engine's status and pending count into the registry,
 * once at construction and again on each stateChanged. registerQmlSingletons exposes the engine
 * itself to QML as Sync.
 */
#include "SyncModule.h"

#include "ModuleRegistry.h"
#include "SyncEngine.h"

#include <QQmlEngine>

namespace quillor::sync {

SyncModule::SyncModule(SyncEngine &engine, shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    modules.addScreen(QStringLiteral("/sync"), QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Sync/qml/SyncPage.qml")));
    auto publish = [this, &modules] { modules.setSyncStatus(m_engine.status(), m_engine.pending()); };
    connect(&m_engine, &SyncEngine::stateChanged, this, publish);
    publish();
}

void SyncModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Sync", &m_engine);
}

} // namespace quillor::sync
