// The cookbook's text rules: lines into ingredients, sections, singular
// names, amount texts in Dutch and British number formats, durations, the
// editor's line that reads back to the same amount, and imports of pasted
// recipes with and without headings.

#include "RecipeRules.h"

#include <QTest>

using namespace quillor::recipes;

class RecipeRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each case turns one line into amount, unit, name, note and section. An invalid QVariant in
    // the data means no amount is expected.
    void lines_data();
    void lines();
    void amountsAtStart_data();
    void amountsAtStart();
    void sections_data();
    void sections();
    void singularNames();
    void amountTexts_data();
    void amountTexts();
    void durations();
    void editorLinesReadBack_data();
    void editorLinesReadBack();
    void tagsAndSteps();
    void copyTitleKeepsSurrogatePairs();
    void importWithoutHeadings();
    void importWithHeadings();
    void importDutch();
    void importHeadingFirstAndStepLines();
};

void RecipeRulesTest::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("section");
    const QVariant none;
    // The plural unit becomes the singular "clove", and the text after the comma becomes the note.
    QTest::newRow("cloves") << "2 cloves garlic, crushed" << true << QVariant(2.0) << "clove" << "garlic" << "crushed" << "Produce";
    QTest::newRow("salt") << "salt" << true << none << "" << "salt" << "" << "Spices & sauces";
    // Without a leading number no unit is taken, so "pinch" stays inside the name.
    QTest::newRow("no unit without amount") << "a pinch of salt" << true << none << "" << "a pinch of salt" << "" << "Spices & sauces";
    QTest::newRow("mixed fraction") << "1 1/2 cups milk" << true << QVariant(1.5) << "cup" << "milk" << "" << "Dairy & eggs";
    QTest::newRow("fraction char") << "½ tsp cumin" << true << QVariant(0.5) << "tsp" << "cumin" << "" << "Spices & sauces";
    // A range keeps its lower bound, 2, whether written with a dash or with "to".
    QTest::newRow("range") << "2-3 eggs" << true << QVariant(2.0) << "" << "eggs" << "" << "Dairy & eggs";
    QTest::newRow("range to") << "2 to 3 eggs" << true << QVariant(2.0) << "" << "eggs" << "" << "Dairy & eggs";
    QTest::newRow("glued unit") << "200g flour" << true << QVariant(200.0) << "g" << "flour" << "" << "Pantry";
    // A unit needs a name after it. Here nothing follows "kg", so it becomes the name, with no
    // unit and the section Other.
    QTest::newRow("unit needs a name") << "2 kg" << true << QVariant(2.0) << "" << "kg" << "" << "Other";
    // Piece words such as "x" and "stuks" give no unit and are left out of the name.
    QTest::newRow("x pieces") << "3 x eggs" << true << QVariant(3.0) << "" << "eggs" << "" << "Dairy & eggs";
    QTest::newRow("stuks") << "3 stuks eggs" << true << QVariant(3.0) << "" << "eggs" << "" << "Dairy & eggs";
    QTest::newRow("list number") << "1. 200 g flour" << true << QVariant(200.0) << "g" << "flour" << "" << "Pantry";
    QTest::newRow("unit with point") << "1 tbsp. olive oil" << true << QVariant(1.0) << "tbsp" << "olive oil" << "" << "Pantry";
    QTest::newRow("of") << "2 cloves of garlic" << true << QVariant(2.0) << "clove" << "garlic" << "" << "Produce";
    // The comma note and the bracket note are joined with a comma.
    QTest::newRow("note in brackets and comma") << "1 onion, chopped (red)" << true << QVariant(1.0) << "" << "onion" << "chopped, red" << "Produce";
    QTest::newRow("bracket note") << "milk (oat)" << true << none << "" << "milk" << "oat" << "Dairy & eggs";
    // The Dutch unit word maps to the same "clove" unit as the English one.
    QTest::newRow("dutch") << "2 teentjes knoflook" << true << QVariant(2.0) << "clove" << "knoflook" << "" << "Produce";
    QTest::newRow("decimal comma") << "1,5 kg aardappelen" << true << QVariant(1.5) << "kg" << "aardappelen" << "" << "Other";
    QTest::newRow("bullet and spaces") << "•   400  g   pasta " << true << QVariant(400.0) << "g" << "pasta" << "" << "Pantry";
    QTest::newRow("unknown word stays in the name") << "3 large eggs" << true << QVariant(3.0) << "" << "large eggs" << "" << "Dairy & eggs";
    // A zero denominator is not read as a fraction: only the 1 is the amount, and the rest of the
    // line, "cup" included, becomes the name.
    QTest::newRow("zero denominator") << "1/0 cup rice" << true << QVariant(1.0) << "" << "/0 cup rice" << "" << "Pantry";
    QTest::newRow("blank") << "   " << false << none << "" << "" << "" << "";
    QTest::newRow("only a bullet") << "- " << false << none << "" << "" << "" << "";
    // A comma straight after the amount does not start a note, so ",chopped" is the whole name.
    QTest::newRow("only a comma name") << "2 ,chopped" << true << QVariant(2.0) << "" << ",chopped" << "" << "Other";
}

