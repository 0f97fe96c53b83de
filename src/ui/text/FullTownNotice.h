#pragma once

#include <string_view>

namespace qm {

class PlayerSaveData;

/// Why a full town keeps a cat waiting, and what will make room for her: new land while any is left to buy, and once
/// every region is bought, a cat that sets off on a journey.
namespace FullTownNotice {

std::string_view Term(const PlayerSaveData& save);

}  // namespace FullTownNotice
}  // namespace qm
