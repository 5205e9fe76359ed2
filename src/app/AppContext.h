/*
 * Declares AppContext, a QObject that holds the clock through a pointer shared with its creator,
 * owns the preferences, the database and the generic stores through unique pointers, and keeps
 * every other service, store and module as a plain pointer that starts null. The accessors hand
 * these out as references by dereferencing without a check, so each is usable only once the
 * constructor has filled its pointer. After construction, loadInterface prepares the engine and
 * the window, and start is called once the window is up.
 */
#pragma once

// The composition root: owns the clock, the data folder, the device
// preferences and every application-wide object, wires them together and
// hands them to QML. main() builds one over the real data folder; tests
// build their own over a temporary folder with a fixed clock.

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// Forward declarations are enough here because the class names these types only through pointers
// and references, which keeps the header free of every store's and module's include.
class QQmlApplicationEngine;
class QSettings;

namespace quillor {

class Clock;
class Toasts;
namespace ui {
class Theme;
}
namespace storage {
class LocalDatabase;
}
namespace settings {
class SettingsStore;
class Formats;
}
namespace lock {
class LockController;
class AutoLock;
}
namespace shell {
class Router;
class ModuleRegistry;
class Navigation;
class Palette;
}
namespace bills {
class FinanceStore;
class BillsModule;
}
namespace budgets {
class BudgetsModule;
}
namespace habits {
class HabitStore;
class HabitsModule;
}
namespace checklists {
class ChecklistStore;
class ChecklistsModule;
}
namespace today {
class TodayModule;
class TodayPage;
}
namespace collections {
class CollectionStore;
}
namespace journal {
class JournalStore;
class JournalModule;
}
namespace areas {
class AreaStore;
class AreasModule;
}
namespace notes {
class NoteStore;
class NotesModule;
}
namespace media {
class MediaStore;
class MediaModule;
}
namespace career {
class CareerStore;
class CareerModule;
}
namespace education {
class EducationStore;
class EducationModule;
}
namespace deadlines {
class DeadlineStore;
class DeadlinesPage;
class DeadlinesModule;
}
namespace business {
class BooksStore;
class BusinessModule;
}
namespace goals {
class GoalStore;
class GoalsModule;
}
namespace portability {
class PortabilityModule;
}
namespace vault {
class VaultStore;
class VaultModule;
}
namespace meals {
class MealsStore;
class MealsModule;
}
namespace home {
class HomeStore;
class HomeModule;
}
namespace vehicles {
class VehicleStore;
class VehiclesModule;
}
namespace wishlist {
class WishStore;
class WishlistModule;
}
namespace travel {
class TravelStore;
class TravelModule;
}
namespace meters {
class MeterStore;
class MeterModule;
}
namespace sync {
class SyncEngine;
class SyncModule;
}
namespace tasks {
class TaskStore;
class TasksFacade;
class TasksModule;
}

// Derives from QObject with Q_OBJECT so it has a meta-object, which the Q_INVOKABLE member below
// needs.
class AppContext : public QObject
{
    Q_OBJECT

public:
    // dataDir is created (mode 0700) when missing. The clock is shared with
    // the caller so tests can move it.
    AppContext(const QString &dataDir, std::shared_ptr<Clock> clock, QObject *parent = nullptr);
    // Declared out of line so the unique_ptr members, whose types are incomplete in this header,
    // are destroyed where those types are complete.
    ~AppContext() override;

