/*
 * Fills the holes of a text pattern with arguments and writes numbers under format patterns. Fill
 * scans the braces and hands each hole to FillHole, which picks the argument and pads what its
 * ToString returns. Numbers go on to WriteNumber, which chooses between a standard letter pattern
 * and a picture. Both round and lay out through Decimal, which works on the digits of the shortest
 * text and not on the binary value.
 */
#include "core/text/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

constexpr std::size_t NotFound = std::string_view::npos;

/// A number as its decimal digits, so that rounding sees what a reader would see: 2.675 goes up to 2.68.
class Decimal {
public:
    /// From the shortest text of a finite number, such as "-12.5" or "1e-07".
    explicit Decimal(std::string_view text) : _isNegative(text.starts_with('-')) {
        if (_isNegative) text.remove_prefix(1);
        const std::string_view mantissa = text.substr(0, text.find('e'));
        // "-12.5" gives the digits "125" with the point at 2. "1e-07" starts as "1" with the point
        // at 1, and the shift by -7 makes it "0000001" with the point at 0.
        _digits = ReplaceAll(mantissa, ".", "");
        _point = static_cast<int>(std::min(mantissa.find('.'), mantissa.size()));
        if (mantissa.size() < text.size()) Shift(ParseInt(text.substr(mantissa.size() + 1)).value_or(0));
    }

    // Rounding happens at MaxDecimals; zeros at the end are then cut, but not below MinDecimals.
    struct Layout {
        std::size_t MinWholeDigits = 1;
        std::size_t MinDecimals = 0;
        std::size_t MaxDecimals = 0;
        bool IsGrouped = false;
    };

    /// Multiplies by a power of ten.
    Decimal& Shift(int places) {
        _point += places;
        // The point must not be negative, as Rounded converts it to an unsigned size. Zeros in
        // front make up for it. A point past the last digit is fine, since Rounded pads there.
        if (_point < 0) _digits.insert(0, static_cast<std::size_t>(-std::exchange(_point, 0)), '0');
        return *this;
    }

    // 1234.5 with two fixed decimals and grouping: Rounded gives "0123450", which splits into
    // "01234" and "50" and ends as "1,234.50".
    std::string Write(const Layout& layout) const {
        const std::string digits = Rounded(layout.MaxDecimals);
        const std::size_t point = digits.size() - layout.MaxDecimals;

        // This removes the spare zero too, and leaves nothing of a plain 0. With no minimum of
        // whole digits, 0.5 is therefore written ".5".
        std::string whole = TrimStart(digits.substr(0, point), "0");
        if (whole.size() < layout.MinWholeDigits) whole.insert(0, layout.MinWholeDigits - whole.size(), '0');
        // The signed size matters: two digits give -1 and skip the loop. Grouping follows the
        // padding, so 12 under "0,000" becomes "0,012".
        for (auto end = std::ssize(whole) - 3; layout.IsGrouped && end > 0; end -= 3) {
            whole.insert(whole.begin() + end, ',');
        }

        std::string decimals = TrimEnd(digits.substr(point), "0");
        decimals.resize(std::max(decimals.size(), layout.MinDecimals), '0');

        // Looks at the rounded digits, so -0.004 with two decimals is "0.00" without a minus.
        const bool showsSign = _isNegative && digits.find_first_not_of('0') != NotFound;
        return fmt::format("{}{}{}{}", showsSign ? "-" : "", whole, decimals.empty() ? "" : ".", decimals);
    }

private:
    /// The digits down to the last decimal, behind a spare zero that takes the carry.
    std::string Rounded(std::size_t decimals) const {
        // 9.99 to one decimal: "0999" is cut to "099", the dropped 9 carries, and "100" is read as
        // 10.0. The leading zero is never a 9, so the carry loop ends there at the latest.
        std::string digits = '0' + _digits;
        const std::size_t kept = 1 + static_cast<std::size_t>(_point) + decimals;
        // Must be read before the resize cuts that digit off. Only the first dropped digit
        // decides, whatever the sign.
        bool carry = kept < digits.size() && digits[kept] >= '5';
        digits.resize(kept, '0');
        for (auto digit = digits.rbegin(); carry; ++digit) {
            carry = *digit == '9';
            *digit = carry ? '0' : static_cast<char>(*digit + 1);
        }
        return digits;
    }

    bool _isNegative;
    std::string _digits;
    int _point = 0;
};

std::string WritePicture(Decimal number, std::string_view pattern) {
    const std::size_t start = pattern.find_first_of("0#.");
    // Without a digit place the pattern is plain text. Past this check start is a valid position.
    if (pattern.find_first_of("0#") == NotFound) return std::string(pattern);
    // "#,##0.0 kg" splits into the picture "#,##0.0" and the tail " kg", so 1234.56 becomes
    // "1,234.6 kg".
    const std::string_view picture = pattern.substr(start, pattern.find_first_not_of("0#.,", start) - start);
    const std::string_view whole = picture.substr(0, picture.find('.'));
    // The minimum keeps substr from throwing when the picture has no point.
    const std::string_view decimals = picture.substr(std::min(whole.size() + 1, picture.size()));

    // The percent sign may stand anywhere and is kept as text: 0.25 under "0%" is "25%".
    if (pattern.find('%') != NotFound) number.Shift(2);
    const std::string digits = number.Write({
        .MinWholeDigits = static_cast<std::size_t>(std::ranges::count(whole, '0')),
        .MinDecimals = static_cast<std::size_t>(std::ranges::count(decimals, '0')),
        .MaxDecimals = decimals.size(),
        .IsGrouped = whole.find(',') != NotFound,
    });
    return fmt::format("{}{}{}", pattern.substr(0, start), digits, pattern.substr(start + picture.size()));
}

