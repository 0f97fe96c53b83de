/*
 * Computes MD5 hex digests of a device id for several spellings of it, since both the case of the
 * id and the case of the digits change the resulting text.
 */
#include "analytics/consent/TestDeviceIdHasher.h"

#include <algorithm>

#include "core/Encoding.h"
#include "core/text/Strings.h"

namespace qm {

std::vector<std::string> TestDeviceIdHasher::ComputeCandidateHashes(std::string_view rawId) {
    std::vector<std::string> hashes;
    if (rawId.empty()) return hashes;
    for (const std::string& form : {std::string(rawId), ToLower(rawId), ToUpper(rawId)}) {
        for (const bool upperCase : {true, false}) {
            std::string hash = ComputeMd5Hex(form, upperCase);
            // Spellings often coincide: "ab1" yields at most four hashes rather than six, because
            // its lower-case form repeats it.
            if (std::ranges::find(hashes, hash) == hashes.end()) hashes.push_back(std::move(hash));
        }
    }
    return hashes;
}

std::string TestDeviceIdHasher::ComputeMd5Hex(std::string_view rawId, bool upperCase) {
    if (rawId.empty()) return {};
    const std::string hex = ToHex(Md5(rawId));
    return upperCase ? ToUpper(hex) : hex;
}

}  // namespace qm
