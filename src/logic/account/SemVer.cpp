#include "logic/account/SemVer.h"

#include <fmt/format.h>
#include <algorithm>
#include <vector>

#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {

std::optional<SemVer> SemVer::TryParse(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string& digits : Split(text, '.')) {
        const auto number = ParseInt(digits);
        // The digit test refuses signs, as in "1.-2.0", whatever ParseInt itself accepts.
        if (!number || !std::ranges::all_of(digits, IsAsciiDigit)) return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.size() != 3) return std::nullopt;
    return SemVer{numbers[0], numbers[1], numbers[2]};
}

std::string SemVer::ToString() const {
    return fmt::format("{}.{}.{}", Major, Minor, Patch);
}

}  // namespace qm
