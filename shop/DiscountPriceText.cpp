/*
 * Turns a store's price text into a multiplied price in the same notation. CheckPrice polls until
 * the store text has loaded, then ApplyFactor learns the format, reads the amount, multiplies,
 * rounds and writes the result. Amounts travel as an integer mantissa with a decimal scale, so no
 * binary fraction error enters on the way. AnalyzeFormat and ParsePriceNumeric each decide what a
 * comma or dot means, and their rules must stay the same.
 */
#include "shop/DiscountPriceText.h"

#include <cctype>
#include <cstdio>

#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "localisation/DataMultiLanguage.h"

namespace {

using i128 = __int128;

// An __int128 holds powers of ten up to n = 38. A zero or negative n gives 1.
i128 Pow10(int n) {
    i128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Longer numbers than this are no price; reading them would overflow the mantissa.
constexpr size_t MAX_DIGITS = 18;

std::string NumericPart(const std::string& text) {
    std::string n;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') n += c;
    return n;
}

// Turns a negative scale into plain digits: "1e+10" is read as mantissa 1, scale -10, and becomes
// 10000000000 with scale 0. The arithmetic below needs this, because Pow10 of a negative scale is
// just 1.
PriceDecimal Normalised(PriceDecimal v) {
    if (v.scale < 0) {
        v.mantissa *= Pow10(-v.scale);
        v.scale = 0;
    }
    return v;
}

}  // namespace

int CharCountExt::CountChar(const std::string& s, char c) {
    int n = 0;
    for (char x : s) n += x == c;
    return n;
}

// "1234.56" becomes mantissa 123456 with scale 2. Reading stops at the first character that fits
// no part of a number, so thousands separators must be removed beforehand: "1,234" would read as
// 1. More than 20 digits give zero.
PriceDecimal PriceDecimal::FromString(const std::string& s) {
    PriceDecimal d;
    bool negative = false, inFraction = false;
    size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') {
            inFraction = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digits > MAX_DIGITS + 2) return {};
            d.mantissa = d.mantissa * 10 + (c - '0');
            if (inFraction) ++d.scale;
        } else if (c == 'e' || c == 'E') {
            // The exponent shifts the scale: "1.5e-3" has mantissa 15 and scale 1, and subtracting
            // -3 makes the scale 4, which is 0.0015.
            d.scale -= std::atoi(s.c_str() + i + 1);
            break;
        } else {
            break;
        }
    }
    if (negative) d.mantissa = -d.mantissa;
    return Normalised(d);
}

std::string PriceDecimal::ToString() const {
    i128 unit = Pow10(scale);
    i128 m = mantissa < 0 ? -mantissa : mantissa;
    auto digits = [](i128 v) {
        std::string out;
        do {
            out.insert(out.begin(), char('0' + int(v % 10)));
            v /= 10;
        } while (v > 0);
        return out;
    };
    std::string out = (mantissa < 0 ? "-" : "") + digits(m / unit);
    if (scale > 0) {
        std::string frac = digits(m % unit);
        // Pads the fraction on the left, since its leading zeros are lost as a number: 1205 with
        // scale 2 has the remainder 5 and must print as 12.05.
        out += "." + std::string(size_t(scale) - frac.size(), '0') + frac;
    }
    return out;
}

// Brings both sides to the larger scale first, so 1.5 (15, scale 1) equals 1.50 (150, scale 2).
bool PriceDecimal::operator==(const PriceDecimal& o) const {
    int s = std::max(scale, o.scale);
    return mantissa * Pow10(s - scale) == o.mantissa * Pow10(s - o.scale);
}

