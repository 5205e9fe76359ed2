/*
 * Reads recipe text and formats recipe quantities, with no state beyond two constant tables built
 * on first use. importText splits text into lines and walks them with a small state machine.
 * Ingredient lines go to parseLine, which uses amountAtStart for the leading number, unitOf for
 * the unit word and classify for a shop section. headingOf, servingsIn, the time labels and
 * durationIn pick out headings, servings and prep and cook minutes. The formatting functions turn
 * amounts back into text, rounded for display or exact for editing. unitTable maps unit words to
 * units, and keywords maps words to indexes in shopSections.
 */
#include "RecipeRules.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace quillor::recipes {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

// Letters of the unit words: A-Z, a-z and À-ÿ.
bool isWordLetter(QChar c)
{
    // Only ASCII letters and the Latin-1 range from U+00C0 count, so a unit word stops at the
    // first digit, space or dot.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u <= 0xFF);
}

// Letters that end a keyword match: a-z and à-ÿ (the text is in lower case).
bool isKeywordLetter(QChar c)
{
    // Upper-case letters are left out because callers pass lower-cased text.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFF);
}

bool isLetter(QChar c)
{
    return c.isLetter();
}

int skipSpaces(const QString &text, int i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

int skipDigits(const QString &text, int i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

double digitsValue(const QString &text, int from, int to)
{
    return QStringView(text).mid(from, to - from).toString().toDouble();
}

struct UnicodeFraction {
    char16_t c;
    double value;
};

// Each value is computed the same way it is compared in exactAmountText, so an exact-equality
// match there can succeed.
const UnicodeFraction kFractions[] = {
    { u'½', 0.5 }, { u'⅓', 1.0 / 3.0 }, { u'⅔', 2.0 / 3.0 }, { u'¼', 0.25 },
    { u'¾', 0.75 }, { u'⅛', 0.125 }, { u'⅕', 0.2 },
};

std::optional<double> fractionValue(QChar c)
{
    for (const UnicodeFraction &f : kFractions) {
        if (c.unicode() == f.c)
            return f.value;
    }
    return std::nullopt;
}

// A number at i: digits with an optional decimal part; returns its end or -1.
int numberEnd(const QString &text, int i)
{
    const int end = skipDigits(text, i);
    if (end == i)
        return -1;
    // "," counts as a decimal mark as well as ".", but only when a digit follows. Example: "2,5
    // kg" ends after "2,5", while "2, eggs" ends after "2".
    if (end + 1 < text.size() && (text[end] == QLatin1Char('.') || text[end] == QLatin1Char(','))
        && isDigit(text[end + 1]))
        return skipDigits(text, end + 1);
    return end;
}

// "a/b" at i with b not zero: its end and value.
std::optional<std::pair<int, double>> fractionAt(const QString &text, int i)
{
    // Example: "3/4 cup" at 0 gives end 3 and value 0.75; "3/" and "3/0" give nothing.
    const int numEnd = skipDigits(text, i);
    if (numEnd == i || numEnd >= text.size() || text[numEnd] != QLatin1Char('/'))
        return std::nullopt;
    const int denEnd = skipDigits(text, numEnd + 1);
    if (denEnd == numEnd + 1)
        return std::nullopt;
    const double denominator = digitsValue(text, numEnd + 1, denEnd);
    if (denominator == 0)
        return std::nullopt;
    return std::make_pair(denEnd, digitsValue(text, i, numEnd) / denominator);
}

// Removes a range tail ("-3", " – 3", " to 3") at the start of the rest.
int skipRangeTail(const QString &text, int i)
{
    // Spaces before and after the dash or "to" are allowed. If no number follows, the original
    // index is returned and nothing is removed. Example: "2 - 3 eggs" after the "2" returns the
    // end of "3".
    int j = skipSpaces(text, i);
    if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QChar(0x2013)))
        ++j;
    else if (j + 1 < text.size() && text[j] == QLatin1Char('t') && text[j + 1] == QLatin1Char('o'))
        j += 2;
    else
        return i;
    j = skipSpaces(text, j);
    const int end = numberEnd(text, j);
    return end < 0 ? i : end;
}

// One canonical unit: its family, its factor in the family's base unit (g or ml) and every word
// that maps to it.
struct UnitEntry {
    const char *unit;
    const char *family;
    double factor;
    std::initializer_list<const char *> words;
};

