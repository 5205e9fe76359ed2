// The rules behind shared screen pieces: the date picker's month grid and
// "Next week", the tag input's cleaning, adding and offering, and when a
// page's one-key shortcut fires.

#include "MonthCalendar.h"
#include "PageShortcut.h"
#include "TagRules.h"

#include <QTest>

using quillor::ui::MonthCalendar;
using quillor::ui::PageShortcut;
using quillor::ui::TagRules;

class SharedPiecesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // days() spans whole weeks, from the week-start day on or before the 1st to the week's last
    // day on or after the month's end. December 2026 with a Monday start runs from Monday 30
    // November to Sunday 3 January. With a Sunday start it runs from 29 November to Saturday 2
    // January.
    void gridStartsOnTheWeekStartDay_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("labels");

        // December 2026 begins on a Tuesday and ends on a Thursday.
        QTest::newRow("monday start") << "2026-12-15" << 1 << "2026-11-30" << "2027-01-03"
                                      << "Mon Tue Wed Thu Fri Sat Sun";
        // The month is given as any date inside it, for example 2021-02-10 or 2026-08-31.
        QTest::newRow("sunday start") << "2026-12-15" << 0 << "2026-11-29" << "2027-01-02"
                                      << "Sun Mon Tue Wed Thu Fri Sat";
        // February 2021 fills exactly four Monday weeks.
        QTest::newRow("whole weeks") << "2021-02-10" << 1 << "2021-02-01" << "2021-02-28"
                                     << "Mon Tue Wed Thu Fri Sat Sun";
        // August 2026 begins on a Saturday: six Sunday weeks.
        QTest::newRow("six weeks") << "2026-08-31" << 0 << "2026-07-26" << "2026-09-05"
                                   << "Sun Mon Tue Wed Thu Fri Sat";
    }

    void gridStartsOnTheWeekStartDay()
    {
        QFETCH(QString, month);
        QFETCH(int, weekStartsOn);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, labels);
        MonthCalendar calendar;
        calendar.setWeekStartsOn(weekStartsOn);
        // Today and the selection both fall in December 2026, so grids for February 2021 or August
        // 2026 must mark neither.
        calendar.setToday(QStringLiteral("2026-12-15"));
        calendar.setSelected(QStringLiteral("2026-12-24"));
        calendar.setMonth(month);
        const QVariantList days = calendar.days();
        // The grid always holds a whole number of weeks.
        QCOMPARE(days.size() % 7, 0);
        QCOMPARE(days.first().toMap().value("date").toString(), first);
        QCOMPARE(days.last().toMap().value("date").toString(), last);
        QCOMPARE(calendar.weekdayLabels().join(' '), labels);

        int today = 0;
        int selected = 0;
        for (const QVariant &day : days) {
            const QVariantMap map = day.toMap();
            // inMonth is true exactly for days whose yyyy-MM prefix matches the shown month, so
            // the padding days from neighbouring months are false.
            QCOMPARE(map.value("inMonth").toBool(), map.value("date").toString().left(7) == month.left(7));
            today += map.value("isToday").toBool() ? 1 : 0;
            selected += map.value("isSelected").toBool() ? 1 : 0;
        }
        // In December each flag is set on exactly one day; in any other month it is set on none.
        const bool december = month.startsWith(QLatin1String("2026-12"));
        QCOMPARE(today, december ? 1 : 0);
        QCOMPARE(selected, december ? 1 : 0);
    }

    // With no month set, the calendar shows today's month. Stepping forward or back crosses the
    // year boundary, and month() gives the first day of the shown month as ISO text.
    void monthsStepAcrossYears()
    {
        MonthCalendar calendar;
        calendar.setToday(QStringLiteral("2026-12-15"));
        QCOMPARE(calendar.title(), QStringLiteral("December 2026"));
        calendar.showNext();
        QCOMPARE(calendar.title(), QStringLiteral("January 2027"));
        calendar.showPrevious();
        calendar.showPrevious();
        QCOMPARE(calendar.month(), QStringLiteral("2026-11-01"));
    }

    // nextMonday gives the first Monday strictly after today, so on a Monday it is seven days
    // later. Input that is not yyyy-MM-dd gives an empty string.
    void nextWeekIsTheFirstMondayAfterToday_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("monday");
        QTest::newRow("monday") << "2026-12-14" << "2026-12-21";
        QTest::newRow("tuesday") << "2026-12-15" << "2026-12-21";
        QTest::newRow("sunday") << "2026-12-20" << "2026-12-21";
        QTest::newRow("across the year") << "2026-12-29" << "2027-01-04";
        QTest::newRow("not a date") << "15-12-2026" << "";
    }

    void nextWeekIsTheFirstMondayAfterToday()
    {
        QFETCH(QString, today);
        QFETCH(QString, monday);
        QCOMPARE(MonthCalendar::nextMonday(today), monday);
    }

    // add returns a map with the resulting tags and a full flag. Typed text is split on commas.
    // Each piece is trimmed, loses one leading hash and is cut to 30 characters. Blank pieces and
    // tags already present ignoring case are skipped, and the existing spelling is kept.
    void tagsAreCleanedAndAddedOnce_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("full");

        QTest::newRow("hash and blanks") << QStringList() << "  #home " << QStringList{"home"} << false;
        QTest::newRow("only one hash dropped") << QStringList() << "##x" << QStringList{"#x"} << false;
        QTest::newRow("same ignoring case") << QStringList{"Home"} << "HOME" << QStringList{"Home"} << false;
        // "b, c,,A" adds b and c, skips the empty piece, and leaves A out because a is already
        // there.
        QTest::newRow("comma separates") << QStringList{"a"} << "b, c,,A" << QStringList{"a", "b", "c"} << false;
        QTest::newRow("cut to 30") << QStringList() << QString(35, 'x') << QStringList{QString(30, 'x')} << false;
        QTest::newRow("blank") << QStringList{"a"} << " # " << QStringList{"a"} << false;
        QStringList twenty;
        for (int i = 0; i < 20; ++i)
            twenty << QStringLiteral("t%1").arg(i);
        // full is true only when a new tag is refused because 20 are already present. A typed tag
        // already among the 20 ("T3" against "t3") is not counted as full.
        QTest::newRow("full") << twenty << "more" << twenty << true;
        QTest::newRow("full but present") << twenty << "T3" << twenty << false;
    }

    void tagsAreCleanedAndAddedOnce()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(bool, full);
        const QVariantMap result = TagRules::add(tags, typed);
        QCOMPARE(result.value("tags").toStringList(), after);
        QCOMPARE(result.value("full").toBool(), full);
    }

    // offered leaves out known tags already on the item, ignoring case, so "home" hides "Home". It
    // then keeps those containing the cleaned typed text: "#HOME" matches homework, and "or"
    // matches homework and work. The optional last argument caps the result and keeps the first in
    // known order.
    void offeredTagsLeaveOutTheOnesThere()
    {
        const QStringList known{"errands", "Home", "homework", "work"};
        QCOMPARE(TagRules::offered(known, {"home"}, QString()), QStringList({"errands", "homework", "work"}));
        QCOMPARE(TagRules::offered(known, {"home"}, QStringLiteral("#HOME")), QStringList({"homework"}));
        QCOMPARE(TagRules::offered(known, {}, QStringLiteral("or"), 1), QStringList({"homework"}));
    }

    // A shortcut fires only when the typed text equals the key ignoring case, Ctrl and Alt are not
    // held, focus is not in a text field and no popup is open. Caps-lock "N" fires, but Shift
    // blocks "N". "/" still fires with Shift held, and the keypad flag is ignored.
    void pageShortcutFiresOnlyForTheBareKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inField");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("fires");

        QTest::newRow("n") << "n" << "n" << int(Qt::NoModifier) << false << false << true;
        QTest::newRow("caps lock N") << "n" << "N" << int(Qt::NoModifier) << false << false << true;
        QTest::newRow("shift N") << "n" << "N" << int(Qt::ShiftModifier) << false << false << false;
        QTest::newRow("ctrl N") << "n" << "n" << int(Qt::ControlModifier) << false << false << false;
        QTest::newRow("alt N") << "n" << "n" << int(Qt::AltModifier) << false << false << false;
        QTest::newRow("typing in a field") << "n" << "n" << int(Qt::NoModifier) << true << false << false;
        QTest::newRow("dialog open") << "n" << "n" << int(Qt::NoModifier) << false << true << false;
        QTest::newRow("other key") << "n" << "m" << int(Qt::NoModifier) << false << false << false;
        QTest::newRow("slash with shift") << "/" << "/" << int(Qt::ShiftModifier) << false << false << true;
        QTest::newRow("keypad slash") << "/" << "/" << int(Qt::KeypadModifier) << false << false << true;
    }

    // Modifiers are kept as int in the data table and turned back into Qt::KeyboardModifiers here.
    void pageShortcutFiresOnlyForTheBareKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(bool, inField);
        QFETCH(bool, popup);
        QFETCH(bool, fires);
        QCOMPARE(PageShortcut::matches(key, typed, Qt::KeyboardModifiers(modifiers), inField, popup), fires);
    }
};

QTEST_GUILESS_MAIN(SharedPiecesTest)
#include "tst_SharedPieces.moc"
