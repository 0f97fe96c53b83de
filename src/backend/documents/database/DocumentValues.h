#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/PublicRecords.h"
#include "core/json/Json.h"
#include "core/time/DateTime.h"

/// Reads the values of documents and server replies: `ReadInt(profile["level"])`. A missing or null value gives the
/// neutral one; a value of the wrong kind throws, which fails the read that met it.
namespace qm::DocumentValues {

std::string ReadText(const Json& value);
std::int64_t ReadInt64(const Json& value, std::int64_t missing = 0);
/// Keeps the low 32 bits.
int ReadInt(const Json& value, int missing = 0);
DateTime ReadTime(const Json& value);

/// Empty for anything but an array.
std::vector<int> ReadInts(const Json& value);
/// No cat for anything but a map.
CatAppearanceDto ReadCat(const Json& value);
Json ToCatMap(const CatAppearanceDto& cat);

}  // namespace qm::DocumentValues