const QHash<QString, UnitInfo> &unitTable()
{
    // Every word becomes a separate key carrying the same UnitInfo. known is always true here,
    // which tells table hits apart from unitOf's fallback.
    static const QHash<QString, UnitInfo> table = [] {
        const UnitEntry entries[] = {
            { "g", "mass", 1, { "g", "gr", "gram", "grams" } },
            { "kg", "mass", 1000, { "kg", "kilo", "kilogram" } },
            { "ml", "volume", 1, { "ml" } },
            { "cl", "volume", 10, { "cl" } },
            { "dl", "volume", 100, { "dl" } },
            { "l", "volume", 1000, { "l", "liter", "litre" } },
            { "tsp", "volume", 5, { "tsp", "teaspoon", "teaspoons", "tl" } },
            { "tbsp", "volume", 15, { "tbsp", "tablespoon", "tablespoons", "el" } },
            { "cup", "volume", 240, { "cup", "cups" } },
            { "clove", "", 1, { "clove", "cloves", "teen", "teentjes" } },
            { "tin", "", 1, { "tin", "tins", "can", "cans", "blik" } },
            { "pinch", "", 1, { "pinch", "snuf" } },
            { "bunch", "", 1, { "bunch", "bunches", "bos" } },
            { "slice", "", 1, { "slice", "slices", "plak", "plakken" } },
            { "pack", "", 1, { "pack", "packs", "pak" } },
            { "jar", "", 1, { "jar", "jars", "pot", "potje" } },
            { "bag", "", 1, { "zak", "bag", "bags" } },
            { "", "", 1, { "pcs", "pc", "piece", "pieces", "stuk", "stuks", "x" } },
        };
        QHash<QString, UnitInfo> result;
        for (const UnitEntry &entry : entries) {
            for (const char *word : entry.words)
                result.insert(s(word), UnitInfo { s(entry.unit), s(entry.family), entry.factor, true });
        }
        return result;
    }();
    return table;
}

struct SectionKeywords {
    const char *section;
    std::initializer_list<const char *> words;
};

struct Keyword {
    QString text;
    int section;
};

const QList<Keyword> &keywords()
{
    // Each keyword stores its section index, not its name. A section name missing from
    // shopSections would map to the last index.
    static const QList<Keyword> list = [] {
        const SectionKeywords table[] = {
            { "Spices & sauces",
              { "salt", "pepper", "cumin", "paprika", "chilli", "chili", "cinnamon", "oregano", "basil", "thyme",
                "rosemary", "curry", "soy sauce", "ketchup", "mustard", "mayonnaise", "vinegar", "sauce", "stock",
                "bouillon", "spice", "nutmeg", "turmeric", "kruiden", "zout", "peper" } },
            { "Dairy & eggs",
              { "milk", "butter", "cheese", "yoghurt", "yogurt", "cream", "egg", "feta", "mozzarella", "parmesan",
                "ricotta", "crème", "creme", "kwark", "melk", "boter", "kaas", "ei", "eieren" } },
            { "Meat & fish",
              { "chicken", "beef", "pork", "lamb", "mince", "bacon", "sausage", "ham", "salmon", "tuna", "fish",
                "shrimp", "prawn", "cod", "turkey", "kip", "gehakt", "vis", "zalm", "spek" } },
            { "Bakery", { "bread", "baguette", "roll", "bun", "wrap", "tortilla", "pita", "croissant", "brood" } },
            { "Frozen", { "frozen", "ice cream", "peas (frozen)", "diepvries" } },
            { "Drinks", { "water", "juice", "wine", "beer", "coffee", "tea", "soda", "cola", "sap", "koffie", "thee" } },
            { "Household",
              { "toilet", "paper towel", "detergent", "soap", "dish", "bin bag", "foil", "baking paper", "sponge" } },
            { "Produce",
              { "onion", "garlic", "tomato", "potato", "carrot", "pepper (bell)", "bell pepper", "red pepper",
                "green pepper", "lettuce", "spinach", "cucumber", "courgette", "zucchini", "broccoli", "cauliflower",
                "mushroom", "leek", "celery", "apple", "banana", "lemon", "lime", "orange", "avocado", "ginger",
                "parsley", "coriander", "cilantro", "mint", "berries", "berry", "grape", "pear", "herbs",
                "spring onion", "shallot", "aubergine", "eggplant", "cabbage", "kale", "sweet potato", "ui",
                "knoflook", "tomaat", "aardappel", "wortel", "paprika (groente)", "sla", "spinazie", "komkommer" } },
            { "Pantry",
              { "flour", "sugar", "rice", "pasta", "spaghetti", "noodle", "oats", "oil", "olive oil", "honey",
                "beans", "lentils", "chickpeas", "tomatoes (tin)", "tinned", "canned", "baking powder", "yeast",
                "cocoa", "chocolate", "nuts", "almond", "peanut", "couscous", "quinoa", "cereal", "jam", "bloem",
                "suiker", "rijst", "olie" } },
        };
        QList<Keyword> result;
        for (const SectionKeywords &entry : table) {
            const int index = RecipeRules::sectionIndex(s(entry.section));
            for (const char *word : entry.words)
                result.append(Keyword { s(word), index });
        }
        return result;
    }();
    return list;
}

// Does `keyword` stand as a whole word (optionally + "s" / "es") somewhere in
// the padded lower-case name?
bool standsIn(const QString &padded, const QString &keyword)
{
    // The search resumes one character past each hit, so a failed boundary check at one place does
    // not hide a later occurrence.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = padded.indexOf(keyword, from);
        if (at < 0)
            return false;
        from = at + 1;
        // The padding space in classify means a keyword at the start of the name still has a
        // non-letter before it.
        if (at > 0 && isKeywordLetter(padded[at - 1]))
            continue;
        const qsizetype end = at + keyword.size();
        auto wordEndsAt = [&](qsizetype pos) { return pos >= padded.size() || !isKeywordLetter(padded[pos]); };
        // A keyword stands as a word, or with a plural "s" or "es". Example: "tomato" matches in "
        // tomatoes " through the "es" branch.
        if (wordEndsAt(end))
            return true;
        if (padded[end] == QLatin1Char('s') && wordEndsAt(end + 1))
            return true;
        if (end + 1 < padded.size() && padded[end] == QLatin1Char('e') && padded[end + 1] == QLatin1Char('s')
            && wordEndsAt(end + 2))
            return true;
    }
}

