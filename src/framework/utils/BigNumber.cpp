/*
 * Holds a quantity as a mantissa and a power of 1000 in one normal form, which the constructor
 * establishes through Normalize. Sums, products and quotients that are BigNumbers are built by
 * that constructor again. Because of the normal form, the default comparison, which looks at the
 * exponent first and then the mantissa, orders values by size. For display, the exponent becomes
 * letters.
 */
#include "framework/utils/BigNumber.h"

#include <bit>

#include "core/Math.h"
#include "core/json/JsonFields.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

constexpr int LetterCount = 26;

void RequireDivider(double divider) {
    if (divider == 0) throw DivideByZeroError("0으로 나눌 수 없습니다.");
}

/// `larger` plus `sign` times `smaller`.
BigNumber Combine(BigNumber larger, BigNumber smaller, double sign) {
    // The greater value must come first. A negative gap would make the scale 0, and the result is
    // divided by it.
    const int gap = larger.Exponent() - smaller.Exponent();
    if (gap > BigNumber::ExponentDiffMax) return larger;
    const double scale = BigNumber::GetPowerOfBase(gap);
    // Adds in units of the smaller power: for 1.5a plus 500 the gap is 1 and the scale 1000, so
    // (1500 + 500) / 1000 gives 2a.
    return {(scale * larger.Mantissa() + sign * smaller.Mantissa()) / scale, larger.Exponent()};
}

}  // namespace

