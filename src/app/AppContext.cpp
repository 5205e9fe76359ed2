/*
 * Builds, wires and tears down the application's object graph around one LocalDatabase: settings
 * and formats, the lock and auto-lock, the shell's router, module registry, navigation and
 * palette, and for each area a store with the module or page that shows it. Stores go to the lock
 * through addCollection and to the portability module, and kinds without a module get generic
 * stores handled the same way. The expected order is the constructor, then loadInterface, which
 * loads fonts, registers the QML singletons and loads the main window, and only then start, which
 * initialises the lock. The sync engine is wired last because its reloader finds stores by name
 * through the portability collections.
 */
#include "AppContext.h"

#include "AutoLock.h"
#include "BillsModule.h"
#include "BudgetsModule.h"
#include "BusinessSchemas.h"
#include "CollectionStore.h"
#include "DataPage.h"
#include "Clock.h"
#include "Error.h"
#include "Confirmation.h"
#include "EngineSetup.h"
#include "FinanceStore.h"
#include "GrowthSchemas.h"
#include "Formats.h"
#include "HabitStore.h"
#include "HabitsModule.h"
#include "ChecklistStore.h"
#include "ChecklistsModule.h"
#include "TodayModule.h"
#include "TodayPage.h"
#include "HomeModule.h"
#include "HomePage.h"
#include "HomeStore.h"
#include "MealsModule.h"
#include "MealsStore.h"
#include "MeterStore.h"
#include "MeterModule.h"
#include "VehicleStore.h"
#include "VehiclesModule.h"
#include "WishStore.h"
#include "WishlistModule.h"
#include "TravelModule.h"
#include "TravelStore.h"
#include "VaultModule.h"
#include "VaultStore.h"
#include "AreaStore.h"
#include "AreasModule.h"
#include "GoalStore.h"
#include "GoalsModule.h"
#include "BooksStore.h"
#include "BusinessModule.h"
#include "BusinessScreens.h"
#include "PictureProvider.h"
#include "JournalModule.h"
#include "NoteStore.h"
#include "NotesModule.h"
#include "DeadlineStore.h"
#include "EducationModule.h"
#include "EducationPage.h"
#include "CareerModule.h"
#include "CareerPage.h"
#include "CareerStore.h"
#include "EducationStore.h"
#include "MediaModule.h"
#include "MediaPage.h"
#include "MediaStore.h"
#include "DeadlinesModule.h"
#include "DeadlinesPage.h"
#include "JournalStore.h"
#include "HouseholdSchemas.h"
#include "LocalDatabase.h"
#include "LockController.h"
#include "ModuleRegistry.h"
#include "Navigation.h"
#include "Palette.h"
#include "PlanningSchemas.h"
#include "PortabilityModule.h"
#include "SettingsPage.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskStore.h"
#include "TasksFacade.h"
#include "TasksModule.h"
#include "Theme.h"
#include "Toasts.h"
#include "VaultSchemas.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include "CombinedStore.h"
#include "SyncEngine.h"
#include "SyncModule.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace quillor {

namespace {

// Creates the folder and any missing parents, then sets owner-only read, write and search
// permissions, also on a folder that already existed.
void makePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Returns the first family name of the font in the given resource, or an empty string when Qt
// cannot load it (an id below zero) or it names no family; callers treat empty as a cue to fall
// back.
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
    // Made private before anything is written under it.
    makePrivateDir(m_dataDir);
    // Interface-only flags of this device ("quilapp.sidebarCollapsed" ...).
    m_preferences = std::make_unique<QSettings>(QDir(m_dataDir).filePath(QStringLiteral("preferences.ini")),
                                                QSettings::IniFormat);
    m_theme = new ui::Theme(this);
    m_toasts = new Toasts(this);
    // The database opens when the lock starts up, so that a failure shows
    // on the "Can't open your data" screen.
    m_database = std::make_unique<storage::LocalDatabase>(*m_clock);
    // Settings, formats, the lock and auto-lock hold references to the database, clock or
    // settings, and the destructor deletes each of them before what it refers to.
    m_settings = new settings::SettingsStore(*m_database, this);
    m_formats = new settings::Formats(*m_clock, *m_settings, this);
    m_lock = new lock::LockController(*m_database, m_dataDir, *m_settings, this);
    m_autoLock = new lock::AutoLock(*m_lock, *m_clock, this);

