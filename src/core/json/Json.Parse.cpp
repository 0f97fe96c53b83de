#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "core/Error.h"
#include "core/json/Json.h"

namespace qm {
namespace {

/// A number of a text beyond a double's range, counted among the text's numbers in the order that they come.
struct NumberBeyondRange {
    std::size_t Ordinal = 0;
    bool IsNegative = false;
};

/// The library's error for such a number.
constexpr int NumberOverflowError = 406;

/// Builds the tree from the parser's events.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    explicit TreeBuilder(bool isSalvaging = false, std::span<const NumberBeyondRange> beyondRange = {})
        : _isSalvaging(isSalvaging), _beyondRange(beyondRange) {}

    Json Root;
    std::string Failure;
    bool HasCutDeepValues = false;
    /// The read stopped at a number beyond a double's range.
    bool HasMetNumberBeyondRange = false;
    /// Where a failed read stopped.
    std::size_t FailedAt = 0;

    bool Read(std::string_view text) { return nlohmann::json::sax_parse(text, this); }

    /// After a failed read: the failure came after the root's value was whole.
    bool IsRootWhole() const { return _isRootWhole; }
    /// After a failed read inside the root container: leaves it holding only the members or items read whole. False
    /// when no container was begun.
    bool KeepWholeMembers();

    bool null() override { return Leaf(nullptr); }
    bool boolean(bool value) override { return Leaf(value); }
    bool number_integer(std::int64_t value) override { return Number(value); }
    bool number_unsigned(std::uint64_t value) override {
        return std::in_range<std::int64_t>(value) ? Number(value) : Number(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Number(value); }
    bool string(std::string& value) override { return Leaf(value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::Object()); }
    bool start_array(std::size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(std::string& name) override {
        if (_cutDepth > 0) return true;
        JsonObject& members = _open.back()->AsObject();
        if (IsAtRoot()) {
            _isLastRootMemberWhole = false;
            _lastRootKey = name;
            const Json* earlier = members.Find(name);
            _replacedRootMember = earlier ? std::optional(*earlier) : std::nullopt;
        }
        _slot = &members[name];
        return true;
    }

    /// The library's own message quotes the text, which may hold a token or a player's words.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) override {
        Failure = "Malformed JSON near byte " + std::to_string(position) + ".";
        FailedAt = position;
        HasMetNumberBeyondRange = error.id == NumberOverflowError;
        return false;
    }

private:
    /// The next event is a member or item of the root container.
    bool IsAtRoot() const { return _open.size() == 1; }

    Json& Place(Json&& value) {
        if (!_slot) return _open.back()->Add(std::move(value));
        return *std::exchange(_slot, nullptr) = std::move(value);
    }

    bool Leaf(Json&& value) {
        if (_cutDepth > 0) return true;
        // A number ends where the text does, so one just before a break may be the start of a longer one.
        if (IsAtRoot()) _isLastRootMemberWhole = !value.IsNumber();
        if (_open.empty()) _isRootWhole = true;
        Place(std::move(value));
        return true;
    }

    /// One that stood beyond a double's range is an infinity, which no field reads.
    bool Number(Json&& value) {
        const std::size_t ordinal = _numbersRead++;
        if (_nextBeyondRange < _beyondRange.size() && _beyondRange[_nextBeyondRange].Ordinal == ordinal) {
            constexpr double infinity = std::numeric_limits<double>::infinity();
            value = _beyondRange[_nextBeyondRange++].IsNegative ? -infinity : infinity;
        }
        return Leaf(std::move(value));
    }

    bool Open(Json&& container) {
        if (_cutDepth > 0) {
            ++_cutDepth;
            return true;
        }
        if (std::ssize(_open) >= Json::MaxDepth) {
            if (!_isSalvaging) {
                Failure = "The JSON is nested too deeply.";
                return false;
            }
            // Null, so that what is read stays within the depth that a parse takes.
            Place(nullptr);
            HasCutDeepValues = true;
            _cutDepth = 1;
            return true;
        }
        if (IsAtRoot()) _isLastRootMemberWhole = false;
        _open.push_back(&Place(std::move(container)));
        return true;
    }

    bool Close() {
        if (_cutDepth > 0) {
            --_cutDepth;
            return true;
        }
        _open.pop_back();
        if (IsAtRoot()) _isLastRootMemberWhole = true;
        if (_open.empty()) _isRootWhole = true;
        return true;
    }

    bool _isSalvaging;
    std::span<const NumberBeyondRange> _beyondRange;
    std::size_t _nextBeyondRange = 0;
    std::size_t _numbersRead = 0;
    /// How deep inside a container that is cut the parser is; 0 outside one.
    int _cutDepth = 0;
    std::vector<Json*> _open;
    /// Where the next value goes; none inside an array.
    Json* _slot = &Root;
    bool _isRootWhole = false;
    bool _isLastRootMemberWhole = true;
    std::string _lastRootKey;
    /// What the root member being read had before, when its key came a second time.
    std::optional<Json> _replacedRootMember;
};

bool TreeBuilder::KeepWholeMembers() {
    if (_open.empty() || _isLastRootMemberWhole) return !_open.empty();
    if (Root.IsArray()) {
        Root.AsArray().pop_back();
    } else if (_replacedRootMember) {
        *Root.Find(_lastRootKey) = std::move(*_replacedRootMember);
    } else {
        Root.Remove(_lastRootKey);
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The length of the JSON number that the text begins with, as the library reads it; 0 where it begins with none.
std::size_t LengthOfNumber(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t first = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return at > first;
    };
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else if (!digits()) {
        return 0;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) return 0;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return 0;
    }
    return at;
}

bool IsBeyondDoubleRange(std::string_view number) {
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc::result_out_of_range)
        return false;
    // A number too near zero is out of range too, and the library reads it as zero or as a denormal.
    return !nlohmann::json::accept(number);
}

/// The text with each number beyond a double's range put as a zero padded to its length, so that the library reads
/// on past it and every position stays, and those numbers.
struct TextWithinRange {
    std::string Text;
    std::vector<NumberBeyondRange> Numbers;
};

TextWithinRange PutNumbersWithinRange(std::string_view text) {
    TextWithinRange within{std::string(text), {}};
    std::size_t ordinal = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\') ++at;
            }
            ++at;
            continue;
        }
        // Where no number begins, the library stops anyway, and nothing after it counts.
        const std::size_t length = c == '-' || IsDigit(c) ? LengthOfNumber(text.substr(at)) : 0;
        if (length == 0) {
            ++at;
            continue;
        }
        if (IsBeyondDoubleRange(text.substr(at, length))) {
            within.Numbers.push_back({ordinal, c == '-'});
            within.Text.replace(at, length, "0" + std::string(length - 1, ' '));
        }
        ++ordinal;
        at += length;
    }
    return within;
}

}  // namespace

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    if (!builder.Read(text)) throw FormatError(builder.Failure);
    return std::move(builder.Root);
}

