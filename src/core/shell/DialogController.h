#pragma once

// The dialog state of one module: which of its dialogs is open and with
// what (a record id, preset values). The module's dialogs are mounted once,
// at shell level, and follow this state, so any screen, the Today dashboard
// or the palette opens the same editor without navigating first.
//
// Modules use it as it is or derive from it; the composition root hands each
// module's controller to the ModuleRegistry.

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quillor::shell {

class DialogController : public QObject
{
    Q_OBJECT
    // The open dialog ("bill", "deleteBill", ...); empty when none is open.
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantMap payload READ payload NOTIFY changed)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)

public:
    explicit DialogController(QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    QVariantMap payload() const { return m_payload; }
    bool isOpen() const { return !m_kind.isEmpty(); }

    // Opens a dialog, replacing whichever was open.
    Q_INVOKABLE void open(const QString &kind, const QVariantMap &payload = {});
    // Closes the dialog and forgets its payload.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    QString m_kind;
    QVariantMap m_payload;
};

} // namespace quillor::shell