    // The shell: routes, navigation, the palette and the registry modules
    // plug their screens, dialogs, counts and palette entries into.
    m_router = new shell::Router(this);
    m_modules = new shell::ModuleRegistry(*m_router, *m_toasts, this);
    m_navigation = new shell::Navigation(*m_router, *m_settings, *m_modules, *m_preferences, QString(), this);
    // The palette's lock action is a lambda over this, so it reaches the lock controller at the
    // moment it runs.
    m_palette = new shell::Palette(*m_router, *m_settings, *m_modules, *m_toasts, [this] { m_lock->lock(); }, this);

    m_taskStore = new tasks::TaskStore(*m_database, *m_clock, *m_formats, this);
    m_tasks = new tasks::TasksFacade(*m_taskStore, *m_formats, this);
    m_tasksModule = new tasks::TasksModule(*m_taskStore, *m_tasks, *m_formats, *m_toasts, *m_router, *m_modules, this);
    // From here on each store is handed to the lock with addCollection right after it is created.
    m_lock->addCollection(m_taskStore);
    m_habitStore = new habits::HabitStore(*m_database, *m_clock, *m_formats, this);
    m_habitsModule = new habits::HabitsModule(*m_habitStore, *m_formats, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_habitStore);
    m_checklistStore = new checklists::ChecklistStore(*m_database, *m_clock, *m_formats, this);
    m_checklistsModule
        = new checklists::ChecklistsModule(*m_checklistStore, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_checklistStore);
    // Forms saving as the user types write what is pending before the
    // stores are emptied.
    connect(m_lock, &lock::LockController::aboutToLock, m_checklistsModule,
            &checklists::ChecklistsModule::flushEditors);
    m_financeStore = new bills::FinanceStore(*m_database, *m_clock, *m_formats, this);
    m_billsModule = new bills::BillsModule(*m_financeStore, *m_formats, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_financeStore);
    // Budgets has no store of its own: it works on the same FinanceStore as bills, which the lock
    // already holds.
    m_budgetsModule = new budgets::BudgetsModule(*m_financeStore, *m_formats, *m_toasts, *m_modules, this);
    m_journalStore = new journal::JournalStore(*m_database, *m_clock, this);
    // The journal module reads the task and habit stores as well, so those are created first.
    m_journalModule = new journal::JournalModule(*m_journalStore, *m_taskStore, *m_habitStore, *m_formats, *m_toasts,
                                                 *m_router, *m_modules, this);
    m_lock->addCollection(m_journalStore);
    connect(m_lock, &lock::LockController::aboutToLock, m_journalModule, &journal::JournalModule::flush);
    m_areaStore = new areas::AreaStore(*m_database, *m_clock, this);
    m_areasModule = new areas::AreasModule(*m_areaStore, *m_formats, *m_toasts, *m_modules, this);
    m_lock->addCollection(m_areaStore);
    m_noteStore = new notes::NoteStore(*m_database, *m_clock, this);
    m_notesModule = new notes::NotesModule(*m_noteStore, *m_formats, *m_toasts, *m_router, *m_modules,
                                           *m_preferences, this);
    m_lock->addCollection(m_noteStore);
    connect(m_lock, &lock::LockController::aboutToLock, m_notesModule, &notes::NotesModule::flush);
    m_deadlineStore = new deadlines::DeadlineStore(*m_database, *m_clock, this);
    m_deadlinesPage = new deadlines::DeadlinesPage(*m_deadlineStore, *m_noteStore, *m_taskStore, *m_formats,
                                                   *m_toasts, this);
    m_deadlinesModule = new deadlines::DeadlinesModule(*m_deadlineStore, *m_deadlinesPage, *m_formats, *m_router,
                                                       *m_modules, this);
    m_lock->addCollection(m_deadlineStore);
    m_vaultStore = new vault::VaultStore(*m_database, *m_clock, this);
    m_vaultModule = new vault::VaultModule(*m_vaultStore, *m_formats, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_vaultStore);
    m_meterStore = new meters::MeterStore(*m_database, *m_clock, this);
    m_lock->addCollection(m_meterStore);
    m_homeStore = new home::HomeStore(*m_database, *m_clock, this);
    // The meter count is a lambda, so it is computed each time the home module asks: meters whose
    // Archived field is true are skipped, so three meters with one archived give 2. The meter
    // store exists by now, though its module is created only after.
    m_homeModule = new home::HomeModule(*m_homeStore, *m_vaultStore, *m_vaultModule, *m_formats, *m_toasts, *m_modules,
                                        *m_router, [this] {
                                            int count = 0;
                                            for (const records::Record &meter : m_meterStore->meters())
                                                count += meter.boolean(household::MeterField::Archived) ? 0 : 1;
                                            return count;
                                        }, this);
    m_lock->addCollection(m_homeStore);
    m_meterModule = new meters::MeterModule(*m_meterStore, *m_formats, *m_toasts, *m_modules, this);
    // Keeps the home page in step with the meter store, whose items feed the count above.
    connect(m_meterStore, &collections::CombinedStore::itemsChanged, &m_homeModule->page(), &home::HomePage::refresh);
    m_mealsStore = new meals::MealsStore(*m_database, *m_clock, this);
    m_mealsModule = new meals::MealsModule(*m_mealsStore, *m_toasts, *m_formats, *m_router, *m_modules, this);
    m_lock->addCollection(m_mealsStore);
    m_vehicleStore = new vehicles::VehicleStore(*m_database, *m_clock, this);
    // Vehicles reuse the bills module's dialogs and editor and the finance store, which is why
    // bills is built before them.
    m_vehiclesModule = new vehicles::VehiclesModule(*m_vehicleStore, *m_financeStore, m_billsModule->dialogs(),
                                                    m_billsModule->editor(), *m_formats, *m_toasts, *m_router,
                                                    *m_modules, this);
    m_lock->addCollection(m_vehicleStore);
    m_wishStore = new wishlist::WishStore(*m_database, *m_clock, this);
    m_wishlistModule = new wishlist::WishlistModule(*m_wishStore, *m_vaultModule, *m_formats, *m_toasts, *m_router,
                                                    *m_modules, this);
    m_lock->addCollection(m_wishStore);
    // The travel store is given the vault store together with its Attachments value, so the vault
    // store must already exist.
    m_travelStore = new travel::TravelStore(*m_database, *m_clock, *m_vaultStore, vault::VaultStore::Attachments, this);
    m_travelModule = new travel::TravelModule(*m_travelStore, *m_vaultStore, *m_vaultModule, *m_financeStore, *m_formats,
                                              *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_travelStore);
    m_goalStore = new goals::GoalStore(*m_database, *m_clock, *m_formats, this);
    m_goalsModule = new goals::GoalsModule(*m_goalStore, *m_taskStore, *m_habitStore, *m_areaStore, *m_toasts,
                                           *m_router, *m_modules, m_preferences.get(), this);
    m_lock->addCollection(m_goalStore);
    m_educationStore = new education::EducationStore(*m_database, *m_clock, *m_formats, *m_taskStore, this);
    m_educationModule = new education::EducationModule(*m_educationStore, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_educationStore);
    m_careerStore = new career::CareerStore(*m_database, *m_clock, *m_formats, *m_taskStore, this);
    m_careerModule = new career::CareerModule(*m_careerStore, *m_educationStore, m_educationModule->page(),
                                              *m_settings, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_careerStore);
    // Education and career depend on each other: career takes the education store in its
    // constructor, and education gets the career store afterwards through setFileStore, since only
    // one of the two can be built first.
    m_educationStore->setFileStore(m_careerStore);
    m_mediaStore = new media::MediaStore(*m_database, *m_clock, this);
    m_mediaModule = new media::MediaModule(*m_mediaStore, *m_formats, *m_toasts, *m_router, *m_modules, this);
    m_mediaModule->page().setGoalStore(m_goalStore);
    m_lock->addCollection(m_mediaStore);
    connect(m_lock, &lock::LockController::aboutToLock, m_mediaModule, &media::MediaModule::flush);
    m_booksStore = new business::BooksStore(*m_database, *m_clock, *m_formats, this);
    m_businessModule = new business::BusinessModule(*m_booksStore, *m_toasts, *m_router, *m_modules, this);
    m_lock->addCollection(m_booksStore);
    // The accent is read through a lambda, so the business screens see a changed accent without
    // being told.
    m_businessModule->screens().setAccent([this] { return m_settings->settings().accent; });
    m_businessModule->screens().setFinance(m_financeStore);
    m_portability = new portability::PortabilityModule(*m_settings, *m_formats, *m_clock, *m_toasts, *m_modules, this);
    // The static_casts give the initializer list one element type; these twenty stores are the
    // ones named to portability here, while the generic stores come from addGenericStores below.
    for (collections::CombinedStore *store : { static_cast<collections::CombinedStore *>(m_taskStore),
             static_cast<collections::CombinedStore *>(m_habitStore),
             static_cast<collections::CombinedStore *>(m_checklistStore),
             static_cast<collections::CombinedStore *>(m_financeStore),
             static_cast<collections::CombinedStore *>(m_journalStore),
             static_cast<collections::CombinedStore *>(m_areaStore),
             static_cast<collections::CombinedStore *>(m_noteStore),
             static_cast<collections::CombinedStore *>(m_deadlineStore),
             static_cast<collections::CombinedStore *>(m_vaultStore),
             static_cast<collections::CombinedStore *>(m_homeStore),
             static_cast<collections::CombinedStore *>(m_mealsStore),
             static_cast<collections::CombinedStore *>(m_meterStore),
             static_cast<collections::CombinedStore *>(m_vehicleStore),
             static_cast<collections::CombinedStore *>(m_wishStore),
             static_cast<collections::CombinedStore *>(m_travelStore),
             static_cast<collections::CombinedStore *>(m_goalStore),
             static_cast<collections::CombinedStore *>(m_educationStore),
             static_cast<collections::CombinedStore *>(m_careerStore),
             static_cast<collections::CombinedStore *>(m_mediaStore),
             static_cast<collections::CombinedStore *>(m_booksStore) }) {
        m_portability->addStore(store);
    }
    addGenericStores();
    {
        // The goals module's reading stores are every generic store plus the media store, so this
        // list is built after addGenericStores has filled m_genericStores.
        QList<collections::CombinedStore *> generic;
        for (const auto &store : m_genericStores)
            generic.append(store.get());
        generic.append(m_mediaStore);
        m_goalsModule->setReadingStores(generic);
    }
    m_todayPage = new today::TodayPage(*m_clock, *m_settings, *m_formats, *m_toasts, *m_modules, *m_taskStore,
                                       *m_habitStore, *m_financeStore, this);
    // The oldest record date is looked up at call time through the portability collections, so it
    // reflects whatever the stores hold when asked.
    m_todayPage->setOldestRecord([this] { return m_portability->collections().oldestCreatedAt(); });
    m_todayModule = new today::TodayModule(*m_todayPage, *m_modules, this);
    // Sync is wired after every store exists and is known to the portability collections, because
    // its reloader finds stores by name through them.
    wireSync();
    // Nothing of a record stays visible or reachable once locked: toasts
    // (and the records their undo would restore), open dialogs and the
    // palette's query and rows go with the stores.
    connect(m_lock, &lock::LockController::locked, this, [this] {
        m_toasts->clear();
        m_modules->closeAllDialogs();
        m_palette->close();
    });
    // applySettings runs once now so the theme, accent and auto-lock start from the current
    // settings, then again on each change.
    connect(m_settings, &settings::SettingsStore::changed, this, &AppContext::applySettings);
    applySettings();

