/*
 * Creates the vision page, owned by this module, and registers its QML screen route with the shell
 * registry; registerQmlSingletons later exposes that same page object to QML.
 */
#include "AreasModule.h"

#include "ModuleRegistry.h"
#include "VisionPage.h"

#include <QQmlEngine>

namespace quillor::areas {

AreasModule::AreasModule(AreaStore &store, const settings::Formats &formats, Toasts &toasts,
                         shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_page(new VisionPage(store, formats, toasts, this))
{
    modules.addScreen(QStringLiteral("/goals/vision"), QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Areas/qml/VisionPage.qml")));
}

void AreasModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Vision", m_page);
}

} // namespace quillor::areas
