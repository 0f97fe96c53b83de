#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Error.h"

namespace qm {

class JsonFields;

QM_ERROR(BigNumberStringParseException, FormatError);
QM_ERROR(DivideByZeroError, ArgumentError);

/// A quantity beyond any integer: a mantissa below 1000 times a power of 1000, written "1.5a" for 1,500 and "12b" for
/// 12,000,000. It is never negative, and values more than two powers apart do not affect each other.
class BigNumber {
public:
    static constexpr double BaseValue = 1000;
    static constexpr int ExponentDiffMax = 2;
    static constexpr int MaxDisplayValue = 999'999;

    static const BigNumber Identity, One, Ten, Hundred, Thousand, MaxValue;

    BigNumber() = default;
    /// Below 1000 the fraction is dropped. Throws for a mantissa that is not finite or a negative exponent.
    BigNumber(double mantissa, int exponent = 0);

    int Exponent() const { return _exponent; }
    double Mantissa() const { return _mantissa; }
    bool HasValue() const { return _mantissa > 0; }

    auto operator<=>(const BigNumber&) const = default;
    BigNumber operator+(BigNumber other) const;
    BigNumber operator-(BigNumber other) const;
    BigNumber operator*(double multiplier) const { return {_mantissa * multiplier, _exponent}; }
    BigNumber operator/(double divider) const;
    /// 0 when the divider has the larger exponent.
    float operator/(BigNumber divider) const;

    static BigNumber Add(std::span<const BigNumber> numbers);
    struct Comparison {
        bool IsAtLeast;
        bool IsSameExponent;
        bool IsExpDiffTwoOrBigger;
    };
    /// Whether `left` reaches `right`, and how far apart their exponents are.
    static Comparison Compare(BigNumber left, BigNumber right);

    double Sqrt() const;
    /// The share of `whole` that this reaches, at most 1.
    double GetProportion(BigNumber whole) const;

    double ToDouble() const;
    /// At most MaxDisplayValue.
    int ToInteger() const;
    /// The letter notation. Digits are cut, never rounded.
    std::string ToString() const;
    /// The stored form, "1.5_3", which `TextUtil::ParseBigNum` reads.
    std::string ToInvariantString() const;
    std::int32_t GetHashCode() const;
    void Describe(JsonFields& fields);

    static double GetPowerOfBase(int exponent);
    static float GetPowerOfBaseFloat(int exponent) { return static_cast<float>(GetPowerOfBase(exponent)); }
    static std::string ConcatenateFast(int number, std::string_view suffix);
    /// With up to three decimals, cut and without trailing zeros.
    static std::string ConcatenateMantissa(double number, std::string_view suffix);
    /// Brings a positive mantissa within 1 to 1000, as far as the exponent allows.
    static void Normalize(double& mantissa, int& exponent);
    /// "a" to "z", then "aa" to "zz", and on with more letters.
    static std::string GetConvertedExponent(int exponent);
    /// The inverse, for up to two letters; -1 for anything but letters.
    static int GetConvertedExponent(std::string_view letters);

private:
    int _exponent = 0;
    double _mantissa = 0;
};

}  // namespace qm
