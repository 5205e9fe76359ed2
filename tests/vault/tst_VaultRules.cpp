// The vault's rules: expiry states and their wording (warranties end, other
// papers expire), the reminder choices with a saved value that is not
// offered, file sizes, the search match and the sort order.

#include "VaultRules.h"
#include "VaultSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::vault;
using records::Record;

namespace {

// Builds an item through the strict schema with a fixed id and fixed timestamps. expiryDate is
// left out entirely when empty, so undated items never carry an empty date.
Record item(const QString &kind, const QString &title, const QString &expiry, int remind)
{
    QVariantMap values { { "id", "00000000-0000-4000-8000-000000000001" }, { "kind", kind }, { "title", title },
        { "remindDays", remind }, { "createdAt", "2026-12-01T10:00:00.000Z" }, { "updatedAt", "2026-12-01T10:00:00.000Z" } };
    if (!expiry.isEmpty())
        values.insert("expiryDate", expiry);
    return VaultSchemas::item().fromVariantStrict(values);
}

// A fixed "today" keeps every day count exact; it matches the date in the vault fixture.
const QString today = QStringLiteral("2026-12-15");

} // namespace

class VaultRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expiry_data();
    void expiry();
    void reminderChoices();
    void sizes_data();
    void sizes();
    void searchAndOrder();
};

void VaultRulesTest::expiry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("remind");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("expiring");
    QTest::addColumn<QString>("text");

    // From 2026-12-15 to 2027-05-14 is 16 + 31 + 28 + 31 + 30 + 14 = 150 days, inside the 180-day
    // reminder, so the state is soon.
    QTest::newRow("ID card in 150 days, default reminder") << "id" << "2027-05-14" << 180 << "soon" << true
                                                           << "Expires in 150 days";
    // Warranties use "Ended"/"Ends", while the other kinds use "Expired"/"Expires".
    QTest::newRow("warranty ended yesterday") << "warranty" << "2026-12-14" << 30 << "overdue" << true
                                              << "Ended yesterday";
    QTest::newRow("warranty ends in 3 days") << "warranty" << "2026-12-18" << 30 << "soon" << true << "Ends in 3 days";
    QTest::newRow("expired long ago") << "insurance" << "2026-11-15" << 30 << "overdue" << true
                                      << "Expired 30 days ago";
    // Expiry today counts as expiring even when no reminder is set.
    QTest::newRow("expires today") << "certificate" << "2026-12-15" << 0 << "today" << true << "Expires today";
    // 2027-01-15 is 31 days away, one past the 30-day window, so it is later and the text falls
    // back to the date.
    QTest::newRow("just outside the window") << "document" << "2027-01-15" << 30 << "later" << false
                                             << "Expires <2027-01-15>";
    // With no reminder, even tomorrow is later and not expiring.
    QTest::newRow("no reminder, tomorrow") << "other" << "2026-12-16" << 0 << "later" << false
                                           << "Expires <2026-12-16>";
    QTest::newRow("no expiry date") << "id" << "" << 180 << "none" << false << "No expiry date";
}

void VaultRulesTest::expiry()
{
    QFETCH(QString, kind);
    QFETCH(QString, expiry);
    QFETCH(int, remind);
    const Record paper = item(kind, QStringLiteral("Paper"), expiry, remind);
    QTEST(VaultRules::expiryStatus(paper, today).name(), "status");
    QTEST(VaultRules::isExpiring(paper, today), "expiring");
    // The formatter wraps the date in angle brackets so the expected text shows exactly where it
    // was used.
    QTEST(VaultRules::expiryText(paper, today, [](const QString &date) { return "<" + date + ">"; }), "text");
}

