#pragma once

// Watches the window's key presses for the palette's shortcut (Ctrl+K, or
// Cmd+K on Apple keyboards; never with Shift or Alt) wherever the focus is,
// text fields included, and reports it with `activated`.

#include <QPointer>
#include <QQuickItem>

class QWindow;

namespace quillor::shell {

class PaletteShortcut : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PaletteShortcut(QQuickItem *parent = nullptr);
    ~PaletteShortcut() override;

Q_SIGNALS:
    void activated();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWindow *window);

    QPointer<QWindow> m_window;
};

} // namespace quillor::shell
