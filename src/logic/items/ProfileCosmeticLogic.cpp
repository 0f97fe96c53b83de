/*
 * Decides whether a frame or nickname theme may be worn, and resets the worn ones that may not. A
 * cosmetic whose table row is in the pass band follows the paid pass alone; others follow
 * ownership in the profile at the given time. The pass is asked through a stored function at each
 * check, so a change of pass shows at once.
 */
#include "logic/items/ProfileCosmeticLogic.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ProfileCosmeticData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/pass/SeasonPassLogic.h"

namespace qm {

QM_RULE_OBJECT(ProfileCosmeticLogic, ProfileCosmetic);

ProfileCosmeticLogic::ProfileCosmeticLogic()
    : ProfileCosmeticLogic([] {
          // No active season counts as no paid pass.
          const auto pass = GameLogic::SeasonPass().GetActiveSeasonSaveData();
          return pass && pass->IsPaidPassPurchased;
      }) {}

bool ProfileCosmeticLogic::IsPassBand(GameItemType type, int index) const {
    const ProfileCosmeticData* row = nullptr;
    if (type == GameItemType::ProfileFrame) row = GameDataContainer::ProfileFramesByIndex().Find(index);
    if (type == GameItemType::ProfileNicknameTheme) row = GameDataContainer::ProfileNicknameThemesByIndex().Find(index);
    return row && row->SourceBand == ProfileCosmeticBand::Pass;
}

bool ProfileCosmeticLogic::IsFrameUsable(const PlayerSaveData& save, int index, std::int64_t nowEpochSeconds) const {
    // Index 0 skips the band lookup; it is also what PruneUnusableEquipped falls back to.
    if (index != 0 && IsPassBand(GameItemType::ProfileFrame, index)) return IsPaidPassActive();
    return save.Profile().IsFrameOwned(index, nowEpochSeconds);
}

bool ProfileCosmeticLogic::IsNicknameThemeUsable(const PlayerSaveData& save, int index,
                                                 std::int64_t nowEpochSeconds) const {
    if (index != 0 && IsPassBand(GameItemType::ProfileNicknameTheme, index)) return IsPaidPassActive();
    return save.Profile().IsNicknameThemeOwned(index, nowEpochSeconds);
}

bool ProfileCosmeticLogic::PruneUnusableEquipped(PlayerSaveData& save, std::int64_t nowEpochSeconds) const {
    // Without its row a pass cosmetic would be judged by ownership and taken off despite a paid
    // pass, so nothing is touched while either table is empty.
    if (GameDataContainer::ProfileFramesByIndex().empty() ||
        GameDataContainer::ProfileNicknameThemesByIndex().empty()) {
        return false;
    }
    ProfileSaveDomain& profile = save.Profile();
    const bool keepsFrame = IsFrameUsable(save, profile.FrameId(), nowEpochSeconds);
    const bool keepsTheme = IsNicknameThemeUsable(save, profile.NicknameThemeId(), nowEpochSeconds);
    if (!keepsFrame) profile.SetFrameId(0);
    if (!keepsTheme) profile.SetNicknameThemeId(0);
    return !keepsFrame || !keepsTheme;
}

}  // namespace qm
