#pragma once

// The rules of the cookbook, in plain C++ over text: reading an amount at
// the start of a text, the ingredient line parser with its English and
// Dutch unit table, the shop-section classifier, singular names, the
// amount, unit and duration texts, save normalisation and the import of a
// recipe from pasted text. Everything scans by hand, in time linear in the
// text (no backtracking regular expressions), so pasted text of any shape
// stays cheap.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::recipes {

struct ParsedIngredient {
    QString name;
    std::optional<double> amount;
    QString unit; // canonical unit; empty for pieces
    QString note;
    QString section;

    bool operator==(const ParsedIngredient &) const = default;
};

struct AmountAtStart {
    std::optional<double> amount;
    QString rest;
};

// A unit word looked up: the canonical unit, its family ("mass", "volume"
// or empty) and the factor to grams or millilitres.
struct UnitInfo {
    QString unit;
    QString family;
    double factor = 1;
    bool known = false;
};

struct ImportedRecipe {
    QString title;
    QString description;
    int servings = 2;
    std::optional<int> prepMinutes;
    std::optional<int> cookMinutes;
    QList<ParsedIngredient> ingredients;
    QStringList steps;
};

class RecipeRules {
public:
    static const QStringList &shopSections();
    // A stored section outside the list reads as "Other".
    static QString section(const QString &stored);
    static int sectionIndex(const QString &section);

    static AmountAtStart amountAtStart(const QString &text);
    static std::optional<ParsedIngredient> parseLine(const QString &line);
    static QString classify(const QString &name);
    static QString singular(const QString &name);
    // Words outside the table come back as typed, in lower case without a
    // final ".", not known and without family.
    static UnitInfo unitOf(const QString &word);

    // The display rules: whole grams from 10 g, nearest fraction for pieces
    // and spoons, else three significant digits with at most two decimals.
    static QString amountText(std::optional<double> amount, const QString &unit, const QLocale &locale,
                              bool grouping = true);
    static QString unitText(std::optional<double> amount, const QString &unit);
    static QString quantityText(std::optional<double> amount, const QString &unit, const QLocale &locale);
    // An amount written so that amountAtStart reads it back to the same
    // double: a fraction character only where exact, else the shortest
    // decimal in the locale, no grouping. Fractions only for the units shown
    // with fractions (pieces, spoons, cups, cloves…): 12,5 g, not 12½ g.
    static QString exactAmountText(double amount, const QLocale &locale, const QString &unit = {});
    // The editor's line for an ingredient: amount, unit, name, ", " + note.
    static QString editorLine(std::optional<double> amount, const QString &unit, const QString &name,
                              const QString &note, const QLocale &locale);
    static QString durationText(int minutes);

    static std::optional<double> scale(std::optional<double> amount, double fromServings, double toServings);

    // Trimmed, "#" removed, empties dropped, case duplicates merged at the
    // first position with the last spelling.
    static QStringList normaliseTags(const QStringList &tags);
    static QStringList normaliseSteps(const QStringList &steps);

    static std::optional<int> durationIn(const QString &line);
    static ImportedRecipe importText(const QString &text);

    // Cut to at most `length` UTF-16 units without splitting a surrogate pair.
    static QString cut(const QString &text, int length);
    static QString copyTitle(const QString &title);

    static QLocale localeOf(const QString &tag);
};

} // namespace quillor::recipes
