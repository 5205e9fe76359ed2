#pragma once

// Money for one number locale and currency, with the CLDR rules ICU carries
// for any pair (symbol and its place, grouping, decimals; no minor unit for
// JPY). A locale or currency ICU does not know is written as the code, a
// space and the amount with two decimals and a point: "EUR 12.50".
// Copies are cheap and share the prepared formatters; a formatter may be
// used from any thread.

#include <QString>

#include <memory>

namespace quillor::settings {

class MoneyFormatter {
public:
    // `locale` is a BCP 47 tag ("nl-NL"), `currency` an ISO 4217 code.
    MoneyFormatter(const QString &locale, const QString &currency);

    // Whether ICU knows both the locale and the currency.
    bool isUsable() const;

    // An amount in whole units ("€ 1.234,56" for nl-NL and EUR).
    QString format(double units) const;
    // An amount in cents, converted exactly (no binary rounding on the way).
    QString formatCents(qint64 cents) const;
    // Whole units without decimals, for chart axes ("€ 1.250").
    QString formatWhole(qint64 units) const;

    // The currency's symbol in this locale ("€", "US$"), or the code when
    // no symbol is known. Shown in front of money fields.
    QString symbol() const;

    // An amount as a money field shows it after editing: exactly two
    // decimals with the locale's decimal mark, no grouping ("1234,50").
    QString plainAmount(qint64 cents) const;

    // The locale's decimal mark ("," for nl-NL, "." for en-GB).
    QString decimalSeparator() const;

    // Whether ICU has data for the language of this BCP 47 tag.
    static bool isKnownLocale(const QString &locale);
    // Whether ICU knows this ISO 4217 code.
    static bool isKnownCurrency(const QString &currency);

private:
    struct Impl;
    std::shared_ptr<const Impl> m_impl;
};

} // namespace quillor::settings
