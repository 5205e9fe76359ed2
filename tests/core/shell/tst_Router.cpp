// The router: which route a path matches, with what parameters, and how
// navigating reports changes.

#include "Router.h"

#include <QSignalSpy>
#include <QTest>

using quillor::shell::Router;

// QtTest runs every private slot as a test case, and feeds the rows of each slot named X_data to X
// through QFETCH. Every test builds its own Router, so no location or signal count carries over
// from one test to the next.
class TestRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a path to navigate to, the route pattern expected to match it, and the
    // parameters taken from it. An empty route means no pattern matches, and the parameters are
    // then empty too.
    void matchesPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("params");

        QTest::newRow("root") << "/" << "/" << QVariantMap();
        QTest::newRow("empty is root") << "" << "/" << QVariantMap();
        // "/goals/dreams" also fits "/goals/:goalId", so this row pins that the literal pattern
        // wins over the parameter one.
        QTest::newRow("literal beats parameter") << "/goals/dreams" << "/goals/dreams" << QVariantMap();
        QTest::newRow("goal id") << "/goals/7f3a" << "/goals/:goalId" << QVariantMap{{"goalId", "7f3a"}};
        QTest::newRow("task list") << "/tasks/list/abc" << "/tasks/list/:listId" << QVariantMap{{"listId", "abc"}};
        QTest::newRow("smart view") << "/tasks/overdue" << "/tasks/:view" << QVariantMap{{"view", "overdue"}};
        QTest::newRow("two-level literal") << "/business/invoices" << "/business/invoices" << QVariantMap();
        QTest::newRow("deep parameter") << "/business/invoices/inv-1" << "/business/invoices/:invoiceId"
                                        << QVariantMap{{"invoiceId", "inv-1"}};
        QTest::newRow("checklist run") << "/checklists/run/r1" << "/checklists/run/:runId"
                                       << QVariantMap{{"runId", "r1"}};
        QTest::newRow("journal date") << "/journal/2026-12-15" << "/journal/:date"
                                      << QVariantMap{{"date", "2026-12-15"}};
        QTest::newRow("trailing slash") << "/habits/" << "/habits" << QVariantMap();
        // Empty segments are dropped. "//notes//n1" becomes the two segments notes and n1, which
        // fit "/notes/:noteId" with noteId n1.
        QTest::newRow("doubled slashes") << "//notes//n1" << "/notes/:noteId" << QVariantMap{{"noteId", "n1"}};
        QTest::newRow("no leading slash") << "more" << "/more" << QVariantMap();
        QTest::newRow("percent-decoded parameter") << "/notes/a%20b" << "/notes/:noteId"
                                                   << QVariantMap{{"noteId", "a b"}};
        QTest::newRow("unknown top level") << "/nowhere" << "" << QVariantMap();
        // Segment counts must agree, so three segments never match the two-segment
        // "/goals/:goalId".
        QTest::newRow("too deep") << "/goals/a/b" << "" << QVariantMap();
        QTest::newRow("no parameter where one is needed") << "/checklists/run" << "" << QVariantMap();
        QTest::newRow("case matters") << "/Habits" << "" << QVariantMap();
    }

    void matchesPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, route);
        QFETCH(QVariantMap, params);

        Router router;
        router.navigate(path);
        QCOMPARE(router.route(), route);
        QCOMPARE(router.params(), params);
    }

    void navigateSplitsTheQueryAndSignalsOnlyRealChanges()
    {
        Router router;
        QSignalSpy spy(&router, &Router::locationChanged);

        router.navigate(QStringLiteral("/tasks/all?tag=home&q=paint%20wall"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(router.path(), QStringLiteral("/tasks/all"));
        QCOMPARE(router.query(), (QVariantMap{{"tag", "home"}, {"q", "paint wall"}}));
        QCOMPARE(router.params(), (QVariantMap{{"view", "all"}}));

        // A trailing slash and swapped query pairs leave the same path and an equal key-ordered
        // QVariantMap, so the signal count stays at 1.
        router.navigate(QStringLiteral("/tasks/all/?q=paint%20wall&tag=home"));
        QCOMPARE(spy.count(), 1);

        // Dropping the query is a real change: the count goes to 2 and location() is the bare
        // path.
        router.navigate(QStringLiteral("/tasks/all"));
        QCOMPARE(spy.count(), 2);
        QVERIFY(router.query().isEmpty());
        QCOMPARE(router.location(), QStringLiteral("/tasks/all"));
    }

    // A second Router reading location() must get the same path and the decoded tag, so location()
    // has to keep the query's encoding intact.
    void locationRoundTrips()
    {
        Router router;
        router.navigate(QStringLiteral("/tasks/all?tag=h%C3%BAis"));
        Router other;
        other.navigate(router.location());
        QCOMPARE(other.path(), router.path());
        QCOMPARE(other.query().value("tag").toString(), QStringLiteral("húis"));
    }

    void aModuleRouteTakesOverTheCurrentPath()
    {
        Router router;
        router.navigate(QStringLiteral("/reports/2026"));
        QCOMPARE(router.route(), QString());

        QSignalSpy spy(&router, &Router::locationChanged);
        // Adding a pattern that fits the current, unmatched path re-matches it at once and emits
        // exactly one signal.
        router.addRoute(QStringLiteral("/reports/:year"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(router.route(), QStringLiteral("/reports/:year"));
        QCOMPARE(router.params(), (QVariantMap{{"year", "2026"}}));

        // A trailing slash on the pattern makes it the same route, so nothing is added and nothing
        // is emitted.
        router.addRoute(QStringLiteral("/reports/:year/"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(router.routes().count(QStringLiteral("/reports/:year")), 1);
    }
};

// The GUI-less main is enough because Router needs no window. The moc include is needed because
// the Q_OBJECT test class lives in this .cpp.
QTEST_GUILESS_MAIN(TestRouter)
#include "tst_Router.moc"