    // "Today" moves on at midnight in the configured zone.
    auto *todayTimer = new QTimer(this);
    // Every 30 seconds Formats recomputes what today is, so a day change in the configured zone
    // shows within 30 seconds.
    todayTimer->setInterval(30000);
    connect(todayTimer, &QTimer::timeout, m_formats, &settings::Formats::refresh);
    todayTimer->start();
    // qGuiApp is null when no QGuiApplication exists, and then only the timer refreshes; otherwise
    // returning to the active state refreshes at once instead of waiting for the next tick.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_formats,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        m_formats->refresh();
                });
    }
}

void AppContext::addGenericStores()
{
    // Kinds whose module is not built yet keep their records in a generic
    // store, so they load, lock, back up, import and export like any other.
    planning::PlanningSchemas::registerKinds();
    // The kinds of every schema group are registered before the portability collections create the
    // generic stores.
    growth::GrowthSchemas::registerKinds();
    household::HouseholdSchemas::registerKinds();
    business::BusinessSchemas::registerKinds();
    vault::VaultSchemas::registerKinds();
    m_genericStores = m_portability->collections().addGenericStores(*m_database, *m_clock);
    for (const auto &store : m_genericStores) {
        // Each generic store is added to the lock like the built stores and watched by both the
        // portability page and its settings page.
        m_lock->addCollection(store.get());
        m_portability->page().watch(store.get());
        m_portability->settingsPage().watch(store.get());
    }
}

