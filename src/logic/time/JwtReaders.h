#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"

namespace qm {

/// Reads the claims of the ID token that our own sign-in just fetched. The signature is not checked: these are hints
/// for the client, and the server checks the token itself.
namespace JwtPayloadReader {

std::optional<std::string> TryGetPayloadJson(std::string_view jwt);
/// Throws FormatError.
std::string DecodeBase64Url(std::string_view input);
std::optional<bool> TryReadBoolClaim(std::string_view jwt, std::string_view claimName);

}  // namespace JwtPayloadReader

namespace JwtIssuedAtReader {

std::optional<DateTime> TryReadIssuedAtUtc(std::string_view jwt);

}  // namespace JwtIssuedAtReader

}  // namespace qm
