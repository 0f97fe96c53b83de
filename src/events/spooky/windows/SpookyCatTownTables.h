#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "events/spooky/SpookyCatTownTypes.h"

namespace qm {

/// How long the spooky street shows its rewards, and how the jackpot title is paced in each language.
class SpookyCatTownTimingTable {
public:
    struct JackpotTitleTotalOverride {
        /// As the localization names it: "Korean".
        std::string Language;
        float TotalSeconds = 2;
    };

    float BranchRewardHoldSeconds = 0.8f;
    float GroundRewardHoldSeconds = 1.2f;
    float ExchangeRewardAppearDelaySeconds = 0.5f;
    float JackpotTitleTotalSeconds = 2;
    float JackpotTitleCharacterPopSeconds = 0.22f;
    std::vector<JackpotTitleTotalOverride> JackpotTitleTotalOverrides{{"Korean", 1.8f}, {"Japanese", 2.5f}};
    float JackpotSubtitleDelaySeconds = 0;
    float JackpotSubtitlePopSeconds = 0.28f;
    float JackpotRevealTailSeconds = 1;
    /// From the start of a collect until the walk goes on, at the tree and at the ghost's stand alike.
    float RewardCollectTailSeconds = 1.3f;

    float ResolveTreeRewardHold(SpookyCatTownTreeRewardSlot slot) const {
        return slot == SpookyCatTownTreeRewardSlot::Ground ? GroundRewardHoldSeconds : BranchRewardHoldSeconds;
    }
    float ResolveTreeStopDuration(SpookyCatTownTreeRewardSlot slot) const {
        return ResolveTreeRewardHold(slot) + RewardCollectTailSeconds;
    }
    /// From the first letter of the title to the end of the last.
    float ResolveJackpotTitleBudget(std::string_view language) const;
    /// Never shorter than one letter's pop.
    float ResolveJackpotTitleSeconds(std::string_view language) const;
    float ResolveJackpotTitleCharacterStagger(int characterCount, std::string_view language) const;
};

/// Every sound of the spooky street, with its volume.
class SpookyCatTownSoundTable {
public:
    static constexpr int DoorOpenSfxCount = 4;
    static constexpr std::string_view DoorOpenSfxKeyFormat = "UI/LiveOps/7/sfx_door_open_{0}";
    static constexpr std::array<std::string_view, 3> CatMeowSfxKeys{
        "Cat/sfx_cat_select_1000_0", "Cat/sfx_cat_select_1000_1", "Cat/sfx_cat_select_1000_2"};
    static constexpr std::string_view BoxAppearSfxKey = "UI/sfx_ui_halloween_clock";
    static constexpr std::string_view JackpotSfxKey = "UI/sfx_ui_mission_complete";
    static constexpr std::string_view BaseBoxResultSfxKey = "UI/sfx_ui_halloween_fail";
    static constexpr std::string_view RewardGainSfxKey = "UI/sfx_ui_heart_get";
    static constexpr std::string_view GhostAppearSfxKey = "UI/LiveOps/7/sfx_ghost_appear";
    static constexpr std::string_view GhostJumpScareSfxKey = "UI/sfx_ui_halloween_clock";
    static constexpr std::string_view LeaveWindSfxKey = "UI/sfx_ui_windsound";

    float BgmVolume = 1;
    float DoorOpenVolume = 1;
    float DoorCatMeowVolume = 1;
    float BoxAppearVolume = 1;
    float JackpotVolume = 1;
    float BaseBoxResultVolume = 1;
    float RewardGainVolume = 1;
    float CatRewardVolume = 1;
    float GhostAppearVolume = 1;
    float GhostJumpScareVolume = 1;
    float LeaveWindVolume = 1;

    static std::string DoorOpenSfxKey(int index);

    void PlayDoorOpen() const;
    void PlayDoorCatMeow() const { PlayRandomCatMeow(DoorCatMeowVolume); }
    void PlayBoxAppear() const { Play(BoxAppearSfxKey, BoxAppearVolume); }
    void PlayJackpot() const { Play(JackpotSfxKey, JackpotVolume); }
    void PlayBaseBoxResult() const { Play(BaseBoxResultSfxKey, BaseBoxResultVolume); }
    void PlayRewardGain(bool isCat) const;
    void PlayGhostAppear() const { Play(GhostAppearSfxKey, GhostAppearVolume); }
    void PlayGhostJumpScare() const { Play(GhostJumpScareSfxKey, GhostJumpScareVolume); }
    void PlayLeaveWind() const { Play(LeaveWindSfxKey, LeaveWindVolume); }

    static void PlayRandomCatMeow(float volume);
    /// Nothing without the sound manager.
    static void Play(std::string_view key, float volume);
};

}  // namespace qm
