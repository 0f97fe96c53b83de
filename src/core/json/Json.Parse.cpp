#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Error.h"
#include "core/json/Json.h"

namespace qm {
namespace {

/// Builds the tree from the parser's events.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    explicit TreeBuilder(bool isSalvaging = false) : _isSalvaging(isSalvaging) {}

    Json Root;
    std::string Failure;
    bool HasCutDeepValues = false;

    /// Unless strict, the text after the first value is not read.
    bool Read(std::string_view text, bool isStrict = true) {
        return nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json, isStrict);
    }

    bool null() override { return Leaf(nullptr); }
    bool boolean(bool value) override { return Leaf(value); }
    bool number_integer(std::int64_t value) override { return Leaf(value); }
    bool number_unsigned(std::uint64_t value) override {
        return std::in_range<std::int64_t>(value) ? Leaf(value) : Leaf(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Leaf(value); }
    bool string(std::string& value) override { return Leaf(value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::Object()); }
    bool start_array(std::size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(std::string& name) override {
        if (_cutDepth == 0) _slot = &_open.back()->AsObject()[name];
        return true;
    }

    /// The library's own message quotes the text, which may hold a token or a player's words.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        Failure = "Malformed JSON near byte " + std::to_string(position) + ".";
        return false;
    }

private:
    Json& Place(Json&& value) {
        if (!_slot) return _open.back()->Add(std::move(value));
        return *std::exchange(_slot, nullptr) = std::move(value);
    }

    bool Leaf(Json&& value) {
        if (_cutDepth == 0) Place(std::move(value));
        return true;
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
        _open.push_back(&Place(std::move(container)));
        return true;
    }

    bool Close() {
        if (_cutDepth > 0) {
            --_cutDepth;
        } else {
            _open.pop_back();
        }
        return true;
    }

    bool _isSalvaging;
    /// How deep inside a container that is cut the parser is; 0 outside one.
    int _cutDepth = 0;
    std::vector<Json*> _open;
    /// Where the next value goes; none inside an array.
    Json* _slot = &Root;
};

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

Json Json::ParseSalvaging(std::string_view text, std::string& passedOver) {
    passedOver.clear();
    TreeBuilder whole(true);
    if (whole.Read(text)) {
        if (whole.HasCutDeepValues) passedOver = fmt::format("values nested deeper than {}", MaxDepth);
        return std::move(whole.Root);
    }
    // Read again only as far as the first value's end: a text that fails before it fails again.
    TreeBuilder first(true);
    if (!first.Read(text, false)) throw FormatError(whole.Failure);
    passedOver = "text after the JSON";
    if (first.HasCutDeepValues) passedOver += fmt::format(" and values nested deeper than {}", MaxDepth);
    return std::move(first.Root);
}

}  // namespace qm
