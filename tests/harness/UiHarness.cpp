#include "UiHarness.h"

#include "AppContext.h"
#include "Clock.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Quillor_UiPlugin)
Q_IMPORT_QML_PLUGIN(Quillor_AppPlugin)

namespace quillor::test {

namespace {

// The accessible name an item was given in QML (Accessible.name), read from
// its attached object without private Qt headers.
QString accessibleName(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

bool effectivelyVisible(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0.0)
            return false;
    }
    return true;
}

template<typename Visit>
bool walk(QQuickItem *item, const Visit &visit)
{
    if (!item || !item->isVisible())
        return false;
    if (visit(item))
        return true;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (walk(child, visit))
            return true;
    }
    return false;
}

} // namespace

UiHarness::UiHarness(const QString &dataDir, const QDateTime &now)
    : m_clock(std::make_shared<FixedClock>(now))
{
    if (dataDir.isEmpty()) {
        m_tempDir = std::make_unique<QTemporaryDir>();
        m_dataDir = m_tempDir->filePath(QStringLiteral("data"));
    } else {
        m_dataDir = dataDir;
    }
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

UiHarness::~UiHarness()
{
    stop();
}

bool UiHarness::start()
{
    m_context = std::make_unique<AppContext>(m_dataDir, m_clock);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    if (!m_context->loadInterface(*m_engine, &m_failure))
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window);
}

void UiHarness::stop()
{
    m_window = nullptr;
    m_engine.reset();
    m_context.reset();
}

void UiHarness::resize(int width, int height)
{
    m_window->resize(width, height);
    QTest::qWait(50);
}

QQuickItem *UiHarness::find(const QString &textOrName) const
{
    QQuickItem *found = nullptr;
    if (!m_window)
        return nullptr;
    walk(m_window->contentItem(), [&](QQuickItem *item) {
        if (item->opacity() <= 0.0)
            return false;
        const QVariant text = item->property("text");
        if ((text.isValid() && text.toString() == textOrName) || accessibleName(item) == textOrName) {
            if (effectivelyVisible(item) && item->width() > 0 && item->height() > 0) {
                found = item;
                return true;
            }
        }
        return false;
    });
    // Popups and dialogs live in the window's overlay, which is a child of
    // the content item's parent.
    if (!found && m_window->contentItem()->parentItem()) {
        const auto siblings = m_window->contentItem()->parentItem()->childItems();
        for (QQuickItem *sibling : siblings) {
            if (sibling == m_window->contentItem())
                continue;
            walk(sibling, [&](QQuickItem *item) {
                const QVariant text = item->property("text");
                if (((text.isValid() && text.toString() == textOrName) || accessibleName(item) == textOrName)
                    && effectivelyVisible(item)) {
                    found = item;
                    return true;
                }
                return false;
            });
            if (found)
                break;
        }
    }
    return found;
}

QQuickItem *UiHarness::waitFor(const QString &textOrName, int timeoutMs) const
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = find(textOrName)) != nullptr; }, timeoutMs))
        return nullptr;
    return item;
}

bool UiHarness::waitUntilGone(const QString &textOrName, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return find(textOrName) == nullptr; }, timeoutMs);
}

QStringList UiHarness::visibleTexts() const
{
    QStringList texts;
    if (!m_window)
        return texts;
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
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::qWait(20);
}

bool UiHarness::click(const QString &textOrName)
{
    QQuickItem *item = waitFor(textOrName);
    if (!item)
        return false;
    click(item);
    return true;
}

void UiHarness::type(const QString &text)
{
    for (const QChar ch : text) {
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
}

bool UiHarness::typeInto(const QString &fieldName, const QString &text)
{
    QQuickItem *item = waitFor(fieldName);
    if (!item)
        return false;
    item->forceActiveFocus();
    type(text);
    return true;
}

QString UiHarness::screenshot(const QString &name)
{
    QString dir = qEnvironmentVariable("QUILLOR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(QUILLOR_DEFAULT_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    QTest::qWait(50);
    const QImage image = m_window->grabWindow();
    return image.save(path) ? path : QString();
}

} // namespace quillor::test
