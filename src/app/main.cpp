// The desktop host: one window, the whole interface compiled in, data in the
// per-application storage area.

#include "AppContext.h"
#include "Clock.h"
#include "SingleInstance.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Each line pulls a statically linked QML module's plugin into the binary so its types can be
// found when QML loads; a module missing from this list is unavailable to QML.
Q_IMPORT_QML_PLUGIN(Quillor_UiPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_LockPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_HabitsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_ChecklistsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_TodayPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_JournalPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_AreasPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_GoalsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_BillsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_BudgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_PortabilityPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_NotesPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_DeadlinesPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_EducationPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_CareerPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_MediaPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_VaultPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_HomePlugin)
Q_IMPORT_QML_PLUGIN(Quillor_MetersPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_MealsPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_VehiclesPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_WishlistPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_TravelPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_SyncPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_BusinessPlugin)

namespace {

// Prints the reason to standard error and yields exit status 1 for main to return.
int fail(const QString &reason)
{
    std::fprintf(stderr, "error while running Quillor: %s\n", qPrintable(reason));
    return 1;
}

// Without a display QGuiApplication aborts; say why instead.
bool displayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // A chosen platform counts as a display, since it may need neither of the two variables.
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return platformChosen || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    // Other systems are not checked here.
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable())
        return fail(QStringLiteral("there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"));

    // Set before the application object and before defaultDataDir, so anything reading them from
    // the start sees these values.
    QGuiApplication::setApplicationName(QStringLiteral("Quillor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillor"));
    QGuiApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("app.quillor.desktop"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.quillor.desktop"));
    // Must be chosen before the engine loads any Qt Quick Controls.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QGuiApplication app(argc, argv);
    const QString dataDir = quillor::AppContext::defaultDataDir();
    // One Quillor per data folder: a second start brings the first forward.
    quillor::SingleInstance instance(dataDir);
    // On refusal another process holds the folder: knock so it raises its window, then exit with 0
    // whether or not it was reached.
    if (!instance.claim()) {
        instance.activateRunning();
        return 0;
    }

    // Declared after the single-instance guard, so it is destroyed first and the lock is held
    // until the context is gone.
    quillor::AppContext context(dataDir, std::make_shared<quillor::SystemClock>());
    // Declared after the context, so the engine and its QML are destroyed before the objects they
    // were given.
    QQmlApplicationEngine engine;
    QString reason;
    if (!context.loadInterface(engine, &reason))
        return fail(reason);
    // Reads a true result from loadInterface as a guarantee that the first root object exists and
    // is a QQuickWindow.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // The window icon is decoded and handed to the window system once the
    // first frame is up, not before it.
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        QIcon icon;
        // Three sizes, so the window system can choose one.
        for (const char *size : {"32", "128", "256"})
            icon.addFile(QStringLiteral(":/app/quillor-%1.png").arg(QLatin1String(size)));
        QGuiApplication::setWindowIcon(icon);
    }, Qt::SingleShotConnection);
    // The start-up benchmark's probe: say when the first frame is drawn, then quit.
    if (qEnvironmentVariableIsSet("QUILLOR_FIRST_FRAME_PROBE")) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            // Queued, so quitting happens after this frame's handling returns.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }, Qt::SingleShotConnection);
    }
    // A later start's knock restores a minimized or hidden window, then raises it and asks for
    // focus.
    QObject::connect(&instance, &quillor::SingleInstance::activationRequested, window, [window] {
        if (window->visibility() == QWindow::Minimized || !window->isVisible())
            window->showNormal();
        window->raise();
        window->requestActivate();
    });
    // Runs the event loop; its return value becomes the exit status.
    return app.exec();
}