    // The reference stays valid only while this context lives; copy it to keep it longer.
    const QString &dataDir() const { return m_dataDir; }
    // Dereferences the shared clock, which the caller may still hold and move, as with the fixed
    // clock of a test.
    Clock &clock() const { return *m_clock; }
    // Backed by the unique pointer member, so the returned object lives exactly as long as this
    // context.
    QSettings &preferences() const { return *m_preferences; }
    ui::Theme &theme() const { return *m_theme; }
    Toasts &toasts() const { return *m_toasts; }
    storage::LocalDatabase &database() const { return *m_database; }
    settings::SettingsStore &settings() const { return *m_settings; }
    settings::Formats &formats() const { return *m_formats; }
    portability::PortabilityModule &portability() const { return *m_portability; }
    lock::LockController &lock() const { return *m_lock; }
    sync::SyncEngine &syncEngine() const { return *m_sync; }
    lock::AutoLock &autoLock() const { return *m_autoLock; }
    // Stores and their modules come in pairs for most kinds, but not every member has an accessor:
    // the habits, today, bills, budgets and deadlines modules, the tasks facade and the sync
    // module are reachable only from inside the class.
    tasks::TaskStore &taskStore() const { return *m_taskStore; }
    tasks::TasksModule &tasksModule() const { return *m_tasksModule; }
    habits::HabitStore &habitStore() const { return *m_habitStore; }
    checklists::ChecklistStore &checklistStore() const { return *m_checklistStore; }
    checklists::ChecklistsModule &checklistsModule() const { return *m_checklistsModule; }
    today::TodayPage &todayPage() const { return *m_todayPage; }
    vault::VaultStore &vaultStore() const { return *m_vaultStore; }
    vault::VaultModule &vaultModule() const { return *m_vaultModule; }
    home::HomeStore &homeStore() const { return *m_homeStore; }
    home::HomeModule &homeModule() const { return *m_homeModule; }
    meals::MealsStore &mealsStore() const { return *m_mealsStore; }
    meals::MealsModule &mealsModule() const { return *m_mealsModule; }
    meters::MeterStore &meterStore() const { return *m_meterStore; }
    meters::MeterModule &meterModule() const { return *m_meterModule; }
    vehicles::VehicleStore &vehicleStore() const { return *m_vehicleStore; }
    vehicles::VehiclesModule &vehiclesModule() const { return *m_vehiclesModule; }
    wishlist::WishStore &wishStore() const { return *m_wishStore; }
    wishlist::WishlistModule &wishlistModule() const { return *m_wishlistModule; }
    travel::TravelStore &travelStore() const { return *m_travelStore; }
    travel::TravelModule &travelModule() const { return *m_travelModule; }
    journal::JournalStore &journalStore() const { return *m_journalStore; }
    journal::JournalModule &journalModule() const { return *m_journalModule; }
    areas::AreaStore &areaStore() const { return *m_areaStore; }
    areas::AreasModule &areasModule() const { return *m_areasModule; }
    notes::NoteStore &noteStore() const { return *m_noteStore; }
    notes::NotesModule &notesModule() const { return *m_notesModule; }
    deadlines::DeadlineStore &deadlineStore() const { return *m_deadlineStore; }
    education::EducationStore &educationStore() const { return *m_educationStore; }
    career::CareerStore &careerStore() const { return *m_careerStore; }
    career::CareerModule &careerModule() const { return *m_careerModule; }
    media::MediaStore &mediaStore() const { return *m_mediaStore; }
    media::MediaModule &mediaModule() const { return *m_mediaModule; }
    education::EducationModule &educationModule() const { return *m_educationModule; }
    deadlines::DeadlinesPage &deadlinesPage() const { return *m_deadlinesPage; }
    goals::GoalStore &goalStore() const { return *m_goalStore; }
    goals::GoalsModule &goalsModule() const { return *m_goalsModule; }
    business::BooksStore &booksStore() const { return *m_booksStore; }
    business::BusinessModule &businessModule() const { return *m_businessModule; }
    bills::FinanceStore &financeStore() const { return *m_financeStore; }
    shell::Router &router() const { return *m_router; }
    shell::ModuleRegistry &modules() const { return *m_modules; }
    shell::Navigation &navigation() const { return *m_navigation; }
    shell::Palette &palette() const { return *m_palette; }

    // Starts the lock's start-up (opening the database) once the window is up.
    void start();

    // Loads the application fonts, sets up the engine (no network, nothing
    // loaded from outside the resources), registers the singletons and loads
    // the main window. Returns false with a reason when the window could
    // not be created.
    bool loadInterface(QQmlApplicationEngine &engine, QString *reason);

    // Static, so main can ask for the folder before any context exists and claim it for a single
    // instance first.
    static QString defaultDataDir();

    // For the typed-ERASE confirmation dialog.
    Q_INVOKABLE static bool isEraseConfirmation(const QString &typed);

private:
    void registerSingletons();
    void applySettings();
    void addGenericStores();
    void wireSync();