void AppContext::wireSync()
{
    m_sync = new sync::SyncEngine(*m_database, *m_lock, *m_toasts, *m_clock, this);
    m_syncModule = new sync::SyncModule(*m_sync, *m_modules, this);
    m_sync->setReloader([this](const QStringList &storeNames) {
        // Tasks and lists share a store, as do bills, payments and categories:
        // each store loads once.
        QList<collections::CombinedStore *> stores;
        // Names with no store (storeOf returns null) are skipped, and contains() keeps only the
        // first appearance of each store, in the order the names arrive.
        for (const QString &name : storeNames) {
            collections::CombinedStore *store = m_portability->collections().storeOf(name);
            if (store && !stores.contains(store))
                stores.append(store);
        }
        for (collections::CombinedStore *store : stores) {
            // Each store reloads with the lock's current key; a load Error in one store is caught
            // so the remaining stores still reload.
            try {
                store->load(m_lock->key());
            } catch (const Error &) {
                // the store shows its own load error
            }
        }
    });
    m_sync->setDateTimeText([this](const QDateTime &at) {
        // Returns "<date> at <time>" in the user's formats, or an empty string when either part
        // cannot be formatted.
        const QString iso = Clock::isoTimestamp(at);
        const QString date = m_formats->dateOfMoment(iso);
        const QString time = m_formats->timeOfMoment(iso);
        return date.isEmpty() || time.isEmpty() ? QString() : date + QStringLiteral(" at ") + time;
    });
    // Joining an existing server from the lock screen is passed straight to the sync engine; done
    // is handed over unchanged, with the exception_ptr carrying any failure.
    m_lock->setServerSetup([this](const QString &server, const QString &token, const QString &password,
                                  const QString &deviceName, std::function<void(std::exception_ptr)> done) {
        m_sync->joinFromServer(server, token, password, deviceName, std::move(done));
    });
    // Sync follows the lock: init on every unlock, reset on every lock.
    connect(m_lock, &lock::LockController::unlocked, m_sync, &sync::SyncEngine::init);
    connect(m_lock, &lock::LockController::locked, m_sync, &sync::SyncEngine::reset);
    // Setting QUILLOR_NO_NETWORK_WATCH to any non-empty value turns off network watching.
    if (qEnvironmentVariableIsEmpty("QUILLOR_NO_NETWORK_WATCH"))
        m_sync->watchNetwork();
}