void RecipeRulesTest::lines()
{
    QFETCH(QString, line);
    QFETCH(bool, parses);
    QFETCH(QVariant, amount);
    QFETCH(QString, unit);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, section);
    const auto parsed = RecipeRules::parseLine(line);
    QCOMPARE(parsed.has_value(), parses);
    if (!parsed)
        return;
    QCOMPARE(parsed->amount.has_value(), amount.isValid());
    if (amount.isValid())
        QCOMPARE(*parsed->amount, amount.toDouble());
    QCOMPARE(parsed->unit, unit);
    QCOMPARE(parsed->name, name);
    QCOMPARE(parsed->note, note);
    QCOMPARE(parsed->section, section);
}

void RecipeRulesTest::amountsAtStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("rest");
    // Each case reads the amount at the start of the text and what follows it. A leading fraction
    // character may be written against the whole number or after a space.
    QTest::newRow("3/4") << "3/4 cup" << QVariant(0.75) << "cup";
    QTest::newRow("1½") << "1½ cups" << QVariant(1.5) << "cups";
    QTest::newRow("1 ½") << "1 ½ cups" << QVariant(1.5) << "cups";
    QTest::newRow("⅓") << "⅓" << QVariant(1.0 / 3.0) << "";
    QTest::newRow("comma") << "1,5 l" << QVariant(1.5) << "l";
    // An en dash range gives its lower bound, and the upper bound is dropped from the rest.
    QTest::newRow("dash range") << "2 – 3 apples" << QVariant(2.0) << "apples";
    QTest::newRow("not a range") << "2 tomatoes" << QVariant(2.0) << "tomatoes";
    // Without a leading number the text comes back unchanged as the rest.
    QTest::newRow("none") << "some flour" << QVariant() << "some flour";
}

void RecipeRulesTest::amountsAtStart()
{
    QFETCH(QString, text);
    QFETCH(QVariant, amount);
    QFETCH(QString, rest);
    const AmountAtStart read = RecipeRules::amountAtStart(text);
    QCOMPARE(read.amount.has_value(), amount.isValid());
    if (amount.isValid())
        QCOMPARE(*read.amount, amount.toDouble());
    QCOMPARE(read.rest, rest);
}

void RecipeRulesTest::sections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("section");
    // A longer keyword wins over a shorter one inside it: "red pepper" is Produce while "black
    // pepper" falls back to the pepper rule.
    QTest::newRow("longest wins") << "red pepper" << "Produce";
    QTest::newRow("pepper alone") << "black pepper" << "Spices & sauces";
    QTest::newRow("chicken stock") << "chicken stock" << "Meat & fish";
    QTest::newRow("plural s") << "eggs" << "Dairy & eggs";
    QTest::newRow("plural es") << "tomatoes" << "Produce";
    // The bracket word counts toward the section, so tinned tomatoes go to Pantry, not Produce.
    QTest::newRow("tinned tomatoes keyword") << "tomatoes (tin)" << "Pantry";
    // Keywords match whole words only, so "salt" inside "saltimbocca" is not found.
    QTest::newRow("whole words only") << "saltimbocca" << "Other";
    QTest::newRow("dutch ei") << "ei" << "Dairy & eggs";
    QTest::newRow("no match") << "tofu" << "Other";
    QTest::newRow("accented") << "crème fraîche" << "Dairy & eggs";
}

void RecipeRulesTest::sections()
{
    QFETCH(QString, name);
    QFETCH(QString, section);
    QCOMPARE(RecipeRules::classify(name), section);
}

void RecipeRulesTest::singularNames()
{
    // The cases show lowercasing and collapsed spaces, "ies" turning into "y" and "oes" into "o",
    // and "glass" and "gas" kept as they are.
    const QList<std::pair<QString, QString>> cases {
        { "Eggs", "egg" }, { "berries", "berry" }, { "tomatoes", "tomato" }, { "glass", "glass" },
        { "gas", "gas" }, { "  Red   onions ", "red onion" }, { "peas", "pea" },
    };
    for (const auto &[name, singular] : cases)
        QCOMPARE(RecipeRules::singular(name), singular);
}

