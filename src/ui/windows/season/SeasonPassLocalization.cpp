/*
 * Builds a text's key from season index and suffix, then looks it up: 3 and "Name" give
 * "SeasonPass/3/Name".
 */
#include "ui/windows/season/SeasonPassLocalization.h"

#include "core/text/Format.h"
#include "engine/text/Localization.h"

namespace qm::SeasonPassLocalization {

std::string GetTranslation(int seasonIndex, std::string_view keySuffix) {
    if (seasonIndex <= 0) return {};
    return Localization::Get(fmt::format("SeasonPass/{}/{}", seasonIndex, keySuffix));
}

}  // namespace qm::SeasonPassLocalization
