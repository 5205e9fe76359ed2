/*
 * Plugs the meters into the application shell. The constructor creates the meter page and a dialog
 * controller, both parented to this module, and registers the meters screen, the dialog host and
 * the quick-add entry. registerQmlSingletons then exposes the page and the dialogs to QML.
 */
#include "MeterModule.h"

#include "DialogController.h"
#include "HouseholdSchemas.h"
#include "MeterPage.h"
#include "MeterStore.h"
#include "ModuleRegistry.h"

#include <QQmlEngine>
#include <QUrl>

namespace quillor::meters {

namespace {

QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Meters/qml/%1").arg(QLatin1String(file)));
}

} // namespace

MeterModule::MeterModule(MeterStore &store, const settings::Formats &formats, Toasts &toasts,
    shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(new MeterPage(store, toasts, formats, this))
    , m_dialogs(new shell::DialogController(this))
{
    modules.addScreen(QStringLiteral("/home/meters"), screen("MetersPage.qml"));
    modules.addDialogs(QStringLiteral("meters"), m_dialogs, screen("MeterDialogHost.qml"));
    // Offered while there is a meter to read.
    modules.addCreateEntry({ QStringLiteral("meterReading"), QString(), QStringLiteral("New meter reading"),
        QStringLiteral("gauge"), QStringLiteral("homeEnabled"),
        [this] {
            // Checked each time the entry is offered: it stays available only while at least one
            // meter is not archived.
            for (const records::Record &meter : m_store.meters()) {
                if (!meter.boolean(household::MeterField::Archived))
                    return true;
            }
            return false;
        },
        [this](const QString &) { m_dialogs->open(QStringLiteral("reading")); } });
}

void MeterModule::registerQmlSingletons()
{
    // Both singletons live under Quillor.Core 1.0 and point at objects this module owns.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Meters", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "MeterDialogs", m_dialogs);
}

} // namespace quillor::meters
