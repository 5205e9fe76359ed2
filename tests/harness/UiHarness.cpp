/*
 * Runs the app's QML interface in a software-rendered window over a data folder and a fixed clock,
 * and drives it the way a user would. start() builds the AppContext and the engine, and every
 * later call that touches the window, the context or the engine needs it to have succeeded. find()
 * and visibleTexts() go through walk(), which visits items topmost first; find() searches the
 * overlay layers before the content item, and named() searches open popups' content before the
 * content item. After each click, key press and successful wait, notePopups() compares the open
 * popups with m_seenPopups, then photographs and judges each new one through popupProblem().
 */
#include "UiHarness.h"

#include "AppContext.h"
#include "Clock.h"
#include "LockController.h"
#include "Router.h"
#include "Toasts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>

// Links in the statically built QML plugins, so the engine can resolve these modules without
// loading plugin libraries from disk.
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

namespace quillor::test {

namespace {

// The accessible name an item was given in QML (Accessible.name), read from
// its attached object without private Qt headers.
QString accessibleName(const QQuickItem *item)
{
    // The attached object shows up as a child QObject, so it is matched by its class name string;
    // an item with no such child yields an empty name.
    for (QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

bool effectivelyVisible(const QQuickItem *item)
{
    // Climbs the parent chain because opacity() is the item's own value: a fully transparent
    // ancestor hides the item without changing its opacity.
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0.0)
            return false;
    }
    return true;
}

// Post-order search: children are visited before the item itself, and the walk stops as soon as
// visit returns true. An invisible item is skipped together with its whole subtree.
template<typename Visit>
bool walk(QQuickItem *item, const Visit &visit)
{
    if (!item || !item->isVisible())
        return false;
    // Topmost first, the way a user sees the window: higher z, then later
    // siblings (which paint over earlier ones), and children over parents.
    QList<QQuickItem *> children = item->childItems();
    // Reversing first and then sorting stably by descending z keeps later siblings ahead among
    // equal z. For siblings A (z 0), B (z 1), C (z 0): reversed C, B, A; sorted B, C, A.
    std::reverse(children.begin(), children.end());
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() > b->z(); });
    for (QQuickItem *child : children) {
        if (walk(child, visit))
            return true;
    }
    return visit(item);
}

} // namespace

// The clock is shared so that start() can hand the same FixedClock to the AppContext.
UiHarness::UiHarness(const QString &dataDir, const QDateTime &now)
    : m_clock(std::make_shared<FixedClock>(now))
{
    if (dataDir.isEmpty()) {
        // The temporary directory owns the folder and deletes it when the harness is destroyed;
        // the data path is a "data" subfolder inside it.
        m_tempDir = std::make_unique<QTemporaryDir>();
        m_dataDir = m_tempDir->filePath(QStringLiteral("data"));
    } else {
        m_dataDir = dataDir;
    }
    // The software renderer works offscreen everywhere; it can be chosen
    // only once per process.
    static const bool softwareRenderer = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(softwareRenderer)
}

UiHarness::~UiHarness()
{
    // Tears the interface down even when a test never called stop().
    stop();
}