QString collapseSpaces(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (QChar c : text) {
        if (isSpace(c)) {
            // A space becomes pending only after some text, and it is written only before the next
            // character. Leading and trailing spaces vanish and inner runs become one space.
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result.append(QLatin1Char(' '));
        pendingSpace = false;
        result.append(c);
    }
    return result;
}

bool isBullet(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'*':
    case u'•':
    case u'·':
    case u'▢':
    case u'□':
    case u'☐':
        return true;
    default:
        return false;
    }
}

// A lower-case word at i that equals one of `words` and is not followed by a
// letter: the index after it, else -1.
int wordAt(const QString &lower, int i, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        const QString w = s(word);
        // Words are tried in list order and the first that fits wins, so a longer word must come
        // before its own prefix when both could match.
        if (QStringView(lower).mid(i).startsWith(w)) {
            const int end = i + int(w.size());
            if (end >= lower.size() || !isLetter(lower[end]))
                return end;
        }
    }
    return -1;
}

// Number with "." or ")" at the start: the index after the mark, else -1.
int listNumberEnd(const QString &text)
{
    const int end = skipDigits(text, 0);
    // Example: "2. Boil" gives 2 and "3) Stir" gives 2, but "12 eggs" gives -1 because no mark
    // follows the digits.
    if (end == 0 || end >= text.size() || (text[end] != QLatin1Char('.') && text[end] != QLatin1Char(')')))
        return -1;
    return end + 1;
}

// "step" + number at the start (any case): the index after the number, else -1.
int stepNumberEnd(const QString &lower)
{
    if (!lower.startsWith(QLatin1String("step")))
        return -1;
    // Spaces between "step" and the number are optional. Example: "step 3: mix" returns 6, the
    // index after "3".
    const int numberStart = skipSpaces(lower, 4);
    const int end = skipDigits(lower, numberStart);
    return end == numberStart ? -1 : end;
}

