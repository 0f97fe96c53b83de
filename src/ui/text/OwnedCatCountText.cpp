/*
 * Words the cat count, taking the largest `int` as the mark for no limit, which would otherwise
 * print as a number.
 */
#include "ui/text/OwnedCatCountText.h"

#include <limits>

#include <fmt/format.h>

#include "ui/text/ScriptLocalization.h"

namespace qm::OwnedCatCountText {

std::string Format(int owned, int capacity) {
    if (capacity == std::numeric_limits<int>::max()) {
        return Localize("UI/Common/OwnedCatCountUnlimited", {{"VALUE", owned}});
    }
    return fmt::format("{}/{}", owned, capacity);
}

}  // namespace qm::OwnedCatCountText
