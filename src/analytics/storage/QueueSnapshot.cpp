#include "analytics/storage/QueueSnapshot.h"

#include <array>

#include "analytics/queue/DispatchEnvelope.h"
#include "core/Encoding.h"
#include "core/Error.h"
#include "core/json/Json.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

/// The stored name of each alternative of `EventValue`, in its order.
constexpr std::array<std::string_view, std::variant_size_v<EventValue>> TypeNames{
    "null", "System.String", "System.Int32", "System.Int64", "System.Single", "System.Double", "System.Boolean"};

Json WriteValue(const EventValue& value) {
    return std::visit(
        []<class T>(const T& held) {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Json();
            } else {
                return Json(held);
            }
        },
        value);
}

Json WriteRecords(const std::vector<QueueRecord>& records) {
    Json array = Json::Array();
    for (const QueueRecord& record : records) {
        Json parameters = Json::Array();
        for (const auto& [key, value] : record.Parameters) {
            parameters.Add(
                Json::Object({{"key", key}, {"value", WriteValue(value)}, {"type", TypeNames[value.index()]}}));
        }
        array.Add(Json::Object({{"eventId", record.AnalyticsEventId},
                                {"dispatchId", record.DispatchId},
                                {"provider", record.ProviderName},
                                {"channel", record.Channel},
                                {"parameters", std::move(parameters)},
                                {"sizeBytes", record.SizeBytes},
                                {"enqueuedMs", record.EnqueuedAtMonotonicMs},
                                {"heldMs", record.HeldAtMonotonicMs}}));
    }
    return array;
}

std::string ReadText(const Json& value, std::string_view absent = {}) {
    return value.IsNull() ? std::string(absent) : value.AsString();
}

std::int64_t ReadInteger(const Json& value) {
    return value.IsNull() ? 0 : value.AsInt64();
}

EventValue ReadUntypedValue(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) return value.AsDouble();
    return value.IsString() ? value.AsString() : value.Dump();
}

EventValue ReadValue(const Json& value, std::string_view type) {
    if (value.IsNull()) return {};
    if (type.empty() || type == "null") return ReadUntypedValue(value);
    if (type == "System.Int32") return value.AsInt();
    if (type == "System.Int64") return value.AsInt64();
    if (type == "System.Single") return static_cast<float>(value.AsDouble());
    if (type == "System.Double") return value.AsDouble();
    if (type == "System.Boolean") return value.AsBool();
    return value.IsString() ? value.AsString() : value.Dump();
}

int ReadSize(const Json& stored, const QueueRecord& record, std::string_view version) {
    if (version == QueueSnapshotVersion::V3 && ReadInteger(stored["sizeBytes"]) > 0) return stored["sizeBytes"].AsInt();
    // Old documents hold the encoded event instead of its size.
    if (const auto payload = FromBase64(stored["payload"].StringOr()); payload && !payload->empty()) {
        return static_cast<int>(payload->size());
    }
    return EventSizeEstimator::Estimate(record.ProviderName, record.DispatchId, record.Parameters);
}

std::vector<QueueRecord> ReadRecords(const Json& array, std::string_view version) {
    std::vector<QueueRecord> records;
    for (const Json& stored : array.Items()) {
        QueueRecord record{.AnalyticsEventId = ReadText(stored["eventId"]),
                           .DispatchId = ReadText(stored["dispatchId"]),
                           .ProviderName = ReadText(stored["provider"]),
                           .Channel = ReadText(stored["channel"]),
                           .EnqueuedAtMonotonicMs = ReadInteger(stored["enqueuedMs"]),
                           .HeldAtMonotonicMs = ReadInteger(stored["heldMs"])};
        if (version != QueueSnapshotVersion::V1) {
            for (const Json& parameter : stored["parameters"].Items()) {
                record.Parameters.emplace_back(ReadText(parameter["key"]),
                                               ReadValue(parameter["value"], ReadText(parameter["type"])));
            }
        }
        record.SizeBytes = ReadSize(stored, record, version);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

std::string SerializeSnapshot(const QueueSnapshot& snapshot) {
    return Json::Object({{"version", snapshot.Version},
                         {"persistedAtUnixMs", snapshot.PersistedAtUnixMs},
                         {"pending", WriteRecords(snapshot.Pending)},
                         {"hold", WriteRecords(snapshot.Hold)}})
        .Dump();
}

QueueSnapshot DeserializeSnapshot(std::string_view text) {
    if (IsBlank(text)) return {};
    const Json document = Json::Parse(text);
    if (!document.IsObject()) throw FormatError("The snapshot is not a JSON object.");
    const std::string version = ReadText(document["version"], QueueSnapshotVersion::V1);
    return {.Pending = ReadRecords(document["pending"], version),
            .Hold = ReadRecords(document["hold"], version),
            .PersistedAtUnixMs = ReadInteger(document["persistedAtUnixMs"])};
}

}  // namespace qm
