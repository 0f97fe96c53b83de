/*
 * Builds checked document paths and encodes times as JSON values. Names enter a path through
 * `Append`, which throws for an invalid one, so parsing, joining and construction share one rule.
 * Times are objects with a single reserved key, which sets them apart from plain texts.
 */
#include "platform/cloud/Document.h"

#include <fmt/format.h>

#include <ranges>

#include "core/text/Strings.h"

namespace qm {
namespace {

constexpr std::string_view TimeKey = "$time";
constexpr std::size_t MaxNameBytes = 1500;

std::string_view StatusText(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::InvalidArgument: return "INVALID_ARGUMENT";
        case DocumentStatus::NotFound: return "NOT_FOUND";
        case DocumentStatus::PermissionDenied: return "PERMISSION_DENIED";
        // Leaves the switch for the return below, which also answers for a value outside the enum.
        case DocumentStatus::Unavailable: break;
    }
    return "UNAVAILABLE";
}

}  // namespace

FirestoreException::FirestoreException(DocumentStatus status, std::string_view detail)
    : Error(fmt::format("{}: {}", StatusText(status), detail)), _status(status) {}

DocumentPath::DocumentPath(std::initializer_list<std::string_view> names) {
    // `Id` reads the last name unchecked, so a path must never be empty.
    if (names.size() == 0) throw FirestoreException(DocumentStatus::InvalidArgument, "A path has no names.");
    for (const std::string_view name : names) Append(name);
}

DocumentPath DocumentPath::Parse(std::string_view text) {
    const std::vector<std::string> names = Split(text, '/');
    // The constructor needs at least one name, so the first goes in here and the rest follow:
    // "users/ann/mail" starts as "users", then gains "ann" and "mail".
    DocumentPath path({names.front()});
    for (const std::string& name : names | std::views::drop(1)) path.Append(name);
    return path;
}

bool DocumentPath::IsValidName(std::string_view name) {
    // The length of 2 is given because the literal holds a NUL, at which the search set would
    // otherwise end. The size limit counts bytes, not characters.
    return !name.empty() && name.size() <= MaxNameBytes && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

DocumentPath DocumentPath::operator/(std::string_view name) const {
    DocumentPath child = *this;
    child.Append(name);
    return child;
}

DocumentPath DocumentPath::Parent() const {
    // Two names are the least that leave one: "users/ann" gives "users", while "users" alone
    // throws.
    if (_names.size() < 2) throw FirestoreException(DocumentStatus::InvalidArgument, "The path has no parent.");
    DocumentPath parent = *this;
    parent._names.pop_back();
    return parent;
}

std::string DocumentPath::Text() const {
    return Join(_names, "/");
}

void DocumentPath::Append(std::string_view name) {
    if (!IsValidName(name)) throw FirestoreException(DocumentStatus::InvalidArgument, "An id is not a single name.");
    _names.emplace_back(name);
}

// The round-trip form has a fixed width, so its texts sort as the times do.
Json Timestamp::Of(DateTime utc) {
    return Json::Object({{TimeKey, utc.WithKind(DateTimeKind::Utc).ToRoundTrip()}});
}

Json Timestamp::ServerTime() {
    return Json::Object({{TimeKey, "server"}});
}

std::optional<DateTime> Timestamp::Read(const Json& value) {
    // The kind is not checked first: a value with no text under the key has to fail in parsing.
    return DateTime::TryParseUtc(value[TimeKey].StringOr());
}

}  // namespace qm
