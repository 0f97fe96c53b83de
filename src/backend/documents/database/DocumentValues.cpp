/*
 * Turns JSON fields into plain values and a cat record, and that record back into JSON. The number
 * readers build on one another and end in ReadInt64, so its rule for null covers each number of a
 * cat.
 */
#include "backend/documents/database/DocumentValues.h"

#include "platform/cloud/Document.h"

namespace qm::DocumentValues {

std::string ReadText(const Json& value) {
    return value.IsNull() ? std::string() : value.AsString();
}

std::int64_t ReadInt64(const Json& value, std::int64_t missing) {
    return value.IsNull() ? missing : value.AsInt64();
}

int ReadInt(const Json& value, int missing) {
    return static_cast<int>(ReadInt64(value, missing));
}

DateTime ReadTime(const Json& value) {
    if (value.IsNull()) return {};
    // Null alone stands for no time; a value that Timestamp::Read cannot take must throw, or a
    // damaged field would pass for a missing one.
    if (const auto time = Timestamp::Read(value)) return *time;
    throw FormatError("Expected a timestamp");
}

std::vector<int> ReadInts(const Json& value) {
    std::vector<int> numbers;
    // A null item becomes 0 and keeps its place: [3, null, 5] gives 3, 0, 5.
    for (const Json& item : value.Items()) numbers.push_back(ReadInt(item));
    return numbers;
}

CatAppearanceDto ReadCat(const Json& value) {
    return {.CatId = ReadInt(value["catId"]),
            .EquippedSkinIds = ReadInts(value["equippedSkinIds"]),
            .BodyShape = static_cast<CatBodyShape>(ReadInt(value["bodyShape"])),
            .TailLength = static_cast<CatTailLength>(ReadInt(value["tailLength"]))};
}

// Must write the same keys that ReadCat reads: one renamed here alone would load as 0 or an empty
// list.
Json ToCatMap(const CatAppearanceDto& cat) {
    return Json::Object({{"catId", cat.CatId},
                         {"equippedSkinIds", JsonArray(cat.EquippedSkinIds.begin(), cat.EquippedSkinIds.end())},
                         {"bodyShape", static_cast<int>(cat.BodyShape)},
                         {"tailLength", static_cast<int>(cat.TailLength)}});
}

}  // namespace qm::DocumentValues