void RecipeRulesTest::amountTexts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("dutch");
    QTest::addColumn<QString>("british");
    // Dutch groups with a point and writes decimals with a comma, British the other way round.
    // Grams round to whole numbers (12.5 gives 13), while 2.5 g keeps its decimal.
    QTest::newRow("grams grouped") << 1250.0 << "g" << "1.250" << "1,250";
    QTest::newRow("grams rounded") << 12.5 << "g" << "13" << "13";
    QTest::newRow("few grams") << 2.5 << "g" << "2,5" << "2.5";
    // 0.03 of a piece is shown as ¼ and not as zero, while zero itself stays 0.
    QTest::newRow("tiny piece") << 0.03 << "" << "¼" << "¼";
    QTest::newRow("zero") << 0.0 << "" << "0" << "0";
    // 2.33 is near enough to show as 2⅓, and 2.96 cups as 3. 1.1 is near no fraction, so it stays
    // a decimal.
    QTest::newRow("third") << 2.33 << "" << "2⅓" << "2⅓";
    QTest::newRow("half") << 0.5 << "tsp" << "½" << "½";
    QTest::newRow("almost whole") << 2.96 << "cup" << "3" << "3";
    QTest::newRow("between fractions") << 1.1 << "" << "1,1" << "1.1";
    // Kilograms and litres keep at most two decimals, so 0.001234 l shows as 0.
    QTest::newRow("kg three digits") << 1.234 << "kg" << "1,23" << "1.23";
    QTest::newRow("two decimals at most") << 0.001234 << "l" << "0" << "0";
    QTest::newRow("litres") << 1.25 << "l" << "1,25" << "1.25";
}

void RecipeRulesTest::amountTexts()
{
    QFETCH(double, amount);
    QFETCH(QString, unit);
    QFETCH(QString, dutch);
    QFETCH(QString, british);
    QCOMPARE(RecipeRules::amountText(amount, unit, RecipeRules::localeOf("nl-NL")), dutch);
    QCOMPARE(RecipeRules::amountText(amount, unit, RecipeRules::localeOf("en-GB")), british);
}

void RecipeRulesTest::durations()
{
    // Minutes are written as hours and minutes; a whole hour drops the minutes part.
    QCOMPARE(RecipeRules::durationText(45), QStringLiteral("45 min"));
    QCOMPARE(RecipeRules::durationText(60), QStringLiteral("1 h"));
    QCOMPARE(RecipeRules::durationText(90), QStringLiteral("1 h 30 min"));
    // durationIn finds a duration in English or Dutch text: 1 hour 15 minutes is 75, 1,5 uur is 90
    // and 2h is 120. "250 ml" holds no time unit and gives nothing.
    QCOMPARE(RecipeRules::durationIn("Prep time: 1 hour 15 minutes"), std::optional<int>(75));
    QCOMPARE(RecipeRules::durationIn("Kooktijd: 1,5 uur"), std::optional<int>(90));
    QCOMPARE(RecipeRules::durationIn("Cook: 20 mins"), std::optional<int>(20));
    QCOMPARE(RecipeRules::durationIn("Bake 2h"), std::optional<int>(120));
    QCOMPARE(RecipeRules::durationIn("in the oven"), std::nullopt);
    QCOMPARE(RecipeRules::durationIn("250 ml"), std::nullopt);
    // quantityText joins the amount text to the unit made plural, as in cloves and pinches, and
    // gives an empty string when there is no amount.
    QCOMPARE(RecipeRules::quantityText(2.0, "clove", RecipeRules::localeOf("en-GB")), QStringLiteral("2 cloves"));
    QCOMPARE(RecipeRules::quantityText(1.5, "cup", RecipeRules::localeOf("en-GB")), QStringLiteral("1½ cups"));
    QCOMPARE(RecipeRules::quantityText(3.0, "pinch", RecipeRules::localeOf("en-GB")), QStringLiteral("3 pinches"));
    QCOMPARE(RecipeRules::quantityText(std::nullopt, "", RecipeRules::localeOf("en-GB")), QString());
    // Scaling from 4 to 6 servings turns 200 into 300. A recipe with 0 servings leaves the amount
    // as it is, and a missing amount stays missing.
    QCOMPARE(RecipeRules::scale(200.0, 4, 6), std::optional<double>(300.0));
    QCOMPARE(RecipeRules::scale(std::nullopt, 4, 6), std::nullopt);
    QCOMPARE(RecipeRules::scale(3.0, 0, 6), std::optional<double>(3.0));
}

