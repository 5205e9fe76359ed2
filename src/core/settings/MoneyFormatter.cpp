/*
 * Formats money through ICU formatters prepared once per locale and currency pair. The constructor
 * parses the locale tag. Only when ICU has data for its language does it read the decimal mark and
 * build a two-decimal, ungrouped plain formatter. Only when the currency is also known does it add
 * a currency formatter and the symbol. All state sits in a read-only Impl behind a shared pointer,
 * and each format method falls back to plain text when a formatter is missing or ICU reports an
 * error.
 */
#include "MoneyFormatter.h"

#include <QSet>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

#include <optional>

namespace quillor::settings {

namespace {

// Both sides use 16-bit code units, so the ICU buffer is copied without conversion.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// A parse error, a bogus locale or one without a language subtag all yield nothing, so callers
// treat them alike.
std::optional<icu::Locale> icuLocale(const QString &tag)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray bytes = tag.toUtf8();
    icu::Locale locale
        = icu::Locale::forLanguageTag(icu::StringPiece(bytes.constData(), bytes.size()), status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
        return std::nullopt;
    return locale;
}

// ISO 4217 codes are three upper-case letters; ICU's look-up is exact.
std::u16string icuCurrency(const QString &code)
{
    // c_str() of the u16string gives the NUL-terminated code the ICU currency calls take.
    const QString upper = code.toUpper();
    return std::u16string(reinterpret_cast<const char16_t *>(upper.utf16()), upper.size());
}

const QSet<QByteArray> &languagesWithData()
{
    // Built once on first use from the language subtags of every locale ICU lists, so "nl-BE"
    // counts as known when any "nl" locale has data.
    static const QSet<QByteArray> languages = [] {
        QSet<QByteArray> set;
        int32_t count = 0;
        const icu::Locale *locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            set.insert(QByteArray(locales[i].getLanguage()));
        return set;
    }();
    return languages;
}

// "12.50" style text of an amount in cents, exact for every 64-bit value.
QByteArray decimalText(qint64 cents)
{
    // Works on the unsigned magnitude so the minimum qint64 negates without overflow. Example: -5
    // gives magnitude 5, then "0" + "." + "05" is "0.05", and the result is "-0.05".
    const bool negative = cents < 0;
    const quint64 magnitude
        = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    QByteArray text = QByteArray::number(magnitude / 100) + '.'
        + QByteArray::number(magnitude % 100).rightJustified(2, '0');
    return negative ? '-' + text : text;
}

} // namespace

// The symbol starts as the code and the decimal mark starts as "."; both keep those values unless
// ICU data replaces them.
struct MoneyFormatter::Impl {
    QString code;
    std::optional<icu::number::LocalizedNumberFormatter> money;
    std::optional<icu::number::LocalizedNumberFormatter> plain;
    QString symbol;
    QString decimal = QStringLiteral(".");
};

MoneyFormatter::MoneyFormatter(const QString &locale, const QString &currency)
{
    auto impl = std::make_shared<Impl>();
    impl->code = currency;
    impl->symbol = currency;

    // An unknown locale leaves every ICU formatter empty, so all output takes the fallback form.
    const std::optional<icu::Locale> loc = isKnownLocale(locale) ? icuLocale(locale) : std::nullopt;
    if (loc) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::DecimalFormatSymbols symbols(*loc, status);
        if (U_SUCCESS(status))
            impl->decimal
                = fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        // 123450 cents arrive as "1234.50" and come out as "1234,50" for nl-NL.
        impl->plain = icu::number::NumberFormatter::withLocale(*loc)
                          .precision(icu::number::Precision::fixedFraction(2))
                          .grouping(UNUM_GROUPING_OFF);
    }

    if (loc && isKnownCurrency(currency)) {
        const std::u16string iso = icuCurrency(currency);
        UErrorCode status = U_ZERO_ERROR;
        const icu::CurrencyUnit unit(iso.c_str(), status);
        if (U_SUCCESS(status))
            impl->money = icu::number::NumberFormatter::withLocale(*loc).unit(unit);

        // Reset before the next ICU call, because ICU functions do nothing when the status they
        // are given already reports failure.
        status = U_ZERO_ERROR;
        UBool isChoiceFormat = false;
        int32_t length = 0;
        const UChar *name = ucurr_getName(
            iso.c_str(), loc->getName(), UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
        // Otherwise the symbol stays the code exactly as passed in, not upper-cased.
        if (U_SUCCESS(status) && name && length > 0)
            impl->symbol = QString(reinterpret_cast<const QChar *>(name), length);
    }
    m_impl = std::move(impl);
}

bool MoneyFormatter::isUsable() const
{
    // False when the currency formatter was not built; every format method then uses the fallback
    // text.
    return m_impl->money.has_value();
}

QString MoneyFormatter::format(double units) const
{
    if (m_impl->money) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text = m_impl->money->formatDouble(units, status).toString(status);
        if (U_SUCCESS(status))
            return fromIcu(text);
    }
    // QString::number ignores the locale, so the fallback always uses a point.
    return m_impl->code + u' ' + QString::number(units, 'f', 2);
}

QString MoneyFormatter::formatWhole(qint64 units) const
{
    if (m_impl->money) {
        UErrorCode status = U_ZERO_ERROR;
        // precision() on the shared const formatter returns a new formatter, so integer rounding
        // applies to this call only.
        const icu::UnicodeString text = m_impl->money->precision(icu::number::Precision::integer())
                                            .formatInt(units, status)
                                            .toString(status);
        if (U_SUCCESS(status))
            return fromIcu(text);
    }
    return m_impl->code + u' ' + QString::number(units);
}

QString MoneyFormatter::formatCents(qint64 cents) const
{
    // Passing decimal text instead of a double keeps every digit of large cent amounts.
    const QByteArray decimal = decimalText(cents);
    if (m_impl->money) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text
            = m_impl->money
                  ->formatDecimal(icu::StringPiece(decimal.constData(), decimal.size()), status)
                  .toString(status);
        if (U_SUCCESS(status))
            return fromIcu(text);
    }
    return m_impl->code + u' ' + QString::fromLatin1(decimal);
}

QString MoneyFormatter::symbol() const
{
    return m_impl->symbol;
}

QString MoneyFormatter::plainAmount(qint64 cents) const
{
    const QByteArray decimal = decimalText(cents);
    // If the locale was unknown, the result is the raw text with a point, e.g. "1234.50".
    if (m_impl->plain) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text
            = m_impl->plain
                  ->formatDecimal(icu::StringPiece(decimal.constData(), decimal.size()), status)
                  .toString(status);
        if (U_SUCCESS(status))
            return fromIcu(text);
    }
    return QString::fromLatin1(decimal);
}

QString MoneyFormatter::decimalSeparator() const
{
    return m_impl->decimal;
}

bool MoneyFormatter::isKnownLocale(const QString &locale)
{
    const std::optional<icu::Locale> loc = icuLocale(locale);
    // Only the language subtag is checked, so the region part of a tag is never verified.
    return loc && languagesWithData().contains(QByteArray(loc->getLanguage()));
}

bool MoneyFormatter::isKnownCurrency(const QString &currency)
{
    // After the length check, ICU is asked whether the code was in use anywhere in its full date
    // range.
    if (currency.size() != 3)
        return false;
    const std::u16string iso = icuCurrency(currency);
    UErrorCode status = U_ZERO_ERROR;
    const UBool known = ucurr_isAvailable(iso.c_str(), U_DATE_MIN, U_DATE_MAX, &status);
    return U_SUCCESS(status) && known;
}

} // namespace quillor::settings
