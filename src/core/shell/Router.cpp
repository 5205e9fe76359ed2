/*
 * Holds the current path, query, matched route and route parameters, and changes all four together
 * in navigate(), then emits the one locationChanged signal that every property shares. addRoute()
 * matches the current path again, so a route added later can claim a path that had matched
 * nothing. match() keeps only routes with as many segments as the path, binds colon segments as
 * percent-decoded parameters, and prefers the candidate with the most literal segments. location()
 * rebuilds the query text from the stored map, so it is derived state and never stored.
 */
#include "Router.h"

#include <QUrl>
#include <QUrlQuery>

namespace quillor::shell {

// m_routes takes its own copy of the shared table, so routes added to one router never reach the
// static list or any other router.
Router::Router(QObject *parent)
    : QObject(parent)
    , m_routes(defaultRoutes())
{
}

const QStringList &Router::defaultRoutes()
{
    // Built once, on first use, and shared by every Router. The order matters only for ties
    // between routes with equal literal counts, where match() keeps the earlier one.
    static const QStringList routes{
        QStringLiteral("/"),
        QStringLiteral("/habits"),
        QStringLiteral("/goals"),
        QStringLiteral("/goals/dreams"),
        QStringLiteral("/goals/vision"),
        QStringLiteral("/goals/letters"),
        QStringLiteral("/goals/achievements"),
        QStringLiteral("/goals/:goalId"),
        QStringLiteral("/checklists"),
        QStringLiteral("/checklists/template/:templateId"),
        QStringLiteral("/checklists/run/:runId"),
        QStringLiteral("/journal"),
        QStringLiteral("/journal/:date"),
        QStringLiteral("/notes"),
        QStringLiteral("/notes/:noteId"),
        QStringLiteral("/deadlines"),
        QStringLiteral("/media"),
        QStringLiteral("/media/:mediaId"),
        QStringLiteral("/more"),
        QStringLiteral("/tasks"),
        QStringLiteral("/tasks/list/:listId"),
        QStringLiteral("/tasks/:view"),
        QStringLiteral("/finance"),
        QStringLiteral("/finance/bills"),
        QStringLiteral("/finance/budgets"),
        QStringLiteral("/career"),
        QStringLiteral("/career/education"),
        QStringLiteral("/career/courses"),
        QStringLiteral("/meals"),
        QStringLiteral("/meals/recipes/:recipeId"),
        QStringLiteral("/meals/plan"),
        QStringLiteral("/meals/shopping"),
        QStringLiteral("/vault"),
        QStringLiteral("/home"),
        QStringLiteral("/home/maintenance"),
        QStringLiteral("/home/appliances"),
        QStringLiteral("/home/appliances/:applianceId"),
        QStringLiteral("/home/meters"),
        QStringLiteral("/home/contracts"),
        QStringLiteral("/travel"),
        QStringLiteral("/travel/:tripId"),
        QStringLiteral("/wishlist"),
        QStringLiteral("/vehicles"),
        QStringLiteral("/vehicles/:vehicleId"),
        QStringLiteral("/business"),
        QStringLiteral("/business/time"),
        QStringLiteral("/business/invoices"),
        QStringLiteral("/business/invoices/:invoiceId"),
        QStringLiteral("/business/clients"),
        QStringLiteral("/business/expenses"),
        QStringLiteral("/business/reports"),
        QStringLiteral("/business/profile"),
        QStringLiteral("/settings"),
        QStringLiteral("/data"),
        QStringLiteral("/sync"),
    };
    return routes;
}

QString Router::location() const
{
    // Without a query the path alone is returned, so "/goals" never gains a trailing '?'.
    if (m_query.isEmpty())
        return m_path;
    QUrlQuery query;
    // QVariantMap iterates in key order, so the same query always gives the same text: {tag:
    // "home", a: "1"} gives "/tasks?a=1&tag=home".
    for (auto it = m_query.cbegin(); it != m_query.cend(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    return m_path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

void Router::addRoute(const QString &route)
{
    // Normalising before the duplicate check makes "goals/x/" and "/goals/x" one route.
    const QString normalised = normalisePath(route);
    if (m_routes.contains(normalised))
        return;
    m_routes.append(normalised);
    // The current path may belong to the new route.
    const std::optional<Match> matched = match(m_path);
    const QString current = matched ? matched->route : QString();
    // Only a change of matched route matters here: with the same path and the same route the
    // parameters come out the same. For example, "/foo/bar" matched nothing; after adding
    // "/foo/:id" it gets route "/foo/:id" and params {id: "bar"}.
    if (current != m_route) {
        m_route = current;
        m_params = matched ? matched->params : QVariantMap();
        Q_EMIT locationChanged();
    }
}

QString Router::normalisePath(const QString &path)
{
    // SkipEmptyParts drops the empty pieces that doubled, leading and trailing slashes make; an
    // empty list joins to "", which becomes "/".
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

std::optional<Router::Match> Router::match(const QString &path) const
{
    // "/" splits to no segments and so matches only the route "/", whose parts are empty as well.
    const QStringList segments = normalisePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::optional<Match> best;
    // Starting below zero lets a route made only of parameters, with 0 literals, still be taken.
    int bestLiterals = -1;
    for (const QString &route : m_routes) {
        const QStringList parts = route.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // There are no wildcards, so a different segment count can never match.
        if (parts.size() != segments.size())
            continue;
        Match candidate{route, {}};
        int literals = 0;
        bool matches = true;
        for (qsizetype i = 0; i < parts.size() && matches; ++i) {
            if (parts[i].startsWith(QLatin1Char(':'))) {
                // The parameter name is the part after the colon; "/notes/a%20b" against
                // "/notes/:noteId" gives noteId "a b".
                candidate.params.insert(parts[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            } else if (parts[i] == segments[i]) {
                ++literals;
            } else {
                matches = false;
            }
        }
        // Strictly greater, so on equal literal counts the earlier route in the list wins.
        // "/goals/dreams" scores 2 literals against 1 for "/goals/:goalId".
        if (matches && literals > bestLiterals) {
            best = std::move(candidate);
            bestLiterals = literals;
        }
    }
    return best;
}

void Router::navigate(const QString &location)
{
    // Only the first '?' separates path from query; any later '?' stays part of the query text.
    const qsizetype mark = location.indexOf(QLatin1Char('?'));
    const QString path = normalisePath(mark < 0 ? location : location.left(mark));
    QVariantMap query;
    if (mark >= 0) {
        const QUrlQuery parsed(location.mid(mark + 1));
        // Values are fully decoded; with a repeated key, insert overwrites, so the last value
        // wins.
        for (const auto &[key, value] : parsed.queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
    }
    // No signal when nothing changed, so listeners do no work on a repeated navigation.
    if (path == m_path && query == m_query)
        return;
    // The match is computed before any field is written, and every field is set before the single
    // emit, so listeners never see a path paired with a stale route or params.
    const std::optional<Match> matched = match(path);
    m_path = path;
    m_query = query;
    m_route = matched ? matched->route : QString();
    m_params = matched ? matched->params : QVariantMap();
    Q_EMIT locationChanged();
}

} // namespace quillor::shell
