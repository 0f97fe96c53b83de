/*
 * Expands the event list into a constant table of views and turns it, on first use, into a map of
 * definitions that own their text. Attribution tokens come from a separate resource and are joined
 * to the rows by event id. The map is then kept for the life of the process, so references and
 * pointers into it stay valid.
 */
#include "analytics/generated/AnalyticsEventCatalog.h"

#include <initializer_list>
#include <span>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/generated/EventMacros.h"
#include "core/Log.h"
#include "core/json/Json.h"
#include "core/text/Strings.h"
#include "engine/Resources.h"

namespace qm {
namespace {

// The list names a category by its member here, and the member's text is what ends up in the
// definition.
struct Categories {
    static constexpr std::string_view Basic = "기본", Commerce = "결제", Ads = "광고", Play = "플레이",
                                      LiveOps = "라이브옵스";
};

// A row views one of these arrays, so they need static storage; Define copies the names out.
struct Routes {
    static constexpr std::string_view Analytics[] = {ProviderNames::Analytics};
    static constexpr std::string_view Attribution[] = {ProviderNames::Attribution};
    static constexpr std::string_view Both[] = {ProviderNames::Analytics, ProviderNames::Attribution};
};

struct Kind {
    std::string_view Type;
    bool Required = true;
};

// OptionalText and LongFormText look the same in the catalog; they differ only in the builders'
// signatures.
struct Kinds {
    static constexpr Kind Text{"string"}, Int{"int"}, Long{"long"}, Double{"double"}, Bool{"bool"},
        OptionalText{"string", false}, LongFormText{"string", false};
};

struct ParamRow {
    std::string_view Key;
    Kind Of;
    std::string_view Description;
};

struct EventRow {
    std::string_view Id;
    std::string_view Name;
    std::string_view Category;
    AnalyticsEventPriority Priority;
    // Separated by single spaces, as Define splits them.
    std::string_view Tags;
    std::span<const std::string_view> Providers;
    std::string_view Description;
    // Holds no copy of the rows: the elements live as long as the static table that the list
    // initialises.
    std::initializer_list<ParamRow> Parameters;
};

// clang-format off
#define QM_EVENT_PARAM_ROW(kind, argument, key, description) ParamRow{key, Kinds::kind, description}
// Category, priority, route and kind are bare words in the list, pasted behind their scope here. A
// word without a matching member therefore stops the build instead of yielding a wrong row.
#define QM_EVENT(builder, id, name, category, priority, tags, route, description, ...) \
    {id, name, Categories::category, AnalyticsEventPriority::priority, tags, Routes::route, description, \
     {QM_EVENT_PARAMS(QM_EVENT_PARAM_ROW, __VA_ARGS__)}},
const EventRow Rows[] = {
#include "analytics/generated/EventList.inc"
};
// clang-format on

/// Without its tokens the catalog still routes; only the attribution service goes without.
Json ReadTokens() {
    Json tokens;
    // If reading or parsing throws, the assignment never happens and the tokens stay a default
    // Json.
    Guarded([&] { tokens = Json::Parse(Resources::Read("AttributionTokens", ".json").value_or("")); });
    return tokens;
}

GeneratedEventDefinition Define(const EventRow& row, const Json& tokens) {
    // Designated initialisers must keep the order in which the struct declares its fields.
    // Parameters is skipped here and filled below.
    GeneratedEventDefinition definition{.Id = std::string(row.Id),
                                        .Name = std::string(row.Name),
                                        .Description = std::string(row.Description),
                                        .Category = std::string(row.Category),
                                        .Priority = row.Priority,
                                        .Tags = Split(row.Tags, ' '),
                                        .TargetProviders = {row.Providers.begin(), row.Providers.end()},
                                        .AdjustToken = tokens[row.Id].StringOr()};
    for (const auto& [key, kind, description] : row.Parameters) {
        // Filled by position, so this depends on the field order of GeneratedEventParam; its
        // DefaultValue stays empty.
        definition.Parameters.push_back(
            {std::string(key), std::string(kind.Type), kind.Required, std::string(description)});
    }
    return definition;
}

}  // namespace

const OrderedMap<std::string, GeneratedEventDefinition>& AnalyticsEventCatalog::Events() {
    // The language runs this initialiser once, and other threads that arrive meanwhile wait for
    // it.
    static const auto events = [] {
        const Json tokens = ReadTokens();
        OrderedMap<std::string, GeneratedEventDefinition> all;
        for (const EventRow& row : Rows) all.Set(row.Id, Define(row, tokens));
        return all;
    }();
    return events;
}

}  // namespace qm