void DiscountPriceText::AnalyzeFormat(const std::string& priceText, std::string& currency, bool& currencyFirst,
                                      char& thousandSep, char& decimalSep) {
    currency.clear();
    std::string n;
    for (char c : priceText) {
        // The cast matters for currency symbols: their UTF-8 bytes can be negative as char, which
        // isdigit does not accept.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',')
            n += c;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            currency += c;
    }
    size_t start = priceText.find_first_not_of(" \t\r\n");
    std::string trimmed = start == std::string::npos ? "" : priceText.substr(start);
    // A price without a currency counts as currency first, which keeps RebuildPrice from adding a
    // trailing space.
    currencyFirst = currency.empty() || trimmed.starts_with(currency);

    int commas = CharCountExt::CountChar(n, ','), dots = CharCountExt::CountChar(n, '.');
    // A lone separator with exactly three digits after it groups thousands, as in "1,299";
    // otherwise it is the decimal point, as in "12,99".
    auto followedByThree = [&](char sep) { return n.size() - n.find(sep) - 1 == 3; };
    if (commas >= 2) {
        thousandSep = ',', decimalSep = '.';
    } else if (dots >= 2) {
        thousandSep = '.', decimalSep = ',';
    } else if (commas == 1 && dots == 1) {
        // When both appear once, the first groups thousands and the second marks decimals, as in
        // "1.234,56".
        bool commaFirst = n.find(',') < n.find('.');
        thousandSep = commaFirst ? ',' : '.';
        decimalSep = commaFirst ? '.' : ',';
    } else if (commas == 1) {
        bool thousands = followedByThree(',');
        thousandSep = thousands ? ',' : '.';
        decimalSep = thousands ? '.' : ',';
    } else if (dots == 1) {
        bool thousands = followedByThree('.');
        thousandSep = thousands ? '.' : ',';
        decimalSep = thousands ? ',' : '.';
    } else if (n.size() == 3) {
        // Three bare digits are taken as dot-grouped. It shows only in a longer or fractional
        // result: "499" times 3 is 1497, rounded to 1500 and written "1.500".
        thousandSep = '.', decimalSep = ',';
    } else {
        thousandSep = ',', decimalSep = '.';
    }
}

void DiscountPriceText::ParsePriceNumeric(const std::string& priceText, PriceDecimal& amount) {
    std::string n = NumericPart(priceText);
    int commas = CharCountExt::CountChar(n, ','), dots = CharCountExt::CountChar(n, '.');
    // Reduce N to digits with at most one '.' as the decimal point.
    auto erase = [&](char c) { std::erase(n, c); };
    auto toPoint = [&](char c) {
        for (char& x : n)
            if (x == c) x = '.';
    };
    if (commas >= 2) {
        erase(',');
        if (CharCountExt::CountChar(n, '.') > 1) erase('.');
    } else if (dots >= 2) {
        erase('.');
        toPoint(',');
        if (CharCountExt::CountChar(n, '.') > 1) erase('.');
    } else if (commas == 1 && dots == 1) {
        bool commaFirst = n.find(',') < n.find('.');
        if (commaFirst) {
            erase(',');
        } else {
            erase('.');
            toPoint(',');
        }
    } else if (commas == 1 || dots == 1) {
        char sep = commas == 1 ? ',' : '.';
        // The same three-digit test as in AnalyzeFormat: "1,299" reads as 1299 and "12,99" as
        // 12.99.
        if (n.size() - n.find(sep) - 1 == 3)
            erase(sep);
        else
            toPoint(sep);
    }
    size_t digitCount = 0;
    for (char c : n) digitCount += c != '.';
    // Text with no digits, or with too many, gives an amount of zero; only the second case is
    // logged.
    if (digitCount == 0 || digitCount > MAX_DIGITS) {
        if (digitCount > MAX_DIGITS) eng::Log::Warning("[Shop] price text too long to read: " + priceText);
        amount = {};
        return;
    }
    amount = PriceDecimal::FromString(n);
}

