/*
 * Writes dates as text and reads them back. Tokenize cuts a pattern into runs, which Format turns
 * into text one by one and TryParseExact hands to a DateReader in the same order. TryParse and
 * TryParseUtc use no pattern but the reader's ReadIso, which accepts several forms. The reader
 * consumes its text from the front and gathers fields; Result comes last, once every step has
 * matched, and checks the date as a whole.
 */
#include <fmt/format.h>

#include <array>
#include <span>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

namespace qm {
namespace {

constexpr std::string_view RoundTripPattern = "yyyy-MM-dd'T'HH:mm:ss.fffffffK";
constexpr std::string_view HttpPattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
constexpr std::size_t FractionDigits = 7;
// The order follows DayOfWeek, with Sunday at 0, since the weekday is used as the index. The names
// are English in every language.
constexpr std::array<std::string_view, 7> DayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// A run of one pattern letter, or literal text (whose letter is 0).
struct Token {
    char Letter;
    // A view into the pattern, which must outlive the tokens.
    std::string_view Text;
};

std::vector<Token> Tokenize(std::string_view pattern) {
    // A single letter stands for a complete pattern, which is then cut up like any other.
    if (pattern == "o" || pattern == "O") pattern = RoundTripPattern;
    if (pattern == "r" || pattern == "R") pattern = HttpPattern;

    std::vector<Token> tokens;
    while (!pattern.empty()) {
        const char first = pattern.front();
        std::size_t length = 0;
        if (first == '\'') {
            // For "'T'" the closing quote is at 2, so the text is the one character between and
            // the token uses up 3. Without a closing quote the text runs to the end and the length
            // comes out one too large, which the limit below absorbs.
            tokens.push_back({0, pattern.substr(1, pattern.find('\'', 1) - 1)});
            length = tokens.back().Text.size() + 2;
        } else {
            const bool isField = std::string_view("yMdHhmsfK").find(first) != std::string_view::npos;
            // A run of one repeated character is one token, so "HH" is the field H with width 2.
            // Characters that are no field get the letter 0 and are copied or matched as they
            // stand.
            tokens.push_back({isField ? first : '\0', pattern.substr(0, pattern.find_first_not_of(first))});
            length = tokens.back().Text.size();
        }
        pattern.remove_prefix(std::min(length, pattern.size()));
    }
    return tokens;
}

std::string ZoneText(DateTime time) {
    // An unspecified time writes no zone at all.
    if (time.Kind() != DateTimeKind::Local) return time.Kind() == DateTimeKind::Utc ? "Z" : "";
    const TimeSpan offset = Clock::LocalOffset(time.ToUniversalTime());
    // The sign is written once, from the ticks, and Abs keeps it out of the numbers: three and a
    // half hours behind UTC gives "-03:30".
    return fmt::format("{}{:02}:{:02}", offset.Ticks() < 0 ? '-' : '+', offset.Abs().Hours(), offset.Abs().Minutes());
}

std::string TokenText(const Token& token, DateTime time) {
    const std::size_t width = token.Text.size();
    // The width is a minimum: it adds zeros but never cuts, so "M" writes 3 or 12 and "MM" writes
    // 03 or 12.
    const auto padded = [width](int value) { return fmt::format("{:0{}}", value, width); };
    switch (token.Letter) {
        case 'y': return padded(width <= 2 ? time.Year() % 100 : time.Year());
        case 'M': return width <= 2 ? padded(time.Month()) : std::string(MonthNames[time.Month() - 1]);
        case 'd': return width <= 2 ? padded(time.Day()) : std::string(DayNames[static_cast<int>(time.Weekday())]);
        case 'H': return padded(time.Hour());
        // Shifts by 11 so that midnight and noon become 12: 0 gives 11 + 1, 12 gives 11 + 1, and
        // 13 gives 0 + 1.
        case 'h': return padded((time.Hour() + 11) % 12 + 1);
        case 'm': return padded(time.Minute());
        case 's': return padded(time.Second());
        // All seven digits are written first, zeros in front included, and then cut without
        // rounding: 1,200,000 ticks are "1200000", and "fff" keeps "120".
        case 'f': return fmt::format("{:07}", time.Ticks() % TimeSpan::TicksPerSecond).substr(0, width);
        case 'K': return ZoneText(time);
        default: return std::string(token.Text);
    }
}

/// Takes a date's fields off the front of a text. Every step says whether it matched.
class DateReader {
public:
    explicit DateReader(std::string_view text) : _rest(text) {}

