/*
 * Wraps OpenSSL's digests and Base64, and adds hex and percent forms. The text forms build on one
 * another: `ToBase64Url` rewrites the output of `ToBase64`, and `PercentEncode` takes its digits
 * from `ToHex`. `FromBase64` refuses malformed input, while `PercentDecode` passes on what it
 * cannot read.
 */
#include "core/Encoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <charconv>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

// An empty view may hold a null pointer, so it is swapped for a valid one.
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.empty() ? "" : text.data());
}

unsigned char* WritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

bool IsAsciiLetterOrDigit(char character) {
    return IsAsciiLetter(character) || IsAsciiDigit(character);
}

std::optional<char> ReadEscape(std::string_view text) {
    if (text.size() < 3 || text[0] != '%') return std::nullopt;
    unsigned char byte = 0;
    if (std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr != text.data() + 3) return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace

std::string Sha256(std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(Bytes(bytes), bytes.size(), WritableBytes(digest));
    return digest;
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    HMAC(EVP_sha256(), Bytes(key), static_cast<int>(key.size()), Bytes(bytes), bytes.size(), WritableBytes(digest),
         nullptr);
    return digest;
}

std::string Md5(std::string_view bytes) {
    std::string digest(16, '\0');
    EVP_Digest(bytes.data(), bytes.size(), WritableBytes(digest), nullptr, EVP_md5(), nullptr);
    return digest;
}

bool ConstantTimeEquals(std::string_view left, std::string_view right) {
    return left.size() == right.size() && CRYPTO_memcmp(Bytes(left), Bytes(right), left.size()) == 0;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const char character : bytes) {
        // `char` may be signed, and a byte such as 0xE9 would then give a negative index.
        const auto byte = static_cast<unsigned char>(character);
        text += {digits[byte / 16], digits[byte % 16]};
    }
    return text;
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for each begun group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // `EVP_EncodeBlock` also writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(WritableBytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::string ToBase64Url(std::string_view bytes) {
    std::string text = TrimEnd(ToBase64(bytes), "=");
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits = TrimEnd(text, "=");
    std::ranges::replace(digits, '-', '+');
    std::ranges::replace(digits, '_', '/');
    const auto isDigit = [](char digit) { return IsAsciiLetterOrDigit(digit) || digit == '+' || digit == '/'; };
    // A single digit left over carries 6 bits, too few for a byte. Foreign characters have to be
    // refused here, since the result of `EVP_DecodeBlock` is not looked at.
    if (digits.size() % 4 == 1 || !std::ranges::all_of(digits, isDigit)) return std::nullopt;

    const std::size_t length = digits.size() * 3 / 4;
    // `EVP_DecodeBlock` takes whole groups of four, and 'A' stands for zero bits: 7 digits hold 5
    // bytes, are filled up to 8, decode to 6 and are cut back to 5.
    digits.resize((digits.size() + 3) / 4 * 4, 'A');
    std::string bytes(digits.size() / 4 * 3, '\0');
    EVP_DecodeBlock(WritableBytes(bytes), Bytes(digits), static_cast<int>(digits.size()));
    bytes.resize(length);
    return bytes;
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const char character : text) {
        if (IsAsciiLetterOrDigit(character) || ContainsText("-._~", {&character, 1})) {
            encoded += character;
        } else {
            // Each byte is escaped by itself, so a UTF-8 "é" becomes "%C3%A9".
            encoded += '%' + ToUpper(ToHex({&character, 1}));
        }
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        const auto escaped = ReadEscape(text);
        // A bad escape gives up only its "%", and reading goes on right behind it: "%%41" becomes
        // "%A". Decoded text is not read again, so "%2541" becomes "%41".
        decoded += escaped.value_or(text.front());
        text.remove_prefix(escaped ? 3 : 1);
    }
    return decoded;
}

}  // namespace qm
