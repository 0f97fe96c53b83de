/*
 * Turns text into numbers and byte counts into short labels. The throwing parsers pass an optional
 * result through Require, which returns the value or raises FormatError with the text quoted. The
 * TryParse functions return the optional itself, and those for fractions first turn commas into
 * points. ParseBigNum builds on them but has an exception of its own.
 */
#include "framework/utils/TextUtil.h"

#include <fmt/format.h>

#include "core/text/Format.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm::TextUtil {
namespace {

template <class T>
T Require(std::optional<T> value, std::string_view text) {
    if (!value) throw FormatError(fmt::format("\"{}\" is not in a correct format.", text));
    return *value;
}

}  // namespace

bool ParseBool(std::string_view text) {
    // The qualifier is needed: a bare name would find this function instead of the parser in `qm`,
    // which gives an optional.
    return Require(qm::ParseBool(text), text);
}

int ParseInt(std::string_view text) {
    return Require(TryParseInt(text), text);
}

std::uint64_t ParseUlong(std::string_view text) {
    return Require(ParseUInt64(text), text);
}

float ParseFloat(std::string_view text) {
    return Require(TryParseFloat(text), text);
}

double ParseDouble(std::string_view text) {
    return Require(TryParseDouble(text), text);
}

BigNumber ParseBigNum(std::string_view text) {
    const auto parts = Split(text, '_');
    const auto mantissa = TryParseDouble(parts.front());
    const auto exponent = TryParseInt(parts.back());
    // The count is checked as well because first and last part alone prove little: "5" is both at
    // once, and "1_2_3" would pass as 1 and 3. "1.5_6" gives mantissa 1.5 and exponent 6.
    if (parts.size() != 2 || !mantissa || !exponent) throw BigNumberStringParseException("");
    return {*mantissa, *exponent};
}

std::optional<int> TryParseInt(std::string_view text) {
    return qm::ParseInt(text);
}

std::optional<float> TryParseFloat(std::string_view text) {
    // Each comma is replaced, so "1,234" reads as 1.234 and not as a thousand.
    return qm::ParseFloat(ReplaceAll(text, ",", "."));
}

std::optional<double> TryParseDouble(std::string_view text) {
    return qm::ParseDouble(ReplaceAll(text, ",", "."));
}

}  // namespace qm::TextUtil

namespace qm::FileSizeUtil {

std::string FormatFileSize(std::int64_t size) {
    constexpr std::int64_t Kilobyte = 1024;
    constexpr std::int64_t Megabyte = Kilobyte * 1024;
    constexpr std::int64_t Gigabyte = Megabyte * 1024;
    // Dividing as float keeps the fraction: 1536 bytes are 1.5KB, where integers would give 1. The
    // unit is still chosen from the exact size.
    const auto bytes = static_cast<float>(size);
    // A negative size also ends up here and is shown in bytes.
    if (size < Kilobyte) return FormatText("{0}B", size);
    if (size < Megabyte) return FormatText("{0:0.0}KB", bytes / Kilobyte);
    if (size < Gigabyte) return FormatText("{0:0.0}MB", bytes / Megabyte);
    return FormatText("{0:0.00}GB", bytes / Gigabyte);
}

}  // namespace qm::FileSizeUtil