    bool ReadIso() {
        if (!(Number(_year, 4, 4) && SkipOneOf("-/.") && Number(_month) && SkipOneOf("-/.") && Number(_day))) {
            return false;
        }
        // After a "T" or a blank a time must follow; a date alone may go straight on to its zone.
        if (SkipOneOf("T ") && !ReadIsoTime()) return false;
        // A blank before the zone is optional, so the answer is not needed.
        Skip(" ");
        return Zone();
    }

    bool Read(const Token& token) {
        const std::size_t width = token.Text.size();
        // A weekday's name must be one of the seven, but the date comes from the other fields
        // alone.
        int weekday = 0;
        switch (token.Letter) {
            case 'y': return width > 2 ? Number(_year, 4, 4) : ShortYear();
            // The width is the least number of digits and two the most: "M" reads "3" and "12",
            // while "MM" does not accept "3".
            case 'M': return width > 2 ? Name(_month, MonthNames) : Number(_month, width);
            case 'd': return width > 2 ? Name(weekday, DayNames) : Number(_day, width);
            case 'H': return Number(_hour, width);
            case 'h': return MorningHour(width);
            case 'm': return Number(_minute, width);
            case 's': return Number(_second, width);
            // Fraction takes all digits it finds, so "fff" refuses both two and four.
            case 'f': return Fraction() == width;
            case 'K': return Zone();
            default: return Skip(token.Text);
        }
    }

    /// The time that was read: in UTC when the text named a zone, otherwise of the given kind.
    std::optional<DateTime> Result(DateTimeKind kind) const {
        // Text left over is a failure. Exists is asked first because the constructor throws for a
        // date that does not exist.
        if (!_rest.empty() || !DateTime::Exists(_year, _month, _day, _hour, _minute, _second)) return std::nullopt;
        const DateTime time = DateTime(_year, _month, _day, _hour, _minute, _second, kind) + _fraction;
        // An offset says how far the text is ahead of UTC, so it is subtracted: 14:05 at +02:00 is
        // 12:05 UTC.
        return _offset ? (time - *_offset).WithKind(DateTimeKind::Utc) : time;
    }

    // "Z" sets an offset of zero too, so it has to be told apart; "+00:00" counts as a named
    // offset.
    bool NamedAnOffset() const { return _offset && !_isZulu; }

private:
    bool ReadIsoTime() {
        if (!(Number(_hour) && Skip(":") && Number(_minute))) return false;
        if (!Skip(":")) return true;
        return Number(_second) && (!Skip(".") || Fraction() > 0);
    }

    bool Skip(std::string_view text) {
        // A mismatch consumes nothing, which lets callers treat a part as optional and go on.
        if (!_rest.starts_with(text)) return false;
        _rest.remove_prefix(text.size());
        return true;
    }

    bool SkipOneOf(std::string_view characters) {
        // At the end of the text the search gives npos, not 0, so nothing matches.
        return _rest.find_first_of(characters) == 0 && Skip(_rest.substr(0, 1));
    }

    std::optional<int> Digit() {
        if (_rest.empty() || !IsAsciiDigit(_rest.front())) return std::nullopt;
        const int digit = _rest.front() - '0';
        _rest.remove_prefix(1);
        return digit;
    }

    // Takes at most the maximum and leaves further digits for the next step: "1405" gives 14 and
    // keeps "05". Digits already taken are not put back on failure, so a caller has to give up
    // then.
    bool Number(int& value, std::size_t minDigits = 1, std::size_t maxDigits = 2) {
        value = 0;
        std::size_t count = 0;
        for (; count < maxDigits; ++count) {
            const auto digit = Digit();
            if (!digit) break;
            value = value * 10 + *digit;
        }
        return count >= minDigits;
    }

    bool ShortYear() {
        const bool matched = Number(_year, 2);
        // Two digits always mean this century's range, 2000 to 2099.
        _year += 2000;
        return matched;
    }

