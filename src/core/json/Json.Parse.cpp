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
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        Failure = "Malformed JSON near byte " + std::to_string(position) + ".";
        FailedAt = position;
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
    TreeBuilder builder(true);
    if (!builder.Read(text)) {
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
