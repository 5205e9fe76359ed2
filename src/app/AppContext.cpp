#include "AppContext.h"

#include "Clock.h"
#include "EngineSetup.h"
#include "Theme.h"
#include "Toasts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>

namespace quillor {

namespace {

void makePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString loadFont(const QString &resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QString() : families.constFirst();
}

} // namespace

AppContext::AppContext(const QString &dataDir, std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
    , m_clock(std::move(clock))
{
    makePrivateDir(m_dataDir);
    // Interface-only flags of this device ("quilapp.sidebarCollapsed" ...).
    m_preferences = std::make_unique<QSettings>(QDir(m_dataDir).filePath(QStringLiteral("preferences.ini")),
                                                QSettings::IniFormat);
    m_theme = new ui::Theme(this);
    m_toasts = new Toasts(this);
}

AppContext::~AppContext() = default;

QString AppContext::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool AppContext::loadInterface(QQmlApplicationEngine &engine, QString *reason)
{
    const QString ui = loadFont(QStringLiteral(":/fonts/Inter-400.woff"));
    for (const char *weight : {"500", "600", "700"})
        loadFont(QStringLiteral(":/fonts/Inter-%1.woff").arg(QLatin1String(weight)));
    const QString brand = loadFont(QStringLiteral(":/fonts/InstrumentSans-Bold.woff"));
    const QString icons = loadFont(QStringLiteral(":/icons/lucide.ttf"));
    m_theme->setFontFamilies(ui.isEmpty() ? QGuiApplication::font().family() : ui,
                             brand.isEmpty() ? ui : brand, icons);
    if (!ui.isEmpty()) {
        QFont font(ui);
        font.setPixelSize(14);
        QGuiApplication::setFont(font);
    }

    registerSingletons();
    restrictEngine(engine);

    QString failure;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, &engine,
                     [&failure](const QList<QQmlError> &warnings) {
                         for (const QQmlError &warning : warnings)
                             failure += warning.toString() + QLatin1Char('\n');
                     });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillor/App/qml/Main.qml")));
    const bool ok = !engine.rootObjects().isEmpty()
        && qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!ok && reason)
        *reason = failure.isEmpty() ? QStringLiteral("the main window could not be created") : failure.trimmed();
    return ok;
}

void AppContext::registerSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Theme", m_theme);
    qmlRegisterSingletonInstance(uri, 1, 0, "Toasts", m_toasts);
    qmlRegisterSingletonInstance(uri, 1, 0, "App", this);
}

} // namespace quillor