void RecipeRulesTest::editorLinesReadBack_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("dutchLine");
    // editorLine writes the amount so that parseLine reads back the same value, unlike amountText.
    // So 0.03 is written in full and not as ¼, 1250 has no group separator, and 0.1 + 0.2 keeps
    // every digit.
    QTest::newRow("tiny piece") << 0.03 << "" << "0,03 eggs";
    QTest::newRow("half gram") << 12.5 << "g" << "12,5 g eggs";
    QTest::newRow("kilos") << 1.234 << "kg" << "1,234 kg eggs";
    QTest::newRow("third") << 1.0 / 3.0 << "cup" << "⅓ cup eggs";
    QTest::newRow("almost three") << 2.96 << "" << "2,96 eggs";
    QTest::newRow("no grouping") << 1250.0 << "g" << "1250 g eggs";
    QTest::newRow("one and a half") << 1.5 << "tbsp" << "1½ tbsp eggs";
    QTest::newRow("long decimal") << 0.1 + 0.2 << "l" << "0,30000000000000004 l eggs";
}

void RecipeRulesTest::editorLinesReadBack()
{
    QFETCH(double, amount);
    QFETCH(QString, unit);
    QFETCH(QString, dutchLine);
    // Both locales must read back; the exact text is checked for Dutch only.
    for (const char *tag : { "nl-NL", "en-GB" }) {
        const QString line = RecipeRules::editorLine(amount, unit, "eggs", {}, RecipeRules::localeOf(tag));
        if (QLatin1String(tag) == QLatin1String("nl-NL"))
            QCOMPARE(line, dutchLine);
        const auto parsed = RecipeRules::parseLine(line);
        QVERIFY(parsed);
        QCOMPARE(*parsed->amount, amount); // exactly, not within a tolerance
        QCOMPARE(parsed->unit, unit);
        QCOMPARE(parsed->name, QStringLiteral("eggs"));
    }
    // A note written by the editor line comes back as the note after parsing.
    const auto withNote
        = RecipeRules::parseLine(RecipeRules::editorLine(2.0, "clove", "garlic", "crushed", QLocale::c()));
    QCOMPARE(withNote->note, QStringLiteral("crushed"));
}

void RecipeRulesTest::tagsAndSteps()
{
    // "#" and blanks are stripped, a lone "#" is dropped, and "#Dinner" and "DINNER" merge into
    // one tag, kept as "DINNER".
    QCOMPARE(RecipeRules::normaliseTags({ " #Dinner", "quick", "", "#", "DINNER", "Veggie" }),
             QStringList({ "DINNER", "quick", "Veggie" }));
    QCOMPARE(RecipeRules::normaliseSteps({ " Boil ", "", "  ", "Serve" }), QStringList({ "Boil", "Serve" }));
}

void RecipeRulesTest::copyTitleKeepsSurrogatePairs()
{
    const QString emoji = QString::fromUtf8("🍝");
    QCOMPARE(RecipeRules::copyTitle("Curry"), QStringLiteral("Curry (copy)"));
    // A title already 160 characters long comes back without the copy suffix.
    QCOMPARE(RecipeRules::copyTitle(QString(160, QLatin1Char('a'))), QString(160, QLatin1Char('a')));
    // Cutting between the halves of a pair would leave half a character.
    const QString split = RecipeRules::cut(QString(159, QLatin1Char('a')) + emoji, 160);
    QCOMPARE(split.size(), 159);
}

void RecipeRulesTest::importWithoutHeadings()
{
    // Without headings, the first line is the title and the second the description. "Serves" gives
    // servings and the labelled prep and cook times give minutes; the total time line is not taken
    // as cook time. Numbered lines become steps without their numbers, and CRLF line ends are read
    // too.
    const ImportedRecipe recipe = RecipeRules::importText(
        "Quick tomato pasta\r\n"
        "A weeknight favourite.\n"
        "Serves 4\n"
        "Prep time: 10 min\n"
        "Cook time: 1 hour 5 minutes\n"
        "Total time: 1 h 15 min\n"
        "\n"
        "400 g spaghetti\n"
        "2 cloves garlic, crushed\n"
        "1 tin chopped tomatoes\n"
        "salt\n"
        "1. Boil the spaghetti in plenty of salted water.\n"
        "2. Fry the garlic in a little oil until golden.\n"
        "3. Add the tomatoes and simmer for ten minutes.\n");
    QCOMPARE(recipe.title, QStringLiteral("Quick tomato pasta"));
    QCOMPARE(recipe.description, QStringLiteral("A weeknight favourite."));
    QCOMPARE(recipe.servings, 4);
    QCOMPARE(recipe.prepMinutes, std::optional<int>(10));
    QCOMPARE(recipe.cookMinutes, std::optional<int>(65));
    QCOMPARE(recipe.ingredients.size(), 4);
    QCOMPARE(recipe.ingredients[1].unit, QStringLiteral("clove"));
    QCOMPARE(recipe.ingredients[3].name, QStringLiteral("salt"));
    QCOMPARE(recipe.steps, QStringList({ "Boil the spaghetti in plenty of salted water.",
                                         "Fry the garlic in a little oil until golden.",
                                         "Add the tomatoes and simmer for ten minutes." }));
}