int wordCount(const QString &text)
{
    int count = 0;
    bool inWord = false;
    for (QChar c : text) {
        // Only ' ' separates words, which is enough because importText's lines come trimmed and
        // other whitespace is not expected inside them.
        if (c == QLatin1Char(' ')) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

enum class Heading { None, Ingredients, Steps, Other };

Heading headingOf(const QString &line)
{
    int i = 0;
    while (i < line.size() && line[i] == QLatin1Char('#'))
        ++i;
    // Leading '#' marks and one trailing ':' are dropped, so "## Ingredients:" and "ingredients"
    // give the same heading.
    QString rest = line.mid(i).trimmed();
    if (rest.endsWith(QLatin1Char(':')))
        rest.chop(1);
    rest = rest.trimmed().toLower();
    static const QSet<QString> ingredients { s("ingredient"), s("ingredients"), s("ingrediënten"),
                                             s("ingredienten"), s("you will need"), s("what you need") };
    static const QSet<QString> steps { s("step"), s("steps"), s("method"), s("instruction"), s("instructions"),
                                       s("direction"), s("directions"), s("preparation"), s("bereiding"),
                                       s("bereidingswijze"), s("werkwijze"), s("how to make it") };
    static const QSet<QString> other { s("note"), s("notes"), s("tip"), s("tips"), s("nutrition"),
                                       s("equipment"), s("opmerkingen") };
    if (ingredients.contains(rest))
        return Heading::Ingredients;
    if (steps.contains(rest))
        return Heading::Steps;
    if (other.contains(rest))
        return Heading::Other;
    return Heading::None;
}

std::optional<int> servingsIn(const QString &line)
{
    // Lines of 40 or more characters are taken to be prose, not a servings line.
    if (line.size() >= 40)
        return std::nullopt;
    const QString lower = line.toLower();
    auto clamp = [](const QString &text, int from, int to) {
        const double value = digitsValue(text, from, to);
        // The count is clamped to 1 through 100. Example: "serves 0" gives 1 and "500 servings"
        // gives 100.
        return int(std::min(100.0, std::max(1.0, value)));
    };
    // First form, a label then a number: "Serves: 4" gives 4. A label with no number after it
    // gives nothing, and the second form is not tried.
    const int afterWord
        = wordAt(lower, 0, { "servings", "serves", "yield", "makes", "porties", "personen", "voor" });
    if (afterWord >= 0) {
        int i = skipSpaces(lower, afterWord);
        if (i < lower.size() && lower[i] == QLatin1Char(':'))
            i = skipSpaces(lower, i + 1);
        const int end = skipDigits(lower, i);
        if (end > i)
            return clamp(lower, i, end);
        return std::nullopt;
    }
    // Second form, a number, at least one space, then a word: "4 servings" gives 4, but
    // "4servings" gives nothing.
    const int end = skipDigits(lower, 0);
    if (end == 0)
        return std::nullopt;
    const int wordStart = skipSpaces(lower, end);
    if (wordStart == end)
        return std::nullopt;
    if (wordAt(lower, wordStart, { "servings", "porties", "personen", "people", "persons" }) >= 0)
        return clamp(lower, 0, end);
    return std::nullopt;
}

// The index after a time label ("prep time", "cook", …) at the start, or -1.
int labelEnd(const QString &lower, std::initializer_list<const char *> words, const char *suffix)
{
    int end = wordAt(lower, 0, words);
    if (end < 0)
        return -1;
    const QString tail = s(suffix);
    // The suffix is taken only when no letter follows it. Example: "prep time: 10 min" ends after
    // "time" and "prep: 10" ends after "prep".
    if (QStringView(lower).mid(end).startsWith(tail)) {
        const int after = end + int(tail.size());
        if (after >= lower.size() || !isLetter(lower[after]))
            end = after;
    }
    return end;
}

int prepLabel(const QString &lower)
{
    const int end = labelEnd(lower, { "preparation", "prep" }, " time");
    if (end >= 0)
        return end;
    // The longer Dutch word is tested first as a whole word; the shorter one is tried only when it
    // does not match.
    if (lower.startsWith(QLatin1String("voorbereidingstijd")))
        return labelEnd(lower, { "voorbereidingstijd" }, "");
    return labelEnd(lower, { "voorbereiding" }, "");
}

int cookLabel(const QString &lower)
{
    // English labels are tried before the bake and Dutch ones; the first label found decides where
    // the label ends.
    int end = labelEnd(lower, { "cooking", "cook" }, " time");
    if (end < 0)
        end = labelEnd(lower, { "bake" }, " time");
    if (end < 0)
        end = labelEnd(lower, { "kooktijd", "bereidingstijd", "oven" }, "");
    return end;
}

// In the steps, "Cook the pasta for 10 minutes" is a step, not a time: there
// a label counts only when a ":" follows it.
bool labelCounts(const QString &lower, int end, bool inSteps)
{
    // Outside the steps any label counts, so "Cook 20 min" in the intro is read as a cook time.
    if (end < 0)
        return false;
    if (!inSteps)
        return true;
    const int i = skipSpaces(lower, end);
    return i < lower.size() && lower[i] == QLatin1Char(':');
}

} // namespace

const QStringList &RecipeRules::shopSections()
{
    // "Other" must stay last, because sectionIndex and keywords map unknown sections to the final
    // index.
    static const QStringList list { s("Produce"), s("Bakery"), s("Dairy & eggs"), s("Meat & fish"),
                                    s("Pantry"), s("Spices & sauces"), s("Frozen"), s("Drinks"),
                                    s("Household"), s("Other") };
    return list;
}

QString RecipeRules::section(const QString &stored)
{
    return shopSections().contains(stored) ? stored : s("Other");
}

int RecipeRules::sectionIndex(const QString &section)
{
    const int index = int(shopSections().indexOf(section));
    // Example: "Bakery" gives 1, while an unknown name gives the index of "Other".
    return index < 0 ? int(shopSections().size()) - 1 : index;
}

AmountAtStart RecipeRules::amountAtStart(const QString &input)
{
    // The four forms below are tried in order and the first that reads an amount wins.
    const QString text = input.trimmed();
    std::optional<double> amount;
    int end = -1;
    const int wholeEnd = skipDigits(text, 0);
    if (wholeEnd > 0) {
        // 1. whole, white space, fraction
        const int fractionStart = skipSpaces(text, wholeEnd);
        // At least one space must separate the whole number from the fraction. Example: "1 1/2
        // cups" gives 1.5 with the rest "cups".
        if (fractionStart > wholeEnd) {
            if (const auto fraction = fractionAt(text, fractionStart)) {
                amount = digitsValue(text, 0, wholeEnd) + fraction->second;
                end = fraction->first;
            }
        }
        // 2. fraction
        if (!amount) {
            // Example: "3/4 cup" gives 0.75. A zero denominator fails here and falls through to
            // the decimal form.
            if (const auto fraction = fractionAt(text, 0)) {
                amount = fraction->second;
                end = fraction->first;
            }
        }
    }
    // 3. optional whole, optional white space, a fraction character
    if (!amount) {
        // Example: "1½ cups" and "1 ½ cups" both give 1.5, and "½ onion" gives 0.5 because a
        // missing whole counts as 0.
        const int charAt = skipSpaces(text, wholeEnd);
        if (charAt < text.size()) {
            if (const auto value = fractionValue(text[charAt])) {
                amount = (wholeEnd > 0 ? digitsValue(text, 0, wholeEnd) : 0.0) + *value;
                end = charAt + 1;
            }
        }
    }
    // 4. decimal number
    if (!amount && wholeEnd > 0) {
        end = numberEnd(text, 0);
        QString number = text.left(end);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        amount = number.toDouble();
    }
    // A non-finite amount counts as no amount, and the whole trimmed text is handed back as the
    // rest.
    if (!amount || !std::isfinite(*amount))
        return { std::nullopt, text };
    // A range keeps only its lower bound. Example: "2-3 eggs" gives 2 with the rest "eggs".
    end = skipRangeTail(text, end);
    return { amount, text.mid(end).trimmed() };
}

UnitInfo RecipeRules::unitOf(const QString &word)
{
    // One trailing dot is dropped so abbreviations like "tbsp." match their table key.
    QString key = word.trimmed().toLower();
    if (key.endsWith(QLatin1Char('.')))
        key.chop(1);
    const auto it = unitTable().constFind(key);
    if (it != unitTable().cend())
        return *it;
    // An unknown word comes back as its own lower-case key with known false, so callers can tell
    // it apart from a table hit.
    return UnitInfo { key, QString(), 1, false };
}

std::optional<ParsedIngredient> RecipeRules::parseLine(const QString &line)
{
    QString text = line.trimmed();
    // A single bullet character is removed. A list number is removed only when a space follows it,
    // so "1.5 kg" keeps its amount.
    if (!text.isEmpty() && isBullet(text[0])) {
        text = text.mid(1);
    } else {
        const int mark = listNumberEnd(text);
        if (mark > 0 && mark < text.size() && isSpace(text[mark]))
            text = text.mid(mark);
    }
    text = collapseSpaces(text);
    if (text.isEmpty())
        return std::nullopt;

    ParsedIngredient result;
    QString rest = text;
    const AmountAtStart read = amountAtStart(text);
    // Without a leading amount, no unit is looked for and the whole text becomes the name.
    if (read.amount) {
        result.amount = read.amount;
        rest = read.rest;
        // A unit word needs a name after it.
        int i = 0;
        // The candidate unit word is the run of letters right after the amount, with at most one
        // following dot.
        while (i < rest.size() && isWordLetter(rest[i]))
            ++i;
        if (i > 0) {
            const QString word = rest.left(i);
            int afterWord = i;
            // The unit is taken only when a space and at least one more character follow it, so "2
            // g" keeps "g" as the name. " of " is skipped too. Example: "2 cups of flour" gives
            // amount 2, unit "cup" and name "flour".
            if (afterWord < rest.size() && rest[afterWord] == QLatin1Char('.'))
                ++afterWord;
            int after = -1;
            // " of " between the unit and the name, when more text follows it.
            if (afterWord + 4 < rest.size() && rest[afterWord] == QLatin1Char(' ')
                && rest.mid(afterWord + 1, 2) == QLatin1String("of") && rest[afterWord + 3] == QLatin1Char(' '))
                after = afterWord + 4;
            else if (afterWord + 1 < rest.size() && rest[afterWord] == QLatin1Char(' '))
                after = afterWord + 1;
            if (after >= 0) {
                const UnitInfo unit = unitOf(word);
                // An unknown word stays in the name. Example: "2 large eggs" keeps "large eggs" as
                // the name.
                if (unit.known) {
                    result.unit = unit.unit;
                    rest = rest.mid(after);
                }
            }
        }
    }
    // A leading "of " is also dropped when no unit was taken, in any case.
    if (rest.size() >= 3 && rest.left(3).compare(QLatin1String("of "), Qt::CaseInsensitive) == 0)
        rest = rest.mid(3);

    QString name = rest;
    QString note;
    // A trailing parenthesis becomes the note only when some name stands before the "(", so a name
    // that is all parentheses stays as it is.
    if (name.endsWith(QLatin1Char(')'))) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0 && !name.left(open).trimmed().isEmpty()) {
            note = name.mid(open + 1, name.size() - open - 2);
            name = name.left(open);
        }
    }
    // The comma search starts at index 1, so a comma in the first position never splits. Text
    // after the first comma comes before the parenthesised note. Example: "200 g feta, crumbled
    // (optional)" gives name "feta" and note "crumbled, optional".
    const qsizetype comma = name.indexOf(QLatin1Char(','), 1);
    if (comma > 0) {
        const QString after = name.mid(comma + 1).trimmed();
        const QString noteText = note.trimmed();
        note = after.isEmpty() ? noteText : noteText.isEmpty() ? after : after + s(", ") + noteText;
        name = name.left(comma);
    }
    // Name and note are cut to 120 characters each. An empty name rejects the whole line, even
    // when an amount was read.
    result.name = cut(name.trimmed(), 120).trimmed();
    if (result.name.isEmpty())
        return std::nullopt;
    result.note = cut(note.trimmed(), 120).trimmed();
    result.section = classify(result.name);
    return result;
}