QList<QObject *> UiHarness::openPopups() const
{
    QList<QObject *> popups;
    if (!m_window)
        return popups;
    // Open popups live in the window's overlay; each popup's item is
    // parented (as an object) to its popup.
    QQuickItem *root = m_window->contentItem()->parentItem();
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        // The search stops at a popup item and does not descend into it, so a popup opened inside
        // another popup's item is not reported.
        if (item->inherits("QQuickPopupItem")) {
            QObject *popup = item->parent();
            // The popup item may still be visible while its popup is closing; only popups whose
            // own visible property is true are listed.
            if (popup && popup->inherits("QQuickPopup") && popup->property("visible").toBool())
                popups.append(popup);
            return;
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(root ? root : m_window->contentItem());
    return popups;
}

// Three checks, in order, and the first failing one is returned. Both content and background get a
// one-pixel tolerance. Example: a popup 200 px tall with 12 px top and bottom padding whose lowest
// visible child ends at 190 px needs 214 px, more than 201, so it is reported.
QString UiHarness::popupProblem(QObject *popup)
{
    const qreal width = popup->property("width").toReal();
    const qreal height = popup->property("height").toReal();
    const QString name = QString::fromLatin1(popup->metaObject()->className());
    if (width <= 0 || height <= 0)
        return QStringLiteral("%1 is open with a size of %2 x %3").arg(name).arg(width).arg(height);
    // Content laid out past the popup's bottom draws over whatever is
    // underneath. Content that scrolls or clips itself (a list) may be
    // taller than the popup: only what it lays out counts.
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    const qreal padding = popup->property("topPadding").toReal() + popup->property("bottomPadding").toReal();
    // Clipped or Flickable content may legitimately be taller than the popup, so only unclipped,
    // non-scrolling content is measured.
    if (content && !content->clip() && !content->inherits("QQuickFlickable")) {
        // What is shown of the content: hidden children keep old places.
        qreal bottom = 0;
        for (const QQuickItem *child : content->childItems()) {
            if (child->isVisible())
                bottom = qMax(bottom, child->y() + child->height());
        }
        const qreal needed = bottom + padding;
        if (needed > height + 1)
            return QStringLiteral("%1 is %2 px tall but its content reaches %3 px")
                .arg(name)
                .arg(height)
                .arg(needed);
    }
    const auto *background = popup->property("background").value<QQuickItem *>();
    if (background && (background->width() < width - 1 || background->height() < height - 1))
        return QStringLiteral("%1's background (%2 x %3) does not cover it (%4 x %5)")
            .arg(name)
            .arg(background->width())
            .arg(background->height())
            .arg(width)
            .arg(height);
    return {};
}

void UiHarness::notePopups() const
{
    const QList<QObject *> open = openPopups();
    // Drops entries for popups that were destroyed (the QPointer went null) or closed, so a popup
    // that opens again later is photographed and checked again.
    m_seenPopups.removeIf([&open](const QPointer<QObject> &seen) { return !seen || !open.contains(seen.data()); });
    for (QObject *popup : open) {
        if (m_seenPopups.contains(popup))
            continue;
        m_seenPopups.append(popup);
        // Let the opening transition finish before judging and photographing.
        QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 1000);
        QTest::qWait(50);
        // test_tasks_screens-editingAMonthlyTask-3: programs share function names.
        QString test = QCoreApplication::applicationName() + QLatin1Char('-')
            + QString::fromLatin1(QTest::currentTestFunction());
        if (const char *tag = QTest::currentDataTag())
            test += QLatin1Char('-') + QString::fromLatin1(tag).replace(QLatin1Char(' '), QLatin1Char('-'));
        // The counter runs over the harness's whole life, so successive screenshots within one
        // test never overwrite each other.
        screenshot(QStringLiteral("popups/%1-%2").arg(test).arg(++m_popupShots));
        const QString problem = popupProblem(popup);
        if (!problem.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("A popup has no surface: ") + problem), __FILE__, __LINE__);
    }
}

bool UiHarness::start()
{
    // The context is built before the engine, because loadInterface() loads the interface into
    // that engine.
    m_context = std::make_unique<AppContext>(m_dataDir, m_clock);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    if (!m_context->loadInterface(*m_engine, &m_failure))
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    m_window->show();
    // The result tells whether the window was exposed in time, not whether the interface loaded,
    // which was checked above.
    return QTest::qWaitForWindowExposed(m_window);
}

void UiHarness::stop()
{
    // The pointer is cleared first so that methods checking m_window return early; the engine and
    // the context then go in the reverse of their creation order in start().
    m_window = nullptr;
    m_engine.reset();
    m_context.reset();
}

void UiHarness::resize(int width, int height)
{
    m_window->resize(width, height);
    // A short event-processing pause so that layouts can react to the new size.
    QTest::qWait(50);
}

QQuickItem *UiHarness::find(const QString &textOrName, Kind kind) const
{
    if (!m_window)
        return nullptr;
    QQuickItem *found = nullptr;
    const auto matches = [&](QQuickItem *item) {
        // Items that are fully transparent or have no area can't be clicked or read, so they never
        // match.
        if (item->opacity() <= 0.0 || item->width() <= 0 || item->height() <= 0)
            return false;
        // Kind::Button accepts any item whose meta-object declares a clicked() signal, not only
        // Button types.
        if (kind == Kind::Button && item->metaObject()->indexOfSignal("clicked()") < 0)
            return false;
        if (kind == Kind::Input && !item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit"))
            return false;
        const QVariant text = item->property("text");
        // Items without a text property give an invalid QVariant, so they can still match through
        // their accessible name alone.
        const bool named = (text.isValid() && text.toString() == textOrName) || accessibleName(item) == textOrName;
        if (named && effectivelyVisible(item)) {
            found = item;
            return true;
        }
        return false;
    };
    // Open popups live in the window's overlay, a sibling of the content item.
    if (QQuickItem *root = m_window->contentItem()->parentItem()) {
        const auto layers = root->childItems();
        // Layers are tried last child first, the one painted on top; the content item is skipped
        // here and searched last.
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            if (*it != m_window->contentItem() && walk(*it, matches))
                return found;
        }
    }
    walk(m_window->contentItem(), matches);
    return found;
}

QQuickItem *UiHarness::waitFor(const QString &textOrName, int timeoutMs, Kind kind) const
{
    QQuickItem *item = nullptr;
    // find() is polled while events are processed; on timeout the result is nullptr and popups are
    // not checked.
    if (!QTest::qWaitFor([&] { return (item = find(textOrName, kind)) != nullptr; }, timeoutMs))
        return nullptr;
    // Any popup that the earlier actions opened is judged here, whenever a test waits for
    // something.
    notePopups();
    return item;
}