PriceDecimal DiscountPriceText::SmartRound(PriceDecimal v) {
    v = Normalised(v);
    i128 unit = Pow10(v.scale);
    i128 floorM = v.mantissa / unit;
    i128 frac = v.mantissa % unit;
    // Integer division cuts toward zero, so a negative amount is moved down to its true floor:
    // -0.25 becomes floor -1 with a fraction of 0.75.
    if (frac < 0) {
        frac += unit;
        floorM -= 1;
    }
    if (floorM < 1000) {
        // floor(v), floor(v) + 0.5 or floor(v) + 0.99, kept at two decimals
        i128 cents = floorM * 100;
        // Tests for three quarters and one quarter without dividing. 7.98 gives 392 against 300
        // and becomes 7.99; 7.30 gives 120 against 100 and becomes 7.50; 7.20 gives 80 and becomes
        // 7.00.
        if (frac * 4 >= unit * 3)
            cents += 99;
        else if (frac * 4 >= unit)
            cents += 50;
        return {cents, 2};
    }
    i128 hundred = unit * 100;
    i128 q = v.mantissa / hundred, r = v.mantissa % hundred;
    // From 1000 up, rounds to the nearest hundred, with ties going to the even one: 1250 becomes
    // 1200 and 1350 becomes 1400.
    if (r * 2 > hundred || (r * 2 == hundred && q % 2 != 0)) ++q;
    return {q * 100, 0};
}

std::string DiscountPriceText::RebuildPrice(PriceDecimal value, const std::string& currency, bool currencyFirst,
                                            char thousandSep, char decimalSep) {
    value = Normalised(value);
    i128 unit = Pow10(value.scale);
    bool negative = value.mantissa < 0;
    i128 m = negative ? -value.mantissa : value.mantissa;
    // Two decimals, rounded half up; a value with no fraction is written whole.
    i128 cents = value.scale >= 2 ? (m * 100 + unit / 2) / unit : m * Pow10(2 - value.scale);
    i128 whole = cents / 100;
    int fraction = int(cents % 100);
    // Judged on the exact value, not on the rounded cents: 7.00 is written "7", while 7.001 would
    // be written "7.00".
    bool isWhole = m % unit == 0;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    std::string number;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left form full groups of three: in 12500
        // three are left at the third digit, giving 12,500.
        if (i > 0 && (digits.size() - i) % 3 == 0) number += thousandSep;
        number += digits[i];
    }
    if (!isWhole) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02d", fraction);
        number += decimalSep;
        number += buf;
    }
    if (negative) number.insert(number.begin(), '-');
    return currencyFirst ? currency + number : number + " " + currency;
}

// "$3.99" with factor 2.002004 gives 399 * 2002004 = 798799596 at scale 8, or 7.98799596, which
// rounds to 7.99 and is written "$7.99".
std::string DiscountPriceText::ApplyFactor(const std::string& discountPriceText, float factor,
                                           const std::string& originalFormatText) {
    std::string currency;
    bool currencyFirst = true;
    char thousandSep = ',', decimalSep = '.';
    AnalyzeFormat(originalFormatText, currency, currencyFirst, thousandSep, decimalSep);
    PriceDecimal amount;
    ParsePriceNumeric(discountPriceText, amount);
    // The float ratio enters as its seven-significant-digit decimal value.
    char buf[32];
    // Seven digits drop the binary tail of the float: 0.1f is really 0.100000001..., but enters as
    // 0.1.
    std::snprintf(buf, sizeof buf, "%.7g", double(factor));
    PriceDecimal f = PriceDecimal::FromString(buf);
    PriceDecimal product{amount.mantissa * f.mantissa, amount.scale + f.scale};
    return RebuildPrice(SmartRound(product), currency, currencyFirst, thousandSep, decimalSep);
}

void DiscountPriceText::Start() {
    rate = discountPrice != 0.f ? priceOriginal / discountPrice : 1.f;
    InvokeRepeating("CheckPrice", 0.1f, 0.01f, [this] { CheckPrice(); });
}

// Works once: the timer stops at the first text that isn't a loading label, so later changes to
// the store text are not followed. With no store label yet, it keeps polling.
void DiscountPriceText::CheckPrice() {
    eng::Text* store = priceTextDiscount.get();
    if (!store) return;
    const std::string& text = store->text;
    if (text == "loading" || DataMultiLanguage::IsAnyCell("loading", text)) return;
    CancelInvoke("CheckPrice");
    if (eng::Text* original = priceTextOriginal.get()) original->text = ApplyFactor(text, rate, text);
}
