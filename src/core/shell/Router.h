#pragma once

// The current place in the application: a path the user sees ("/goals/42"),
// the route it matched ("/goals/:goalId") with its parameters, and the query
// ("?tag=home"). Every screen and the palette move through navigate(); the
// shell maps the matched route to a screen.
//
// A route is a path whose segments starting with a colon are parameters.
// When several routes match, the one with the most literal segments wins,
// so "/goals/dreams" is the dreams page and not a goal called "dreams".
// A path that matches no route has an empty route: the not-found screen.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quillor::shell {

class Router : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    // The matched route, or empty when the path matches none.
    Q_PROPERTY(QString route READ route NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap params READ params NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap query READ query NOTIFY locationChanged)
    // Path and query as one text, as navigate() accepts it.
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)

public:
    struct Match
    {
        QString route;
        QVariantMap params;
    };

    // Starts at "/" with the application's route table.
    explicit Router(QObject *parent = nullptr);

    // Every route of the application, in table order.
    static const QStringList &defaultRoutes();

    QString path() const { return m_path; }
    QString route() const { return m_route; }
    QVariantMap params() const { return m_params; }
    QVariantMap query() const { return m_query; }
    QString location() const;
    const QStringList &routes() const { return m_routes; }

    // Adds a route a module brings; a route already known is ignored.
    void addRoute(const QString &route);

    // The route a path matches and its parameters (percent-decoded).
    std::optional<Match> match(const QString &path) const;

    // Goes to a path with an optional query ("/tasks/all?tag=home").
    // A missing leading slash is added and a trailing one dropped; going to
    // where the router already is changes nothing.
    Q_INVOKABLE void navigate(const QString &location);

    // "/a//b/" → "/a/b"; "" → "/".
    static QString normalisePath(const QString &path);

Q_SIGNALS:
    void locationChanged();

private:
    QStringList m_routes;
    QString m_path = QStringLiteral("/");
    QString m_route = QStringLiteral("/");
    QVariantMap m_params;
    QVariantMap m_query;
};

} // namespace quillor::shell