QString RecipeRules::classify(const QString &name)
{
    // Padding with spaces lets standsIn check word boundaries at both ends without special cases.
    const QString padded = QLatin1Char(' ') + name.toLower() + QLatin1Char(' ');
    int best = -1;
    qsizetype bestLength = 0;
    for (const Keyword &keyword : keywords()) {
        // The longest matching keyword wins, and on equal length the earlier one stays. Example:
        // "bell pepper" matches both "pepper" (6) and "bell pepper" (11), so it lands in Produce
        // instead of Spices & sauces.
        if (keyword.text.size() > bestLength && standsIn(padded, keyword.text)) {
            best = keyword.section;
            bestLength = keyword.text.size();
        }
    }
    return best < 0 ? s("Other") : shopSections().at(best);
}

QString RecipeRules::singular(const QString &name)
{
    QString text = collapseSpaces(name.trimmed().toLower());
    // "berries" becomes "berry" and "tomatoes" becomes "tomato". A final "s" is dropped only after
    // more than three characters and when no "s" precedes it, so "eggs" becomes "egg" while
    // "glass" and "gas" stay.
    if (text.endsWith(QLatin1String("ies"))) {
        text.chop(3);
        text.append(QLatin1Char('y'));
    } else if (text.endsWith(QLatin1String("oes"))) {
        text.chop(2);
    } else if (text.size() > 3 && text.endsWith(QLatin1Char('s')) && text[text.size() - 2] != QLatin1Char('s')) {
        text.chop(1);
    }
    return text;
}

