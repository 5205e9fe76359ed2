#pragma once

// A one-key shortcut of a page ("N" for a new task, "/" to search). It
// fires for the key pressed alone, anywhere in the window, except while the
// focus is in a text field (the key is typed there) or a dialog or menu is
// open. Keys are matched by the text they type, so "/" works on every
// keyboard layout.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QWindow;

namespace quillor::ui {

class PageShortcut : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The character the key types: "n", "/".
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
    explicit PageShortcut(QQuickItem *parent = nullptr);
    ~PageShortcut() override;

    QString key() const { return m_key; }
    void setKey(const QString &key);

    // Whether a key press with this text and these modifiers, with the focus
    // in a text field or not and a popup open or not, is the shortcut `key`.
    static bool matches(const QString &key, const QString &typed, Qt::KeyboardModifiers modifiers,
                        bool typingInField, bool popupOpen);

Q_SIGNALS:
    void keyChanged();
    void activated();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWindow *window);
    bool typingInField() const;
    bool popupOpen() const;

    QPointer<QWindow> m_window;
    QString m_key;
};

} // namespace quillor::ui