// Pushes the theme mode, accent colour and auto-lock minutes from the current settings to the
// theme and auto-lock.
void AppContext::applySettings()
{
    const settings::Settings &current = m_settings->settings();
    m_theme->setMode(current.theme);
    m_theme->setAccent(QColor(current.accent));
    m_autoLock->setMinutes(current.autoLockMinutes);
}

void AppContext::start()
{
    // Called from loadInterface only after the main window has loaded, since starting the lock is
    // what opens the database.
    m_lock->init();
}

AppContext::~AppContext()
{
    // QML objects may still point at the stores; the engine goes first.
    delete m_todayModule;
    // Dependents go before what they use: modules and pages before their stores, today and sync
    // before the task store and lock, and the settings store last of the explicit deletes. The
    // theme, toasts, database and preferences are not deleted here; the unique_ptr members and
    // then the QObject children go after this body, so the database outlives every store.
    delete m_todayPage;
    delete m_syncModule;
    delete m_sync;
    delete m_portability;
    delete m_mediaModule;
    delete m_mediaStore;
    delete m_careerModule;
    delete m_careerStore;
    delete m_educationModule;
    delete m_educationStore;
    // pop_back destroys the generic stores last-created first.
    while (!m_genericStores.empty())
        m_genericStores.pop_back();
    delete m_deadlinesModule;
    delete m_deadlinesPage;
    delete m_deadlineStore;
    delete m_notesModule;
    delete m_noteStore;
    delete m_meterModule;
    delete m_mealsModule;
    delete m_mealsStore;
    delete m_travelModule;
    delete m_travelStore;
    delete m_wishlistModule;
    delete m_wishStore;
    delete m_vehiclesModule;
    delete m_vehicleStore;
    delete m_homeModule;
    delete m_homeStore;
    delete m_meterStore;
    delete m_vaultModule;
    delete m_vaultStore;
    delete m_businessModule;
    delete m_booksStore;
    delete m_goalsModule;
    delete m_goalStore;
    delete m_areasModule;
    delete m_areaStore;
    delete m_journalModule;
    delete m_journalStore;
    delete m_budgetsModule;
    delete m_billsModule;
    delete m_financeStore;
    delete m_checklistsModule;
    delete m_checklistStore;
    delete m_habitsModule;
    delete m_habitStore;
    delete m_tasksModule;
    delete m_tasks;
    delete m_taskStore;
    delete m_palette;
    delete m_navigation;
    delete m_modules;
    delete m_router;
    delete m_autoLock;
    delete m_lock;
    delete m_formats;
    delete m_settings;
}

