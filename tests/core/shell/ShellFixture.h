/*
 * Builds the shell's router, module registry, navigation and palette over a real database and
 * settings store in a temporary folder, so that shell tests can drive routes, counts and settings
 * together. Members are built in declaration order, each one after the members it takes.
 * Navigation and Palette are built last, in the constructor body, once the settings have been
 * loaded.
 */
#pragma once

// The shell's C++ objects over a real settings store in a temporary folder,
// wired the way the composition root wires them.

#include "ModuleRegistry.h"
#include "Navigation.h"
#include "Palette.h"
#include "Router.h"

#include "Clock.h"
#include "LocalDatabase.h"
#include "SettingsStore.h"
#include "Toasts.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

struct ShellFixture
{
    // The default platform string is a Linux one, which gives the Ctrl+K shortcut hint.
    explicit ShellFixture(const QString &platform = QStringLiteral("debian Debian GNU/Linux 12"))
        : database(dir.path(), clock)
        , settings(database)
        , preferences(dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat)
        , modules(router, toasts)
    {
        settings.load();
        navigation = std::make_unique<quillor::shell::Navigation>(router, settings, modules, preferences, platform);
        // The palette's lock callback only counts its calls in locks.
        palette = std::make_unique<quillor::shell::Palette>(router, settings, modules, toasts, [this] { ++locks; });
    }

    // Turns every module switch on or off.
    void setAllSwitches(bool on)
    {
        QVariantMap changes;
        for (const char *flag : {"businessEnabled", "mealsEnabled", "goalsEnabled", "homeEnabled", "travelEnabled",
                                 "wishlistEnabled", "careerEnabled"})
            changes.insert(QLatin1String(flag), on);
        // All seven switches change in a single update.
        settings.update(changes);
    }

    QTemporaryDir dir;
    quillor::FixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)};
    quillor::storage::LocalDatabase database;
    quillor::settings::SettingsStore settings;
    QSettings preferences;
    quillor::Toasts toasts;
    quillor::shell::Router router;
    quillor::shell::ModuleRegistry modules;
    std::unique_ptr<quillor::shell::Navigation> navigation;
    std::unique_ptr<quillor::shell::Palette> palette;
    int locks = 0;
};