void RecipeRulesTest::importWithHeadings()
{
    // "##" and "###" markers are stripped from headings. "Makes:" gives servings, "- " bullets
    // become ingredients, and "Method" starts the steps. The "Cook:" line sets the time and is not
    // a step, and lines under "Notes" are not steps either.
    const ImportedRecipe recipe = RecipeRules::importText(
        "## Banana bread\n"
        "Moist and easy.\n"
        "Makes: 8\n"
        "### Ingredients:\n"
        "- 3 ripe bananas\n"
        "- 250 g flour\n"
        "Method\n"
        "Mash the bananas.\n"
        "Bake for 50 minutes at 180 degrees.\n"
        "Cook: 50 min\n"
        "Notes\n"
        "Keeps for three days.\n");
    QCOMPARE(recipe.title, QStringLiteral("Banana bread"));
    QCOMPARE(recipe.description, QStringLiteral("Moist and easy."));
    QCOMPARE(recipe.servings, 8);
    QCOMPARE(recipe.ingredients.size(), 2);
    QCOMPARE(recipe.ingredients[0].name, QStringLiteral("ripe bananas"));
    // A step that starts with "Bake" stays a step; a labelled time still counts.
    QCOMPARE(recipe.steps, QStringList({ "Mash the bananas.", "Bake for 50 minutes at 180 degrees." }));
    QCOMPARE(recipe.cookMinutes, std::optional<int>(50));
}

void RecipeRulesTest::importDutch()
{
    // "Voor 4 personen" gives servings, and "Bereidingstijd" fills cookMinutes, not prepMinutes.
    // "snuf zout" is classified as a spice.
    const ImportedRecipe recipe = RecipeRules::importText(
        "Stamppot boerenkool\n"
        "Voor 4 personen\n"
        "Bereidingstijd: 45 minuten\n"
        "Ingrediënten\n"
        "1,5 kg kruimige aardappelen\n"
        "500 g boerenkool\n"
        "1 rookworst\n"
        "snuf zout\n"
        "Bereiding\n"
        "Schil de aardappelen en kook ze gaar.\n"
        "Stamp alles door elkaar.\n");
    QCOMPARE(recipe.title, QStringLiteral("Stamppot boerenkool"));
    QCOMPARE(recipe.servings, 4);
    QCOMPARE(recipe.cookMinutes, std::optional<int>(45));
    QCOMPARE(recipe.ingredients.size(), 4);
    QCOMPARE(recipe.ingredients[0].amount, std::optional<double>(1.5));
    QCOMPARE(recipe.ingredients[0].unit, QStringLiteral("kg"));
    QCOMPARE(recipe.ingredients[3].section, QStringLiteral("Spices & sauces"));
    QCOMPARE(recipe.steps.size(), 2);
}

void RecipeRulesTest::importHeadingFirstAndStepLines()
{
    // When the first line is a heading, the title falls back to "Imported recipe". "Step 1:" and
    // "- " prefixes are stripped from steps, and with no servings line the count defaults to 2.
    const ImportedRecipe recipe = RecipeRules::importText("Ingredients\n2 eggs\nSteps\nStep 1: Whisk.\n- Fry.\n");
    QCOMPARE(recipe.title, QStringLiteral("Imported recipe"));
    QCOMPARE(recipe.ingredients.size(), 1);
    QCOMPARE(recipe.steps, QStringList({ "Whisk.", "Fry." }));
    QCOMPARE(recipe.servings, 2);
    // Text holding only blank lines still gives the fallback title and no ingredients.
    const ImportedRecipe empty = RecipeRules::importText("\n \n");
    QCOMPARE(empty.title, QStringLiteral("Imported recipe"));
    QVERIFY(empty.ingredients.isEmpty());
}

QTEST_GUILESS_MAIN(RecipeRulesTest)
#include "tst_RecipeRules.moc"
