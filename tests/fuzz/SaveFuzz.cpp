#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Error.h"
#include "core/Log.h"
#include "core/json/JsonFields.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveMigrations.h"

namespace {

using namespace qm;

/// What a text holds whole, told apart from the game's own reader.
struct WholePart {
    nlohmann::json Root;
    bool IsBrokenOff = false;
};

/// Stands, as a text in JSON, for a number beyond a double's range, which the game reads as no field's value.
constexpr std::string_view BeyondRangeMark = R"("\u0000beyond a double's range")";

/// Finds the first number beyond a double's range, where the library stops.
class BeyondRangeFinder final : public nlohmann::json::json_sax_t {
public:
    std::optional<std::pair<std::size_t, std::string>> Found;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error) override {
        constexpr int NumberOverflow = 406;
        if (error.id == NumberOverflow) Found.emplace(position, token);
        return false;
    }
};

/// The text with each number beyond a double's range put as the mark, one at a time, as the library finds them.
std::string MarkNumbersBeyondRange(std::string text) {
    for (;;) {
        BeyondRangeFinder finder;
        nlohmann::json::sax_parse(text, &finder);
        if (!finder.Found) return text;
        const auto& [end, number] = *finder.Found;
        const std::size_t start = text.rfind(number, end);
        if (start == std::string::npos) std::abort();
        text.replace(start, number.size(), BeyondRangeMark);
    }
}

/// Each mark made an infinity, as the game's salvaging reader gives such a number.
void PutInfinities(Json& value) {
    static const std::string mark = Json::Parse(BeyondRangeMark).AsString();
    if (value.IsString() && value.AsString() == mark) value = std::numeric_limits<double>::infinity();
    if (value.IsArray()) {
        for (Json& item : value.AsArray()) PutInfinities(item);
    }
    if (value.IsObject()) {
        for (auto& [key, member] : value.AsObject()) PutInfinities(member);
    }
}

/// A text that breaks off holds the longest start of it that is a document once its root is closed. A number just
/// before the break may have been cut, so no start ends in one unless what follows it (past any white space), before
/// the break, closed it.
std::optional<WholePart> ReadWholePart(std::string_view text) {
    // The library stops at a number beyond a double's range; the game reads on past it.
    const std::string marked = MarkNumbersBeyondRange(std::string(text));
    text = marked;
    std::size_t breakAt = 0;
    try {
        return WholePart{nlohmann::json::parse(text)};
    } catch (const nlohmann::json::parse_error& error) {
        // The library counts the byte that broke the text as read.
        breakAt = std::min(error.byte, text.size());
    }
    const auto isClosedNumber = [&](std::size_t end) {
        if (!std::isdigit(static_cast<unsigned char>(text[end - 1]))) return false;
        const std::size_t next = text.find_first_not_of(" \t\n\r", end);
        return next != std::string_view::npos && next + 1 < breakAt &&
               std::string_view(",}]").find(text[next]) != std::string_view::npos;
    };
    for (std::size_t end = breakAt; end > 0; --end) {
        if (std::string_view("}]\"el").find(text[end - 1]) == std::string_view::npos && !isClosedNumber(end)) continue;
        const std::string_view start = text.substr(0, end);
        // Whole, and followed by text that is passed over.
        if (nlohmann::json::accept(start)) return WholePart{nlohmann::json::parse(start)};
        if (const std::string closed = std::string(start) + "}"; nlohmann::json::accept(closed)) {
            return WholePart{nlohmann::json::parse(closed), true};
        }
    }
    return std::nullopt;
}

/// The domains that are lost, as the game promises: those stored that cannot be read alone; in a text in domains, a
/// missing one, or one stored as null or as an empty object, that every such text holds, and at this build's schema
/// any such one; and in a text that breaks off, each that was not read whole. None when that cannot be told apart from
/// the reader itself.
std::optional<std::set<SaveDomain>> ExpectedLoss(const WholePart& whole) {
    static constexpr std::string_view AlwaysWritten[] = {"_meta", "_currency", "_progress", "_town", "_catsData"};
    const nlohmann::json& root = whole.Root;
    const auto isInDomains = std::ranges::any_of(EnumValues<SaveDomain>(), [&](SaveDomain domain) {
        return root.contains(std::string(SaveDomainRootKeys::ForDomain(domain)));
    });
    const nlohmann::json* schema = root.contains("_meta") && root["_meta"].is_object() ? &root["_meta"] : nullptr;
    schema = schema && schema->contains("_schemaVersion") ? &(*schema)["_schemaVersion"] : nullptr;
    const bool isThisSchema =
        schema && schema->is_number() && schema->get<double>() == PlayerSaveData::SaveSchemaVersion;

    std::set<SaveDomain> lost;
    for (const SaveDomain domain : EnumValues<SaveDomain>()) {
        const std::string key(SaveDomainRootKeys::ForDomain(domain));
        const bool isStored = root.contains(key);
        if (!isStored || root[key].is_null() || (root[key].is_object() && root[key].empty())) {
            const bool isCutOff = !isStored && whole.IsBrokenOff;
            if (isInDomains && (isCutOff || isThisSchema || std::ranges::count(AlwaysWritten, key) > 0)) {
                lost.insert(domain);
            }
            continue;
        }
        // Values nested deeper than the reader takes are cut by it, and the rule does not say how.
        auto stored = Json::TryParse(root[key].dump());
        if (!stored) return std::nullopt;
        PutInfinities(*stored);
        PlayerSaveData alone;
        try {
            ReadJson(*stored, alone.GetDomain(domain));
        } catch (const FormatError&) {
            lost.insert(domain);
        }
    }
    return lost;
}

}  // namespace

/// A text is either refused as malformed, or loads, as the game loads it, domain by domain, into a save that is stable:
/// written, read whole and repaired again, it gives the same text. What counts as lost is what the game promises to
/// lose; a flat text that breaks off, which has no domains to keep apart, is not read at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetFilter(LogLevel::Off);
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<PlayerSaveData> save;
    std::vector<PlayerSaveData::UnreadableDomain> unreadable;
    try {
        save = PlayerSaveData::DeserializeByDomain(text, unreadable);
        if (!save) return 0;
        const auto whole = ReadWholePart(text);
        if (!whole || !whole->Root.is_object()) std::abort();
        const bool isFlat = std::ranges::none_of(EnumValues<SaveDomain>(), [&](SaveDomain domain) {
            return whole->Root.contains(std::string(SaveDomainRootKeys::ForDomain(domain)));
        });
        if (isFlat && whole->IsBrokenOff) std::abort();
        if (const auto expected = ExpectedLoss(*whole)) {
            std::set<SaveDomain> lost;
            for (const auto& domain : unreadable) lost.insert(domain.Domain);
            if (lost != *expected) std::abort();
        }
        MigrateSave(*save, save->SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    } catch (const FormatError&) {
        return 0;
    }
    save->InitializeRuntimeState();
    save->MendRepeatedInstanceIds();
    for (const auto& event : save->LiveOps().LiveOpsEvents()) {
        if (!event->Progress) continue;
        event->Progress->MarkRewardsCollected();
        if (!event->Progress->CollectMissedRewards().empty()) std::abort();
    }

    const std::string written = save->Serialize();
    const auto reread = PlayerSaveData::Deserialize(written);
    reread->InitializeRuntimeState();
    if (reread->Serialize() != written) std::abort();
    return 0;
}