QString AppContext::defaultDataDir()
{
    // Qt's per-user application data folder; Qt gives an empty string when it cannot determine a
    // writable location.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool AppContext::loadInterface(QQmlApplicationEngine &engine, QString *reason)
{
    // Inter 400 names the interface family; weights 500 to 700 are loaded only so the same family
    // has them, and their names are not kept.
    const QString ui = loadFont(QStringLiteral(":/fonts/Inter-400.ttf"));
    for (const char *weight : {"500", "600", "700"})
        loadFont(QStringLiteral(":/fonts/Inter-%1.ttf").arg(QLatin1String(weight)));
    const QString brand = loadFont(QStringLiteral(":/fonts/InstrumentSans-Bold.ttf"));
    const QString icons = loadFont(QStringLiteral(":/icons/lucide.ttf"));
    // Without Inter the application font's family is used, and without the brand font the Inter
    // family, which may itself be empty.
    m_theme->setFontFamilies(ui.isEmpty() ? QGuiApplication::font().family() : ui,
                             brand.isEmpty() ? ui : brand, icons);
    if (!ui.isEmpty()) {
        QFont font(ui);
        // The application-wide font becomes 14 pixels only when Inter loaded; otherwise the
        // platform font is left alone.
        font.setPixelSize(14);
        QGuiApplication::setFont(font);
    }

    // Singletons and image providers must be in place before Main.qml loads, because the QML
    // resolves them while loading.
    registerSingletons();
    restrictEngine(engine);
    m_vaultModule->installImageProvider(engine);
    engine.addImageProvider(QLatin1String(ui::PictureProvider::Name), new ui::PictureProvider);

    // The interface logs nothing but the crash line: warnings while the
    // window loads become the start-up failure's reason instead.
    engine.setOutputWarningsToStandardError(false);
    QString failure;
    // The warnings connection lives only for this one load, so later warnings are not added to the
    // failure text.
    const QMetaObject::Connection collecting = QObject::connect(
        &engine, &QQmlApplicationEngine::warnings, &engine, [&failure](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                failure += warning.toString() + QLatin1Char('\n');
        });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillor/App/qml/Main.qml")));
    QObject::disconnect(collecting);
    // Success needs a first root object that is a QQuickWindow; otherwise reason gets the
    // collected warnings, trimmed, or a fixed sentence when there were none.
    const bool ok = !engine.rootObjects().isEmpty()
        && qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!ok) {
        if (reason)
            *reason = failure.isEmpty() ? QStringLiteral("the main window could not be created") : failure.trimmed();
        return false;
    }
    // The lock starts only after the window exists, so its screens have somewhere to show.
    start();
    return true;
}

