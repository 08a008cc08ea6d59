// The struck-through full price beside a discounted card: read the store's localised price text,
// multiply by the card's fixed ratio, round to a price-like figure and write it back in the same
// currency format. No price list is consulted.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Text;
}

// An exact base-10 amount: mantissa / 10^scale.
struct PriceDecimal {
    __int128 mantissa = 0;
    int scale = 0;
    static PriceDecimal FromString(const std::string& digits);  // "1234.56", "2.002004", "1e+10"
    std::string ToString() const;                              // plain digits, for logs and tests
    bool operator==(const PriceDecimal& o) const;
};

class DiscountPriceText : public eng::Component {
public:
    float priceOriginal = 1.f;
    float discountPrice = 1.f;
    eng::Handle<eng::Text> priceTextDiscount;
    eng::Handle<eng::Text> priceTextOriginal;
    float rate = 1.f;

    void CheckPrice();

    static std::string ApplyFactor(const std::string& discountPriceText, float factor,
                                   const std::string& originalFormatText);
    static void AnalyzeFormat(const std::string& priceText, std::string& currency, bool& currencyFirst,
                              char& thousandSep, char& decimalSep);
    static void ParsePriceNumeric(const std::string& priceText, PriceDecimal& amount);
    static PriceDecimal SmartRound(PriceDecimal value);
    static std::string RebuildPrice(PriceDecimal value, const std::string& currency, bool currencyFirst,
                                    char thousandSep, char decimalSep);

    std::string TypeName() const override { return "DiscountPriceText"; }

protected:
    void Start() override;
};

namespace CharCountExt {
int CountChar(const std::string& s, char c);
}
