#pragma once

// Shows one screen (a QML file) and catches it when it fails to draw: a
// component that cannot be loaded, or that throws or hits an error while it
// is being created, is discarded and `failed` is set with the error, so the
// shell can show its crash screen in its place. The same happens when the
// screen, once shown, hits an error in a binding or a handler (a click that
// throws): the engine reports it as a warning, and a warning belongs to this
// host when it comes from an object of its screen, or from a QML document
// its screen is built from, and not from a host nested inside (the routed
// area inside the shell frame), which takes its own. The failure is written to
// standard error as the one line "Quillor crashed: <error> (<where>)"; it is
// the only thing the interface ever logs.
//
// Used by the shell for the routed area and for the shell itself.

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

class QQmlComponent;

namespace quillor::shell {

class ScreenHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Values handed to the screen: each one the screen declares as a
    // property is set on it (params, query, ...), now and when they change.
    Q_PROPERTY(QVariantMap properties READ properties WRITE setProperties NOTIFY propertiesChanged)
    // Where the screen is shown ("/goals/42"), for the crash line. A new
    // place clears a failure and draws the screen again.
    Q_PROPERTY(QString place READ place WRITE setPlace NOTIFY placeChanged)
    Q_PROPERTY(QQuickItem *screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failureChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY failureChanged)
    Q_PROPERTY(QString errorLocation READ errorLocation NOTIFY failureChanged)

public:
    explicit ScreenHost(QQuickItem *parent = nullptr);
    ~ScreenHost() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QVariantMap properties() const { return m_properties; }
    void setProperties(const QVariantMap &properties);
    QString place() const { return m_place; }
    void setPlace(const QString &place);
    QQuickItem *screen() const { return m_screen; }
    bool failed() const { return !m_errorMessage.isEmpty(); }
    QString errorMessage() const { return m_errorMessage; }
    QString errorLocation() const { return m_errorLocation; }

    // Draws the screen afresh ("Try again", or a new path after a failure).
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void sourceChanged();
    void propertiesChanged();
    void placeChanged();
    void screenChanged();
    void failureChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void scheduleLoad();
    void clearScreen();
    void fail(const QList<QQmlError> &errors);
    void applyProperties(QObject *screen) const;
    void fitScreen();
    // Warnings of the engine while the screen is shown.
    void screenWarnings(const QList<QQmlError> &warnings);
    bool owns(const QQmlError &error) const;
    bool ownsDocument(const QUrl &url) const;

    QUrl m_source;
    QVariantMap m_properties;
    QString m_place;
    QPointer<QQuickItem> m_screen;
    QString m_errorMessage;
    QString m_errorLocation;
    bool m_loading = false;
    bool m_loadScheduled = false;
    bool m_failing = false;
    QMetaObject::Connection m_watching;
};

} // namespace quillor::shell