const BigNumber BigNumber::Identity;
const BigNumber BigNumber::One(1);
const BigNumber BigNumber::Ten(10);
const BigNumber BigNumber::Hundred(100);
const BigNumber BigNumber::Thousand(1, 1);
const BigNumber BigNumber::MaxValue(1, 10'000);

BigNumber::BigNumber(double mantissa, int exponent) {
    if (std::isnan(mantissa)) throw ArgumentError("가수는 NaN일 수 없습니다.");
    if (std::isinf(mantissa)) throw ArgumentError("가수는 무한대일 수 없습니다.");
    if (exponent < 0) throw OutOfRangeError("지수는 0보다 작을 수 없습니다.");
    // Leaves zero with exponent 0, whatever exponent was given, so a negative product or quotient
    // also ends as zero.
    if (mantissa <= 0) return;
    Normalize(mantissa, exponent);
    _exponent = exponent;
    // The fraction may go only after normalising: 0.5 with exponent 1 has become 500 by now, not
    // 0.
    _mantissa = exponent == 0 ? std::floor(mantissa) : mantissa;
}

BigNumber BigNumber::operator+(BigNumber other) const {
    return Combine(std::max(*this, other), std::min(*this, other), 1);
}

BigNumber BigNumber::operator-(BigNumber other) const {
    // Besides keeping the result from going below zero, this makes sure that Combine gets the
    // greater value first.
    return *this <= other ? BigNumber() : Combine(*this, other, -1);
}

BigNumber BigNumber::operator/(double divider) const {
    RequireDivider(divider);
    return {_mantissa / divider, _exponent};
}

float BigNumber::operator/(BigNumber divider) const {
    RequireDivider(divider._mantissa);
    const double ratio = _mantissa / divider._mantissa * GetPowerOfBase(_exponent - divider._exponent);
    // Converting a double beyond the range of float is undefined, hence the cap.
    return static_cast<float>(std::min<double>(ratio, std::numeric_limits<float>::max()));
}

BigNumber BigNumber::Add(std::span<const BigNumber> numbers) {
    BigNumber sum;
    // The maximum of an empty range is undefined, so an empty list is handled apart.
    const int largest = numbers.empty() ? 0 : std::ranges::max(numbers)._exponent;
    for (const BigNumber number : numbers) {
        // Measured against the largest term: if that has exponent 5, terms of exponent 3 and up
        // are added, and smaller ones are not first summed among themselves.
        if (number._exponent >= largest - ExponentDiffMax) sum = sum + number;
    }
    return sum;
}

BigNumber::Comparison BigNumber::Compare(BigNumber left, BigNumber right) {
    const int gap = std::abs(left._exponent - right._exponent);
    return {.IsAtLeast = left >= right, .IsSameExponent = gap == 0, .IsExpDiffTwoOrBigger = gap > 1};
}

double BigNumber::Sqrt() const {
    // Halves the exponent and keeps an odd power under the root: 1.6 with exponent 3 gives the
    // root of 1600, 40, times 1000.
    return std::sqrt(GetPowerOfBase(_exponent % 2) * _mantissa) * GetPowerOfBase(_exponent / 2);
}

double BigNumber::GetProportion(BigNumber whole) const {
    // Also catches a whole of zero, so the division below never has a zero divisor.
    if (*this >= whole) return 1;
    const int gap = whole._exponent - _exponent;
    return gap > 1 ? 0 : _mantissa / (whole._mantissa * GetPowerOfBase(gap));
}

double BigNumber::ToDouble() const {
    // A large exponent makes the power infinite, and the minimum turns that into the greatest
    // finite double.
    return std::min(_mantissa * GetPowerOfBase(_exponent), std::numeric_limits<double>::max());
}

int BigNumber::ToInteger() const {
    // From exponent 2 on, the value is at least 1,000,000 and so above the cap.
    return _exponent > 1 ? MaxDisplayValue : TruncateToInt(ToDouble());
}

std::string BigNumber::ToString() const {
    const std::string suffix = GetConvertedExponent(_exponent);
    // From 10 up the decimals are dropped: 12.7 with exponent 1 is written "12a", but 1.5 is
    // written "1.5a".
    const bool isWhole = _exponent == 0 || _mantissa >= 10;
    return isWhole ? ConcatenateFast(TruncateToInt(_mantissa), suffix) : ConcatenateMantissa(_mantissa, suffix);
}

std::string BigNumber::ConcatenateFast(int number, std::string_view suffix) {
    return std::to_string(number).append(suffix);
}

std::string BigNumber::ConcatenateMantissa(double number, std::string_view suffix) {
    const int thousandths = TruncateToInt(number * 1000);
    // For 1.5 the text ".500" is trimmed to ".5"; for 2, ".000" vanishes together with its point.
    const std::string decimals = TrimEnd(fmt::format(".{:03}", std::max(thousandths % 1000, 0)), ".0");
    return fmt::format("{}{}{}", thousandths / 1000, decimals, suffix);
}

std::string BigNumber::ToInvariantString() const {
    return fmt::format("{}_{}", _mantissa, _exponent);
}

std::int32_t BigNumber::GetHashCode() const {
    const auto bits = std::bit_cast<std::uint64_t>(_mantissa);
    const auto folded = static_cast<std::uint32_t>(bits ^ (bits >> 32));
    // The sum is unsigned because it may overflow, which wraps here but would be undefined for a
    // signed type.
    return static_cast<std::int32_t>((17u * 31u + static_cast<std::uint32_t>(_exponent)) * 31u + folded);
}

void BigNumber::Describe(JsonFields& fields) {
    fields("_exponent", _exponent);
    fields("_mantissa", _mantissa);
    // Sends what was read through the constructor, so a stored 1500 with exponent 0 becomes 1.5
    // with exponent 1, and invalid values throw.
    if (fields.IsReading()) *this = BigNumber(_mantissa, _exponent);
}

double BigNumber::GetPowerOfBase(int exponent) {
    // A negative exponent gives 0, not a fraction; division by a BigNumber relies on this.
    return exponent < 0 ? 0 : std::pow(BaseValue, exponent);
}

void BigNumber::Normalize(double& mantissa, int& exponent) {
    if (mantissa <= 0 || !std::isfinite(mantissa)) return;
    for (; mantissa >= BaseValue; exponent = SaturatingAdd(exponent, 1)) mantissa /= BaseValue;
    for (; mantissa < 1 && exponent > 0; --exponent) mantissa *= BaseValue;
}

std::string BigNumber::GetConvertedExponent(int exponent) {
    std::string letters;
    // There is no letter for zero, hence the minus one: 26 gives "z", and 27 gives "a" with 1 left
    // over, so "aa".
    for (; exponent > 0; exponent = (exponent - 1) / LetterCount) {
        letters.insert(letters.begin(), static_cast<char>('a' + (exponent - 1) % LetterCount));
    }
    return letters;
}

int BigNumber::GetConvertedExponent(std::string_view letters) {
    // The empty text gives -1 too, although exponent 0 is written that way.
    if (letters.empty() || !std::ranges::all_of(letters, IsAsciiLetter)) return -1;
    if (letters.size() > 2) {
        throw ArgumentError(fmt::format("지수 문자열이 너무 깁니다: {}. 최대 2자까지 지원됩니다.", letters));
    }
    int exponent = 0;
    // For "ab" this is 1 * 26 + 2 = 28.
    for (const char letter : ToLower(letters)) exponent = exponent * LetterCount + (letter - 'a' + 1);
    return exponent;
}

}  // namespace qm