template <class Number>
std::string WriteNumber(Number value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const std::string shortest = fmt::format("{}", value);
    // Has to come before substr(1) and pattern[0], which need at least one character.
    if (pattern.empty()) return shortest;

    // A standard pattern is a letter and at most two digits, which also bounds what outside text can ask for.
    const std::string_view digits = pattern.substr(1);
    if (!IsAsciiLetter(pattern[0]) || digits.size() > 2 || !std::ranges::all_of(digits, IsAsciiDigit)) {
        return WritePicture(Decimal(shortest), pattern);
    }
    const auto count = static_cast<std::size_t>(ParseInt(digits).value_or(0));
    // "F" means two decimals, but "F0" means none, so an absent count differs from a zero here.
    const std::size_t decimals = digits.empty() ? 2 : count;
    // Negative integers show their 64-bit two's complement. A float or double under "X" falls
    // through to the shortest form.
    if constexpr (std::integral<Number>) {
        if (pattern[0] == 'x') return fmt::format("{:0{}x}", static_cast<std::uint64_t>(value), count);
        if (pattern[0] == 'X') return fmt::format("{:0{}X}", static_cast<std::uint64_t>(value), count);
    }
    switch (ToUpper(static_cast<char32_t>(pattern[0]))) {
        case 'D': return Decimal(shortest).Write({.MinWholeDigits = std::max<std::size_t>(count, 1)});
        case 'F': return Decimal(shortest).Write({1, decimals, decimals, false});
        case 'N': return Decimal(shortest).Write({1, decimals, decimals, true});
        case 'P': return Decimal(shortest).Shift(2).Write({1, decimals, decimals, true}) + " %";
        default: return shortest;
    }
}

/// The text for what stands between a pair of braces: "index[,width][:pattern]".
std::optional<std::string> FillHole(std::string_view hole, std::span<const FormatArg> args) {
    constexpr int MaxWidth = 256;
    // Cutting at the first colon keeps the comma of a picture, as in "0:#,0", from being taken for
    // a width.
    const std::string_view head = hole.substr(0, hole.find(':'));
    const std::string_view indexText = head.substr(0, head.find(','));
    const auto index = ParseInt(indexText);
    const auto width = indexText == head ? 0 : ParseInt(head.substr(indexText.size() + 1));
    if (!index || *index < 0 || *index >= std::ssize(args)) return std::nullopt;
    // Bounds the padding that a pattern can ask for. A comma with no number after it also fails
    // here.
    if (!width || *width < -MaxWidth || *width > MaxWidth) return std::nullopt;

    const std::string_view pattern = hole.substr(std::min(head.size() + 1, hole.size()));
    const std::string text = args[static_cast<std::size_t>(*index)].ToString(pattern);
    // Longer text is not cut, as the padding stops at zero. A negative width puts the spaces after
    // the text.
    const std::string padding(static_cast<std::size_t>(std::max(std::abs(*width) - Utf16Length(text), 0)), ' ');
    return *width < 0 ? text + padding : padding + text;
}

// IsComplete turns false as soon as one brace is left standing.
struct Filled {
    std::string Text;
    bool IsComplete = true;
};

Filled Fill(std::string_view pattern, std::span<const FormatArg> args) {
    Filled result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char character = pattern[i];
        if (character != '{' && character != '}') {
            result.Text += character;
            continue;
        }
        const std::size_t next = pattern.find_first_of("{}", i + 1);
        // A match at i + 1 rules out NotFound, so indexing with next is in range.
        if (next == i + 1 && pattern[next] == character) {
            result.Text += character;
            i = next;
            continue;
        }
        const bool isHole = character == '{' && next != NotFound && pattern[next] == '}';
        if (const auto text = isHole ? FillHole(pattern.substr(i + 1, next - i - 1), args) : std::nullopt) {
            result.Text += *text;
            // Lands on the closing brace, which the loop's own step then passes.
            i = next;
        } else {
            // Only this brace is copied and the scan resumes right behind it, so "{x {0}" with 5
            // still gives "{x 5".
            result.Text += character;
            result.IsComplete = false;
        }
    }
    return result;
}

}  // namespace

std::string FormatArg::ToString(std::string_view pattern) const {
    return std::visit(
        [pattern]<class T>(const T& value) {
            if constexpr (std::same_as<T, std::string>) {
                return value;
            } else if constexpr (std::same_as<T, DateTime>) {
                return value.Format(pattern.empty() ? "yyyy-MM-dd HH:mm:ss" : pattern);
            } else {
                // A float is held as a float, so its shortest text stays short.
                return WriteNumber(value, pattern);
            }
        },
        _value);
}

std::string FormatTextWith(std::string_view pattern, std::span<const FormatArg> args) {
    return Fill(pattern, args).Text;
}

std::optional<std::string> TryFormatText(std::string_view pattern, std::span<const FormatArg> args) {
    Filled result = Fill(pattern, args);
    if (!result.IsComplete) return std::nullopt;
    // A member of a local is not moved implicitly on return.
    return std::move(result.Text);
}

}  // namespace qm