void VaultRulesTest::reminderChoices()
{
    const auto values = [](const QVariantList &choices) {
        QList<int> result;
        for (const QVariant &choice : choices)
            result.append(choice.toMap().value("value").toInt());
        return result;
    };
    const auto labels = [](const QVariantList &choices) {
        QStringList result;
        for (const QVariant &choice : choices)
            result.append(choice.toMap().value("label").toString());
        return result;
    };
    // The argument is the saved value. 30 is already offered, so the list is the plain set.
    const QVariantList offered = VaultRules::reminderChoices(30);
    QCOMPARE(values(offered), (QList<int> { 0, 7, 14, 30, 60, 90, 180, 270, 365 }));
    // In these lists 60 to 270 read as months, while 7, 14, 30 and 365 read as days.
    QCOMPARE(labels(offered),
        (QStringList { "No reminder", "7 days before", "14 days before", "30 days before", "2 months before",
            "3 months before", "6 months before", "9 months before", "365 days before" }));
    // A saved value that is not offered joins in its place.
    const QVariantList withSaved = VaultRules::reminderChoices(45);
    // 45 is inserted in sorted order, between 30 and 60.
    QCOMPARE(values(withSaved), (QList<int> { 0, 7, 14, 30, 45, 60, 90, 180, 270, 365 }));
    QCOMPARE(labels(withSaved).at(4), QStringLiteral("45 days before"));
    // Called directly, the label for 720 also reads as months: 24.
    QCOMPARE(VaultRules::reminderLabel(720), QStringLiteral("24 months before"));
}

void VaultRulesTest::sizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 B";
    QTest::newRow("just under a kilobyte") << qint64(1023) << "1023 B";
    QTest::newRow("one kilobyte") << qint64(1024) << "1 KB";
    // Kilobytes are rounded to whole numbers: 1536 B is 1.5 KB and shows as 2.
    QTest::newRow("rounded kilobytes") << qint64(1536) << "2 KB";
    // 1572864 is 1.5 × 1048576. Megabytes keep one decimal, which is why the limit shows "5.0".
    QTest::newRow("one and a half megabytes") << qint64(1572864) << "1.5 MB";
    QTest::newRow("the limit") << qint64(VaultSchemas::AttachmentLimit) << "5.0 MB";
}

void VaultRulesTest::sizes()
{
    QFETCH(qint64, bytes);
    QTEST(VaultRules::sizeText(bytes), "text");
}

void VaultRulesTest::searchAndOrder()
{
    QVariantMap values = item("id", "Passport", "2030-01-01", 180).toVariantMap();
    values.insert("number", "NX12 345");
    values.insert("holder", "Sam");
    values.insert("notes", "Kept in the  Blue folder");
    const Record passport = VaultSchemas::item().fromVariantStrict(values);
    // The query is split on runs of spaces and compared without case. Each word must match in some
    // field: "sam" in the holder, "blue" in the notes.
    QVERIFY(VaultRules::matches(passport, VaultRules::searchWords("  sam   BLUE ")));
    QVERIFY(VaultRules::matches(passport, VaultRules::searchWords("nx12")));
    // An empty query matches everything.
    QVERIFY(VaultRules::matches(passport, VaultRules::searchWords("")));
    // "green" appears in no field, so the whole query fails even though "sam" matches.
    QVERIFY(!VaultRules::matches(passport, VaultRules::searchWords("sam green")));

    // Undated items last, then by title.
    const Record undated = item("other", "Alarm code", "", 30);
    const Record later = item("id", "B", "2031-01-01", 30);
    const Record earlierB = item("id", "B", "2027-01-01", 30);
    const Record earlierA = item("id", "A", "2027-01-01", 30);
    QList<Record> list { undated, later, earlierB, earlierA };
    // itemBefore puts the earlier expiry first and breaks a tie by title. Undated items come after
    // all dated ones.
    std::stable_sort(list.begin(), list.end(), VaultRules::itemBefore);
    QCOMPARE(list, (QList<Record> { earlierA, earlierB, later, undated }));
}

QTEST_GUILESS_MAIN(VaultRulesTest)
#include "tst_VaultRules.moc"
