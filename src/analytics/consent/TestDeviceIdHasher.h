#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// The hashes under which an ad service may list a test device.
struct TestDeviceIdHasher {
    /// Of the id as it is, in lower case and in upper case, each in upper-case and then lower-case digits; no repeats.
    static std::vector<std::string> ComputeCandidateHashes(std::string_view rawId);
    /// Empty for an empty id.
    static std::string ComputeMd5Hex(std::string_view rawId, bool upperCase);
};

}  // namespace qm