std::optional<Json> Json::TryParse(std::string_view text) {
    TreeBuilder builder;
    if (!builder.Read(text)) return std::nullopt;
    return std::move(builder.Root);
}

Json Json::ParseSalvaging(std::string_view text, Salvage& salvage) {
    salvage = {};
    auto reader = std::make_unique<TreeBuilder>(true);
    bool isRead = reader->Read(text);
    // The library stops at a number beyond a double's range. As an infinity, which no field reads, it costs what holds
    // it no more than a value of the wrong kind would, and the rest of the text reads as stored.
    TextWithinRange within;
    if (!isRead && reader->HasMetNumberBeyondRange) {
        within = PutNumbersWithinRange(text);
        reader = std::make_unique<TreeBuilder>(true, within.Numbers);
        isRead = reader->Read(within.Text);
    }
    TreeBuilder& builder = *reader;
    if (!isRead) {
        if (builder.IsRootWhole()) {
            salvage.PassedOver = "text after the JSON";
        } else if (builder.KeepWholeMembers()) {
            salvage.PassedOver = fmt::format("the text from byte {} on, where it breaks off", builder.FailedAt);
            salvage.IsBrokenOff = true;
        } else {
            throw FormatError(builder.Failure);
        }
    }
    if (builder.HasCutDeepValues) {
        salvage.PassedOver +=
            fmt::format("{}values nested deeper than {}", salvage.PassedOver.empty() ? "" : " and ", MaxDepth);
    }
    return std::move(builder.Root);
}

}  // namespace qm
