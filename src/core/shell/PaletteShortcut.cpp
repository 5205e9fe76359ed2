#include "PaletteShortcut.h"

#include "Palette.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace quillor::shell {

PaletteShortcut::PaletteShortcut(QQuickItem *parent)
    : QQuickItem(parent)
{
}

PaletteShortcut::~PaletteShortcut()
{
    watch(nullptr);
}

void PaletteShortcut::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void PaletteShortcut::watch(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PaletteShortcut::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees every key press before its items do, so the shortcut
    // works even inside a text field that would take Ctrl+K for itself.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (Palette::isToggleShortcut(key->key(), int(key->modifiers()))) {
            if (!key->isAutoRepeat())
                Q_EMIT activated();
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

} // namespace quillor::shell