bool AppContext::isEraseConfirmation(const QString &typed)
{
    return collections::isEraseConfirmation(typed);
}

void AppContext::registerSingletons()
{
    // All shell singletons register under Quillor.Core 1.0; the modules register their own
    // singletons in between.
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Theme", m_theme);
    qmlRegisterSingletonInstance(uri, 1, 0, "Toasts", m_toasts);
    qmlRegisterSingletonInstance(uri, 1, 0, "App", this);
    qmlRegisterSingletonInstance(uri, 1, 0, "Lock", m_lock);
    qmlRegisterSingletonInstance(uri, 1, 0, "Settings", m_settings);
    qmlRegisterSingletonInstance(uri, 1, 0, "Formats", m_formats);
    qmlRegisterSingletonInstance(uri, 1, 0, "Tasks", m_tasks);
    m_tasksModule->registerQmlSingletons();
    m_habitsModule->registerQmlSingletons();
    m_checklistsModule->registerQmlSingletons();
    m_todayModule->registerQmlSingletons();
    m_journalModule->registerQmlSingletons();
    m_areasModule->registerQmlSingletons();
    m_notesModule->registerQmlSingletons();
    m_deadlinesModule->registerQmlSingletons();
    m_educationModule->registerQmlSingletons();
    m_careerModule->registerQmlSingletons();
    m_mediaModule->registerQmlSingletons();
    m_vaultModule->registerQmlSingletons();
    m_homeModule->registerQmlSingletons();
    m_meterModule->registerQmlSingletons();
    m_mealsModule->registerQmlSingletons();
    m_vehiclesModule->registerQmlSingletons();
    m_wishlistModule->registerQmlSingletons();
    m_travelModule->registerQmlSingletons();
    m_goalsModule->registerQmlSingletons();
    m_businessModule->registerQmlSingletons();
    m_billsModule->registerQmlSingletons();
    m_budgetsModule->registerQmlSingletons();
    m_portability->registerQmlSingletons();
    m_syncModule->registerQmlSingletons();
    qmlRegisterSingletonInstance(uri, 1, 0, "Router", m_router);
    qmlRegisterSingletonInstance(uri, 1, 0, "Modules", m_modules);
    qmlRegisterSingletonInstance(uri, 1, 0, "Navigation", m_navigation);
    qmlRegisterSingletonInstance(uri, 1, 0, "SearchPalette", m_palette);
}

} // namespace quillor
