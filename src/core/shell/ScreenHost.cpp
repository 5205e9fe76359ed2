/*
 * Creates a QML screen synchronously as a child item that fills the host, and turns load errors,
 * creation errors and warnings raised during creation into a failure (message plus location) in
 * place of a screen. Property changes are coalesced by scheduleLoad() into one queued load;
 * componentComplete() does the first. Once a screen is shown, engine warnings are filtered through
 * owns() and ownsDocument(), and one that belongs to this screen tears it down on the next
 * event-loop turn and records the failure. fail() also writes the single crash line to standard
 * error.
 */
#include "ScreenHost.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlProperty>
#include <QSet>

#include <cstdio>
#include <functional>

namespace quillor::shell {

ScreenHost::ScreenHost(QQuickItem *parent)
    : QQuickItem(parent)
{
}

ScreenHost::~ScreenHost() = default;

void ScreenHost::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    scheduleLoad();
}

void ScreenHost::setProperties(const QVariantMap &properties)
{
    if (properties == m_properties)
        return;
    m_properties = properties;
    Q_EMIT propertiesChanged();
    // Properties reach a live screen directly; only a source change makes a new screen.
    if (m_screen)
        applyProperties(m_screen);
}

void ScreenHost::setPlace(const QString &place)
{
    if (place == m_place)
        return;
    m_place = place;
    Q_EMIT placeChanged();
    // Going somewhere else clears a crash.
    if (failed())
        scheduleLoad();
}

void ScreenHost::scheduleLoad()
{
    // A change of path sets source, place and properties one after the
    // other; the screen is drawn once, after all of them.
    if (m_loadScheduled || !isComponentComplete())
        return;
    m_loadScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // load() clears the flag, so when reload() or componentComplete() has loaded in the
            // meantime, the queued call does nothing.
            if (m_loadScheduled)
                load();
        },
        Qt::QueuedConnection);
}

void ScreenHost::reload()
{
    // Unlike a property change, reload() loads at once, without queuing.
    load();
}

void ScreenHost::componentComplete()
{
    QQuickItem::componentComplete();
    // The first load waits until here, so the source and properties set in QML are already in
    // place.
    load();
}

void ScreenHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitScreen();
}

void ScreenHost::clearScreen()
{
    // Stops attributing engine warnings to the screen that is going away.
    QObject::disconnect(m_watching);
    if (m_screen) {
        QQuickItem *old = m_screen;
        m_screen = nullptr;
        // m_screen is cleared first, so screenWarnings() ignores anything the old item reports.
        // Unparenting removes it from the scene at once, while deleteLater() defers the deletion
        // itself.
        old->setParentItem(nullptr);
        old->deleteLater();
        Q_EMIT screenChanged();
    }
    // Clearing also ends a recorded failure, which is how a reload after a crash resets `failed`.
    if (!m_errorMessage.isEmpty()) {
        m_errorMessage.clear();
        m_errorLocation.clear();
        Q_EMIT failureChanged();
    }
}