namespace {

QString plainNumber(double value, const QLocale &locale, int decimals, bool grouping)
{
    QLocale copy = locale;
    // Grouping is switched per call, so the same locale can give "1,200" for display and "1200"
    // where grouping is off.
    copy.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = copy.toString(value, 'f', decimals);
    if (decimals > 0) {
        const QString point = copy.decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
    }
    // Rounding a tiny negative value can print "-0", which is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool countedUnit(const QString &unit)
{
    // Units counted in whole numbers and kitchen fractions. Metric weights and volumes are not in
    // the set and get decimal output instead.
    static const QSet<QString> units { s(""), s("tsp"), s("tbsp"), s("cup"), s("clove"), s("tin"),
                                       s("bunch"), s("slice"), s("pack"), s("bag"), s("jar"), s("pinch") };
    return units.contains(unit);
}

} // namespace

QString RecipeRules::amountText(std::optional<double> amount, const QString &unit, const QLocale &locale,
                                bool grouping)
{
    if (!amount || !std::isfinite(*amount))
        return {};
    const double value = *amount;
    // Ten grams or millilitres and above are rounded to whole numbers. Example: 12.4 g gives "12".
    if ((unit == QLatin1String("g") || unit == QLatin1String("ml")) && value >= 10)
        return plainNumber(std::round(value), locale, 0, grouping);
    if (countedUnit(unit)) {
        // The tiny offset lets a value such as 2.9999999999 floor to 3 instead of 2.
        const double whole = std::floor(value + 0.000000001);
        const double rest = value - whole;
        const QString wholeText = plainNumber(whole, locale, 0, grouping);
        // A rest under 0.06 is dropped. A positive amount below that with no whole part shows as
        // "¼", so a pinch never reads as 0.
        if (rest < 0.06) {
            if (whole == 0)
                return value > 0 ? s("¼") : s("0");
            return wholeText;
        }
        if (rest > 0.94)
            return plainNumber(whole + 1, locale, 0, grouping);
        // A rest within 0.06 of a mark becomes that fraction character. Example: 1.3 cups gives
        // whole 1 and rest 0.3, close to ⅓, so "1⅓".
        const std::pair<double, const char *> marks[] = {
            { 0.25, "¼" }, { 1.0 / 3.0, "⅓" }, { 0.5, "½" }, { 2.0 / 3.0, "⅔" }, { 0.75, "¾" },
        };
        for (const auto &[mark, character] : marks) {
            if (std::abs(rest - mark) <= 0.06)
                return (whole == 0 ? QString() : wholeText) + s(character);
        }
    }
    double rounded = value;
    if (value != 0) {
        // Other amounts keep three significant digits before plainNumber caps them at two
        // decimals. Example: 12.345 l has magnitude 1 and factor 10, giving "12.3".
        const double magnitude = std::floor(std::log10(std::abs(value)));
        const double factor = std::pow(10.0, 2 - magnitude);
        rounded = std::round(value * factor) / factor;
    }
    return plainNumber(rounded, locale, 2, grouping);
}

QString RecipeRules::unitText(std::optional<double> amount, const QString &unit)
{
    static const QSet<QString> plural { s("clove"), s("tin"), s("bunch"), s("slice"), s("pack"),
                                        s("bag"), s("jar"), s("cup"), s("pinch") };
    // Only amounts above 1 make a plural, so 1 cup stays "cup" and 1.5 becomes "cups"; "pinch"
    // needs "es".
    if (amount && *amount > 1 && plural.contains(unit))
        return unit == QLatin1String("pinch") ? s("pinches") : unit + QLatin1Char('s');
    return unit;
}

QString RecipeRules::quantityText(std::optional<double> amount, const QString &unit, const QLocale &locale)
{
    const QString a = amountText(amount, unit, locale);
    const QString u = unitText(amount, unit);
    // Without an amount only the unit is shown, and without a unit only the amount.
    if (a.isEmpty())
        return u;
    return u.isEmpty() ? a : a + QLatin1Char(' ') + u;
}

QString RecipeRules::exactAmountText(double amount, const QLocale &locale, const QString &unit)
{
    if (!std::isfinite(amount))
        return {};
    const double whole = std::floor(amount);
    // Only an exact sum of a whole number and a table fraction becomes a fraction character, and
    // only for counted units. Example: 1.5 tsp gives "1½", while 1.5 g gives "1.5".
    if (whole < 1e15 && countedUnit(unit)) {
        for (const UnicodeFraction &f : kFractions) {
            if (whole + f.value == amount) {
                if (whole == 0)
                    return QString(QChar(f.c));
                return plainNumber(whole, locale, 0, false) + QChar(f.c);
            }
        }
    }
    // Shortest round-trip digits without grouping, so the editor shows the stored value in full
    // and parseLine can read it back.
    QLocale copy = locale;
    copy.setNumberOptions(QLocale::OmitGroupSeparator);
    return copy.toString(amount, 'f', QLocale::FloatingPointShortest);
}

QString RecipeRules::editorLine(std::optional<double> amount, const QString &unit, const QString &name,
                                const QString &note, const QLocale &locale)
{
    QStringList parts;
    // The line takes the parseLine form "amount unit name, note", with empty parts left out.
    if (amount)
        parts.append(exactAmountText(*amount, locale, unit));
    if (!unit.isEmpty())
        parts.append(unit);
    if (!name.isEmpty())
        parts.append(name);
    QString line = parts.join(QLatin1Char(' '));
    if (!note.isEmpty())
        line += s(", ") + note;
    return line;
}

QString RecipeRules::durationText(int minutes)
{
    // Example: 45 gives "45 min", 120 gives "2 h" and 90 gives "1 h 30 min".
    if (minutes < 60)
        return QString::number(minutes) + s(" min");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QString text = QString::number(hours) + s(" h");
    if (rest != 0)
        text += QLatin1Char(' ') + QString::number(rest) + s(" min");
    return text;
}

std::optional<double> RecipeRules::scale(std::optional<double> amount, double fromServings, double toServings)
{
    if (!amount)
        return std::nullopt;
    // A recipe with no positive servings count is not scaled.
    if (fromServings <= 0)
        return amount;
    // Example: 200 for 4 servings scaled to 6 gives 200 × 6 / 4 = 300.
    return *amount * toServings / fromServings;
}

QStringList RecipeRules::normaliseTags(const QStringList &tags)
{
    QStringList result;
    QHash<QString, int> positions;
    for (const QString &raw : tags) {
        QString tag = raw.trimmed();
        if (tag.startsWith(QLatin1Char('#')))
            tag = tag.mid(1).trimmed();
        if (tag.isEmpty())
            continue;
        // Duplicates are matched case-folded. The first position is kept but the latest spelling
        // wins. Example: ["Vegan", "#vegan"] gives ["vegan"].
        const QString folded = tag.toCaseFolded();
        const auto it = positions.constFind(folded);
        if (it != positions.cend()) {
            result[*it] = tag;
            continue;
        }
        positions.insert(folded, int(result.size()));
        result.append(tag);
    }
    return result;
}

QStringList RecipeRules::normaliseSteps(const QStringList &steps)
{
    QStringList result;
    for (const QString &step : steps) {
        const QString trimmed = step.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

std::optional<int> RecipeRules::durationIn(const QString &line)
{
    const QString lower = line.toLower();
    std::optional<double> hours;
    std::optional<double> minutes;
    int i = 0;
    // The scan stops once both an hours and a minutes value are found; later numbers of the same
    // kind are ignored.
    while (i < lower.size() && !(hours && minutes)) {
        // Only numbers that start a token are read, so digits inside "a4" or in the middle of
        // "123" are skipped.
        if (!isDigit(lower[i]) || (i > 0 && (isDigit(lower[i - 1]) || isLetter(lower[i - 1])))) {
            ++i;
            continue;
        }
        const int wholeEnd = skipDigits(lower, i);
        const int end = numberEnd(lower, i);
        const int unitStart = skipSpaces(lower, end);
        // Hours may have decimals ("1,5 uur" gives 1.5). Minutes must be whole, so "1.5 min" is
        // not read as minutes.
        if (!hours && wordAt(lower, unitStart, { "hours", "hour", "hrs", "hr", "h", "uur" }) >= 0) {
            QString number = lower.mid(i, end - i);
            number.replace(QLatin1Char(','), QLatin1Char('.'));
            hours = number.toDouble();
        } else if (!minutes && end == wholeEnd
                   && wordAt(lower, unitStart, { "minuten", "minutes", "minute", "mins", "min", "m" }) >= 0) {
            minutes = digitsValue(lower, i, end);
        }
        // Jumping to the number's end stops its digits from being read again as a new number.
        i = end;
    }
    if (!hours && !minutes)
        return std::nullopt;
    const double total = hours.value_or(0) * 60 + minutes.value_or(0);
    // Totals that are not finite or exceed 1e9 are capped there, which keeps the int conversion in
    // range. Example: "1 h 20 min" gives 80.
    if (!std::isfinite(total) || total > 1e9)
        return int(1e9);
    return int(std::lround(total));
}

ImportedRecipe RecipeRules::importText(const QString &input)
{
    QString text = input;
    text.remove(QLatin1Char('\r'));
    QStringList lines;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    // The first pass checks whether any ingredients or steps heading exists. Without one, sections
    // are guessed from the shape of each line below.
    bool headed = false;
    for (const QString &line : lines) {
        const Heading heading = headingOf(line);
        if (heading == Heading::Ingredients || heading == Heading::Steps) {
            headed = true;
            break;
        }
    }

    enum class State { Intro, Ingredients, Steps, Other };
    State state = State::Intro;
    ImportedRecipe result;
    bool titleSet = false;
    bool servingsSeen = false;
    QStringList intro;
    // Heading lines only switch the state and are never kept. After an "Other" heading, every line
    // is dropped until the next heading.
    for (const QString &line : lines) {
        switch (headingOf(line)) {
        case Heading::Ingredients:
            state = State::Ingredients;
            continue;
        case Heading::Steps:
            state = State::Steps;
            continue;
        case Heading::Other:
            state = State::Other;
            continue;
        case Heading::None:
            break;
        }
        // Leading '#' marks and one following space are removed, so Markdown titles read as plain
        // lines.
        int hashes = 0;
        while (hashes < line.size() && line[hashes] == QLatin1Char('#'))
            ++hashes;
        QString l = line.mid(hashes);
        if (hashes > 0 && l.startsWith(QLatin1Char(' ')))
            l = l.mid(1);
        if (l.isEmpty())
            continue;
        const QString lower = l.toLower();

        // Only the first servings line is used and consumed; later ones flow on as ordinary text.
        if (!servingsSeen) {
            if (const auto servings = servingsIn(l)) {
                result.servings = *servings;
                servingsSeen = true;
                continue;
            }
        }
        // Time labels are looked for only in lines under 60 characters. A total time line is
        // dropped, because it is not stored.
        if (l.size() < 60) {
            const bool inSteps = state == State::Steps;
            const int prepEnd = prepLabel(lower);
            if (labelCounts(lower, prepEnd, inSteps)) {
                result.prepMinutes = durationIn(l);
                if (result.prepMinutes)
                    result.prepMinutes = std::min(*result.prepMinutes, 10000);
                continue;
            }
            const int cookEnd = cookLabel(lower);
            if (labelCounts(lower, cookEnd, inSteps)) {
                result.cookMinutes = durationIn(l);
                if (result.cookMinutes)
                    result.cookMinutes = std::min(*result.cookMinutes, 10000);
                continue;
            }
            if (labelEnd(lower, { "total" }, " time") >= 0)
                continue;
        }
        // The first ordinary line before any section becomes the title, cut to 160 characters.
        if (state == State::Intro && !titleSet) {
            result.title = cut(l, 160);
            titleSet = true;
            continue;
        }
        const int listEnd = listNumberEnd(l);
        const int stepEnd = stepNumberEnd(lower);
        // Without headings, an intro line that starts with an amount switches to ingredients. A
        // numbered or "step" line switches to steps.
        if (!headed && state == State::Intro) {
            QString bare = l;
            if (bare.startsWith(QLatin1Char('-')) || bare.startsWith(QLatin1Char('*'))
                || bare.startsWith(QChar(0x2022)))
                bare = bare.mid(1);
            // A numbered line with four or more words after the number is a sentence, not an
            // ingredient like "2. eggs".
            const bool numberedSentence = listEnd > 0 && wordCount(l.mid(listEnd).trimmed()) >= 4;
            if (amountAtStart(bare).amount && l.size() < 100 && !numberedSentence)
                state = State::Ingredients;
            else if (listEnd > 0 || stepEnd > 0)
                state = State::Steps;
        } else if (!headed && state == State::Ingredients) {
            // Without headings, ingredients turn into steps at a numbered line of more than five
            // words with a space after its mark.
            const int markEnd = listEnd > 0 ? listEnd : stepEnd;
            if (markEnd > 0 && markEnd < l.size() && isSpace(l[markEnd]) && wordCount(l) > 5)
                state = State::Steps;
        }
        switch (state) {
        case State::Ingredients:
            if (auto ingredient = parseLine(l))
                result.ingredients.append(*ingredient);
            break;
        case State::Steps: {
            QString step = l;
            if (listEnd > 0) {
                step = l.mid(listEnd);
            } else if (stepEnd > 0) {
                step = l.mid(stepEnd);
                // After "step N", one ':', '.', ')' or '-' is removed. Example: "Step 2: Stir"
                // gives "Stir".
                if (!step.isEmpty()
                    && (step[0] == QLatin1Char(':') || step[0] == QLatin1Char('.') || step[0] == QLatin1Char(')')
                        || step[0] == QLatin1Char('-')))
                    step = step.mid(1);
            } else if (step.startsWith(QLatin1Char('-')) || step.startsWith(QLatin1Char('*'))
                       || step.startsWith(QChar(0x2022))) {
                step = step.mid(1);
            }
            step = step.trimmed();
            if (!step.isEmpty())
                result.steps.append(cut(step, 4000));
            break;
        }
        case State::Intro:
            intro.append(l);
            break;
        case State::Other:
            break;
        }
    }
    // Intro lines that were neither title, servings nor times form the description, cut to 2000
    // characters.
    result.description = cut(intro.join(QLatin1Char('\n')), 2000);
    result.title = result.title.trimmed();
    if (result.title.isEmpty())
        result.title = s("Imported recipe");
    return result;
}

QString RecipeRules::cut(const QString &text, int length)
{
    if (text.size() <= length)
        return text;
    int end = length;
    // Cutting never splits a surrogate pair. If the last kept character would be a lone high
    // surrogate, one fewer is kept.
    if (end > 0 && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
        --end;
    return text.left(end);
}

QString RecipeRules::copyTitle(const QString &title)
{
    // The suffix is added before the cut, so a long title may lose part of " (copy)" to the
    // 160-character limit.
    return cut(title + s(" (copy)"), 160);
}

QLocale RecipeRules::localeOf(const QString &tag)
{
    // Hyphens become underscores so tags with a hyphen, such as "nl-NL", are read by QLocale.
    return QLocale(QString(tag).replace(QLatin1Char('-'), QLatin1Char('_')));
}

} // namespace quillor::recipes