    // The folder the constructor was given, kept as passed.
    QString m_dataDir;
    // Shared ownership: the context and its creator both keep the clock alive, whichever is
    // released last frees it.
    std::shared_ptr<Clock> m_clock;
    // Owned outright, like the database and the generic stores; destroyed with this context.
    std::unique_ptr<QSettings> m_preferences;
    ui::Theme *m_theme = nullptr;
    Toasts *m_toasts = nullptr;
    // The only store held by unique pointer; all module stores below are plain pointers.
    std::unique_ptr<storage::LocalDatabase> m_database;
    settings::SettingsStore *m_settings = nullptr;
    settings::Formats *m_formats = nullptr;
    lock::LockController *m_lock = nullptr;
    lock::AutoLock *m_autoLock = nullptr;
    shell::Router *m_router = nullptr;
    shell::ModuleRegistry *m_modules = nullptr;
    shell::Navigation *m_navigation = nullptr;
    shell::Palette *m_palette = nullptr;
    // Module stores, loaded at unlock and emptied at lock.
    tasks::TaskStore *m_taskStore = nullptr;
    // The facade has no accessor and is reachable only inside this class.
    tasks::TasksFacade *m_tasks = nullptr;
    tasks::TasksModule *m_tasksModule = nullptr;
    habits::HabitStore *m_habitStore = nullptr;
    habits::HabitsModule *m_habitsModule = nullptr;
    checklists::ChecklistStore *m_checklistStore = nullptr;
    checklists::ChecklistsModule *m_checklistsModule = nullptr;
    today::TodayPage *m_todayPage = nullptr;
    today::TodayModule *m_todayModule = nullptr;
    bills::FinanceStore *m_financeStore = nullptr;
    bills::BillsModule *m_billsModule = nullptr;
    budgets::BudgetsModule *m_budgetsModule = nullptr;
    journal::JournalStore *m_journalStore = nullptr;
    journal::JournalModule *m_journalModule = nullptr;
    areas::AreaStore *m_areaStore = nullptr;
    areas::AreasModule *m_areasModule = nullptr;
    notes::NoteStore *m_noteStore = nullptr;
    notes::NotesModule *m_notesModule = nullptr;
    deadlines::DeadlineStore *m_deadlineStore = nullptr;
    education::EducationStore *m_educationStore = nullptr;
    career::CareerStore *m_careerStore = nullptr;
    career::CareerModule *m_careerModule = nullptr;
    media::MediaStore *m_mediaStore = nullptr;
    media::MediaModule *m_mediaModule = nullptr;
    education::EducationModule *m_educationModule = nullptr;
    deadlines::DeadlinesPage *m_deadlinesPage = nullptr;
    deadlines::DeadlinesModule *m_deadlinesModule = nullptr;
    vault::VaultStore *m_vaultStore = nullptr;
    vault::VaultModule *m_vaultModule = nullptr;
    home::HomeStore *m_homeStore = nullptr;
    home::HomeModule *m_homeModule = nullptr;
    meals::MealsStore *m_mealsStore = nullptr;
    meals::MealsModule *m_mealsModule = nullptr;
    meters::MeterStore *m_meterStore = nullptr;
    meters::MeterModule *m_meterModule = nullptr;
    vehicles::VehicleStore *m_vehicleStore = nullptr;
    vehicles::VehiclesModule *m_vehiclesModule = nullptr;
    wishlist::WishStore *m_wishStore = nullptr;
    wishlist::WishlistModule *m_wishlistModule = nullptr;
    travel::TravelStore *m_travelStore = nullptr;
    travel::TravelModule *m_travelModule = nullptr;
    goals::GoalStore *m_goalStore = nullptr;
    goals::GoalsModule *m_goalsModule = nullptr;
    business::BooksStore *m_booksStore = nullptr;
    business::BusinessModule *m_businessModule = nullptr;
    // One store per kind whose module is not built yet.
    std::vector<std::unique_ptr<collections::CollectionStore>> m_genericStores;
    portability::PortabilityModule *m_portability = nullptr;
    sync::SyncEngine *m_sync = nullptr;
    // Only the sync engine is exposed; its module has no accessor.
    sync::SyncModule *m_syncModule = nullptr;
};

} // namespace quillor