void ScreenHost::load()
{
    // m_loading stops a second load from starting inside this one, for example a reload() called
    // from the screen while it is being created.
    if (!isComponentComplete() || m_loading)
        return;
    m_loadScheduled = false;
    clearScreen();
    QQmlEngine *engine = qmlEngine(this);
    if (m_source.isEmpty() || !engine)
        return;

    // Creation is synchronous, so every warning the engine reports meanwhile
    // comes from this screen: a thrown exception, a failing binding.
    m_loading = true;
    QList<QQmlError> problems;
    // The lambda captures the local list by reference; it is disconnected further down, before
    // that list goes out of scope.
    const QMetaObject::Connection listening = connect(
        engine, &QQmlEngine::warnings, this, [&problems](const QList<QQmlError> &warnings) { problems += warnings; });

    QQmlComponent component(engine, m_source, QQmlComponent::PreferSynchronous);
    QObject *object = nullptr;
    if (component.isReady()) {
        // beginCreate() and completeCreate() bracket applyProperties(), so the host's values are
        // set before the component finishes being created.
        object = component.beginCreate(qmlContext(this));
        if (object) {
            applyProperties(object);
            component.completeCreate();
        }
    }
    disconnect(listening);
    m_loading = false;

    if (component.isError() || !object) {
        delete object;
        QList<QQmlError> errors = component.errors();
        if (errors.isEmpty()) {
            QQmlError error;
            error.setUrl(m_source);
            // isLoading() means the source could not be fetched synchronously, as can happen with
            // a remote URL.
            error.setDescription(component.isLoading() ? QStringLiteral("The screen did not load in time.")
                                                       : QStringLiteral("The screen could not be created."));
            errors.append(error);
        }
        // Component errors come first, so the crash location names the component's own first
        // error.
        fail(errors + problems);
        return;
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    // Any warning raised during creation fails the screen even though an object was made.
    if (!problems.isEmpty() || !item) {
        delete object;
        if (problems.isEmpty()) {
            QQmlError error;
            error.setUrl(m_source);
            error.setDescription(QStringLiteral("The screen is not a visual item."));
            problems.append(error);
        }
        fail(problems);
        return;
    }
    // CppOwnership keeps the JavaScript garbage collector away from the screen; the host owns it
    // both as QObject parent and as visual parent.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    m_screen = item;
    fitScreen();
    // From here on, warnings are attributed through owns() rather than collected wholesale.
    m_watching = connect(engine, &QQmlEngine::warnings, this, &ScreenHost::screenWarnings);
    Q_EMIT screenChanged();
}

void ScreenHost::screenWarnings(const QList<QQmlError> &warnings)
{
    // m_failing lets only one teardown be queued, however many warnings follow.
    if (!m_screen || m_failing)
        return;
    QList<QQmlError> mine;
    for (const QQmlError &warning : warnings) {
        // Qt resolves a binding loop itself; the screen still works.
        if (warning.description().contains(QLatin1String("Binding loop detected")))
            continue;
        if (owns(warning))
            mine.append(warning);
    }
    if (mine.isEmpty())
        return;
    // The warning arrives while the failing handler still runs: the screen
    // goes on the next turn of the event loop.
    m_failing = true;
    QMetaObject::invokeMethod(
        this,
        [this, mine] {
            m_failing = false;
            // The screen may have been replaced or cleared before this runs, for example by a new
            // source; then the warning is dropped.
            if (!m_screen)
                return;
            clearScreen();
            fail(mine);
        },
        Qt::QueuedConnection);
}

bool ScreenHost::owns(const QQmlError &error) const
{
    // A warning tied to an object is judged by its ancestry; one without an object is judged by
    // its document URL.
    if (QObject *object = error.object()) {
        // Up from the object (through popups, which are items elsewhere but
        // objects of their owner) to this host's screen, unless another
        // host is met first.
        for (QObject *it = object; it; it = it->parent()) {
            // Meeting this host's screen before any other host means the warning is ours; meeting
            // another host first hands it to that host.
            if (it == m_screen)
                return true;
            if (it != this && qobject_cast<ScreenHost *>(it))
                return false;
        }
        // The visual chain is walked too, for items whose QObject parent lies outside the screen.
        for (QQuickItem *it = qobject_cast<QQuickItem *>(object); it; it = it->parentItem()) {
            if (it == m_screen)
                return true;
            if (it != this && qobject_cast<ScreenHost *>(it))
                return false;
        }
        return false;
    }
    return error.url().isValid() && ownsDocument(error.url());
}

bool ScreenHost::ownsDocument(const QUrl &url) const
{
    // With no screen shown, no document belongs to this host.
    if (!m_screen)
        return false;
    // Every document the screen's objects come from, leaving out nested
    // hosts; a document a nested host also uses is the nested host's.
    QSet<QObject *> seen;
    QList<ScreenHost *> nested;
    bool found = false;
    std::function<void(QObject *)> visit = [&](QObject *object) {
        // The seen set stops a second visit to an object reached through both children() and
        // childItems().
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        // A nested host is recorded but not entered; its subtree is checked by that host itself.
        if (auto *host = qobject_cast<ScreenHost *>(object); host && host != this) {
            nested.append(host);
            return;
        }
        // Once found, the walk continues anyway to collect every nested host.
        if (!found) {
            if (const QQmlContext *context = qmlContext(object); context && context->baseUrl() == url)
                found = true;
        }
        for (QObject *child : object->children())
            visit(child);
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                visit(child);
        }
    };
    visit(m_screen);
    if (!found)
        return false;
    // A document both hosts use counts as the nested host's: if the routed area also loads it, the
    // shell does not claim it.
    for (const ScreenHost *host : std::as_const(nested)) {
        if (host->ownsDocument(url))
            return false;
    }
    return true;
}

void ScreenHost::fail(const QList<QQmlError> &errors)
{
    QStringList messages;
    for (const QQmlError &error : errors) {
        const QString description = error.description().trimmed();
        // Empty and repeated descriptions are dropped, so two identical errors appear once.
        if (!description.isEmpty() && !messages.contains(description))
            messages.append(description);
    }
    m_errorMessage = messages.isEmpty() ? QStringLiteral("Unknown error") : messages.join(QLatin1Char('\n'));

    // Every caller here passes at least one error, so constFirst() always has an element.
    const QQmlError &first = errors.constFirst();
    QString location = first.url().isValid() ? first.url().toString() : m_source.toString();
    if (first.line() > 0)
        location += QStringLiteral(":%1").arg(first.line());
    m_errorLocation = m_place.isEmpty() ? location : QStringLiteral("%1, %2").arg(m_place, location);
    Q_EMIT failureChanged();

    // Newlines become "; " so the crash stays on one line of standard error.
    const QByteArray line = QStringLiteral("Quillor crashed: %1 (at %2)\n")
                                .arg(QString(m_errorMessage).replace(QLatin1Char('\n'), QLatin1String("; ")),
                                     m_errorLocation)
                                .toUtf8();
    // Flushed at once, so the line is written out even if the process ends right after.
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void ScreenHost::applyProperties(QObject *screen) const
{
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it) {
        // Keys with no writable property of that name on the screen are skipped.
        QQmlProperty property(screen, it.key());
        if (property.isValid() && property.isWritable())
            property.write(it.value());
    }
}

void ScreenHost::fitScreen()
{
    if (!m_screen)
        return;
    m_screen->setPosition(QPointF(0, 0));
    m_screen->setSize(size());
}

} // namespace quillor::shell
