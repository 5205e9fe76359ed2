/*
 * An invisible QQuickItem that, once in a scene, filters its window's events and turns a bare key
 * press into activated(). itemChange follows the item from window to window through watch, which
 * moves the filter and keeps a guarded pointer to the window. For each non-repeating press while
 * the item is enabled and visible, eventFilter feeds the pure static matches with the focus and
 * popup state read from the window. When matches says yes, it consumes the event.
 */
#include "PageShortcut.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace quillor::ui {

PageShortcut::PageShortcut(QQuickItem *parent)
    : QQuickItem(parent)
{
}

PageShortcut::~PageShortcut()
{
    // Takes the filter off a window that outlives this item. If the window is already gone, the
    // guarded pointer is null and nothing is removed.
    watch(nullptr);
}

void PageShortcut::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
}

bool PageShortcut::matches(const QString &key, const QString &typed, Qt::KeyboardModifiers modifiers,
                           bool typingInField, bool popupOpen)
{
    // Shift is part of typing some characters ("/" on many layouts); the
    // keypad flag says nothing about the user's intent.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Holding Ctrl, Alt or Meta rejects the press, so a combination such as Ctrl+N is left to
    // other handlers.
    if (key.isEmpty() || held != Qt::NoModifier || typingInField || popupOpen)
        return false;
    // A letter typed with Shift does not fire: Shift+N does not trigger "n". Shift stays allowed
    // for symbols such as "/". The compare ignores case, so an "N" typed under Caps Lock without
    // Shift still matches.
    if ((modifiers & Qt::ShiftModifier) && key.at(0).isLetter())
        return false;
    return typed.compare(key, Qt::CaseInsensitive) == 0;
}

void PageShortcut::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void PageShortcut::watch(QWindow *window)
{
    // Stops the same filter from being installed twice on one window.
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PageShortcut::typingInField() const
{
    const auto *window = qobject_cast<QQuickWindow *>(m_window.data());
    const QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    // Classes are checked by name, so only text inputs and text edits hold shortcuts back. Focus
    // on any other control leaves them live.
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

bool PageShortcut::popupOpen() const
{
    const auto *window = qobject_cast<QQuickWindow *>(m_window.data());
    if (!window)
        return false;
    // Open popups (dialogs, menus, pickers) live in the overlay, the
    // content item's sibling; tooltips do not count.
    const QQuickItem *root = window->contentItem()->parentItem();
    if (!root)
        return false;
    const auto layers = root->childItems();
    for (const QQuickItem *layer : layers) {
        if (layer == window->contentItem() || !layer->inherits("QQuickOverlay"))
            continue;
        const auto popups = layer->childItems();
        for (const QQuickItem *popup : popups) {
            // Only a visible popup item whose parent is not a tooltip counts. Popup items without
            // a parent are skipped.
            if (popup->isVisible() && popup->parent() && !popup->parent()->inherits("QQuickToolTip")
                && popup->inherits("QQuickPopupItem"))
                return true;
        }
    }
    return false;
}

bool PageShortcut::eventFilter(QObject *watched, QEvent *event)
{
    // Disabling or hiding the item silences its shortcut, and events of any other object pass
    // straight through.
    if (watched == m_window && event->type() == QEvent::KeyPress && isEnabled() && isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat()
            && matches(m_key, key->text(), key->modifiers(), typingInField(), popupOpen())) {
            Q_EMIT activated();
            // Returning true consumes the key, so it is not also delivered to the focused item.
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

} // namespace quillor::ui