    bool MorningHour(std::size_t width) {
        const bool matched = Number(_hour, width) && _hour <= 12;
        // No pattern field tells morning from afternoon, so 12 becomes hour 0 and 1 to 11 stay.
        _hour %= 12;
        return matched;
    }

    bool Name(int& number, std::span<const std::string_view> names) {
        number = 0;
        // The search stops at the first match, which leaves the number as the name's place counted
        // from 1: "Mar" gives 3. Case must match.
        return std::ranges::any_of(names, [&](std::string_view name) {
            ++number;
            return Skip(name);
        });
    }

    /// Returns how many digits there were; those finer than a tick are dropped.
    std::size_t Fraction() {
        std::size_t count = 0;
        // The first digit is worth 1,000,000 ticks and each later one a tenth of that, so ".12"
        // adds 1,000,000 and 200,000. After the seventh digit the unit is 0: more digits are
        // counted but add nothing.
        for (std::int64_t unit = TimeSpan::TicksPerSecond / 10; const auto digit = Digit(); unit /= 10, ++count) {
            _fraction += TimeSpan(*digit * unit);
        }
        return count;
    }

    bool Zone() {
        _isZulu = SkipOneOf("Zz");
        if (_isZulu) _offset = TimeSpan::Zero();
        // The sign has to be looked at before SkipOneOf takes it away. A text without any zone
        // also matches and leaves the offset unset.
        const int sign = _rest.starts_with('-') ? -1 : 1;
        if (_isZulu || !SkipOneOf("+-")) return true;

        int hours = 0;
        int minutes = 0;
        // Hours need two digits. Minutes need two after a colon and may otherwise be missing, so
        // "+02:00", "+0200" and "+02" mean the same.
        if (!Number(hours, 2) || !Number(minutes, Skip(":") ? 2 : 0)) return false;
        _offset = TimeSpan::FromMinutes(sign * (hours * 60 + minutes));
        return hours <= 14 && minutes < 60;
    }

    std::string_view _rest;
    int _year = 1;
    int _month = 1;
    int _day = 1;
    int _hour = 0;
    int _minute = 0;
    int _second = 0;
    TimeSpan _fraction;
    std::optional<TimeSpan> _offset;
    bool _isZulu = false;
};

}  // namespace

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // The reader keeps only a view, so the trimmed text needs a variable that lives as long.
    const std::string trimmed = Trim(text);
    DateReader reader(trimmed);
    const auto time = reader.ReadIso() ? reader.Result(DateTimeKind::Unspecified) : std::nullopt;
    // Result gives UTC for a named offset; only then is the time moved to the device's zone. "Z"
    // stays Utc, and a text without a zone stays Unspecified.
    return time && reader.NamedAnOffset() ? time->ToLocalTime() : time;
}

std::optional<DateTime> DateTime::TryParseUtc(std::string_view text) {
    const std::string trimmed = Trim(text);
    DateReader reader(trimmed);
    return reader.ReadIso() ? reader.Result(DateTimeKind::Utc) : std::nullopt;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    DateReader reader(text);
    for (const Token& token : Tokenize(pattern)) {
        if (!reader.Read(token)) return std::nullopt;
    }
    return reader.Result(kind);
}

std::optional<DateTime> DateTime::TryParseHttp(std::string_view text) {
    // "GMT" is quoted text in this pattern and sets no offset, so the kind has to be given here.
    return TryParseExact(Trim(text), HttpPattern, DateTimeKind::Utc);
}

std::string DateTime::Format(std::string_view pattern) const {
    std::string text;
    for (const Token& token : Tokenize(pattern)) text += TokenText(token, *this);
    return text;
}

std::string DateTime::ToIso() const {
    // The fraction is trimmed on its own, before it is joined, so that zeros of the seconds
    // survive: ".1200000" becomes ".12", and ".0000000" vanishes with its point.
    const std::string fraction =
        TrimEnd(fmt::format(".{:0{}}", _ticks % TimeSpan::TicksPerSecond, FractionDigits), ".0");
    return Format("yyyy-MM-dd'T'HH:mm:ss") + fraction + ZoneText(*this);
}

}  // namespace qm