QQuickItem *UiHarness::named(const QString &objectName) const
{
    if (!m_window)
        return nullptr;
    // A plain depth-first search in child order, not the topmost-first order of walk(); only the
    // item's own visible flag is checked.
    std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == objectName && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = search(child))
                return found;
        }
        return nullptr;
    };
    for (QObject *popup : openPopups()) {
        if (auto *content = popup->property("contentItem").value<QQuickItem *>()) {
            if (QQuickItem *found = search(content))
                return found;
        }
    }
    // When the window has no content item matching the name, the result is nullptr.
    return search(m_window->contentItem());
}

bool UiHarness::clickNamed(const QString &objectName, int timeoutMs)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = named(objectName)) != nullptr; }, timeoutMs))
        return false;
    click(item);
    return true;
}

bool UiHarness::waitUntilGone(const QString &textOrName, int timeoutMs) const
{
    // Uses Kind::Any, so any matching visible item, clickable or not, keeps the wait going.
    return QTest::qWaitFor([&] { return find(textOrName) == nullptr; }, timeoutMs);
}

QStringList UiHarness::visibleTexts() const
{
    QStringList texts;
    if (!m_window)
        return texts;
    // The visitor always returns false, so walk() goes through every visible item and the texts
    // come out topmost first.
    walk(m_window->contentItem(), [&](QQuickItem *item) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty() && effectivelyVisible(item))
            texts << text;
        return false;
    });
    return texts;
}

void UiHarness::click(QQuickItem *item)
{
    // The item's centre is mapped to scene coordinates, which are the window's own coordinates for
    // a QQuickWindow.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::qWait(20);
    // Checks any popup that the click opened.
    notePopups();
}

bool UiHarness::click(const QString &textOrName)
{
    QQuickItem *item = waitFor(textOrName, 5000, Kind::Button);
    if (!item)
        return false;
    click(item);
    return true;
}

void UiHarness::type(const QString &text)
{
    for (const QChar ch : text) {
        // Printable ASCII maps to a key code through keyClick; every other character, such as "é",
        // goes as a key event with Key_unknown that carries the character as its text.
        if (ch.unicode() < 0x80 && ch.isPrint())
            QTest::keyClick(m_window, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::qWait(10);
}

void UiHarness::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, Qt::Key(key), modifiers);
    QTest::qWait(10);
    notePopups();
}

bool UiHarness::typeInto(const QString &fieldName, const QString &text)
{
    QQuickItem *item = waitFor(fieldName, 5000, Kind::Input);
    if (!item)
        return false;
    // Key events go to the window, which delivers them to the focused item, so the field has to
    // hold active focus first.
    item->forceActiveFocus();
    type(text);
    return true;
}

QString UiHarness::fieldText(const QString &fieldName) const
{
    // Reads the field as it is now, without waiting for it to appear; a missing field gives an
    // empty string.
    QQuickItem *item = find(fieldName, Kind::Input);
    return item ? item->property("text").toString() : QString();
}

bool UiHarness::startWithNewVault(const QString &password)
{
    if (!start() || !waitFor(QStringLiteral("Welcome to Quillor"), 10000))
        return false;
    // Lowering the key-derivation iterations before the vault is created keeps the setup fast;
    // each later step runs only if the one before it succeeded.
    m_context->lock().setIterations(1000);
    return typeInto(QStringLiteral("Password"), password) && typeInto(QStringLiteral("Confirm password"), password)
        && click(QStringLiteral("Create vault")) && waitFor(QStringLiteral("Main content"), 20000);
}

void UiHarness::go(const QString &location)
{
    m_context->router().navigate(location);
    // A fixed pause for the new screen to appear, since navigation is not tied to any item to wait
    // for.
    QTest::qWait(250);
}

QString UiHarness::toastSaid(const QString &message, int timeoutMs) const
{
    Toasts &toasts = m_context->toasts();
    // The wait's result is ignored: on timeout the caller gets the newest message anyway and can
    // report it.
    QTest::qWaitFor([&] { return toasts.lastMessage() == message; }, timeoutMs);
    return toasts.lastMessage();
}

void UiHarness::dismissToasts()
{
    Toasts &toasts = m_context->toasts();
    // Dismisses the first row by its id each time, until the model has no rows left.
    while (toasts.rowCount() > 0)
        toasts.dismiss(toasts.data(toasts.index(0), Toasts::IdRole).toInt());
}

QString UiHarness::screenshot(const QString &name) const
{
    // The environment variable overrides the default compiled into the build.
    QString dir = qEnvironmentVariable("QUILLOR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLOR_DEFAULT_SCREENSHOT_DIR);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    // Creates any subfolders given in the name, such as "popups/".
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Let transitions (a dialog fading in) finish first.
    QTest::qWait(300);
    const QImage image = m_window->grabWindow();
    // An empty string signals that the image could not be saved.
    return image.save(path) ? path : QString();
}

// Must be called from a test's _data function, since it adds columns and rows to the current test
// data.
void UiHarness::addScreenshotRows(int narrowWidth, int wideWidth)
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("light-wide") << false << wideWidth;
    QTest::newRow("dark-wide") << true << wideWidth;
    QTest::newRow("light-narrow") << false << narrowWidth;
    QTest::newRow("dark-narrow") << true << narrowWidth;
}

} // namespace quillor::test
