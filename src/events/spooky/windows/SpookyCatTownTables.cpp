/*
 * Works out the pacing of the jackpot title for each language and turns sound events into a key
 * and a volume for Play. The title's length and its letter stagger share
 * ResolveJackpotTitleBudget, so that one override moves both.
 */
#include "events/spooky/windows/SpookyCatTownTables.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Random.h"
#include "core/text/Format.h"

namespace qm {

float SpookyCatTownTimingTable::ResolveJackpotTitleBudget(std::string_view language) const {
    if (language.empty()) return JackpotTitleTotalSeconds;
    // The match is exact, so a name in another case gets the default total.
    const auto match = std::ranges::find(JackpotTitleTotalOverrides, language, &JackpotTitleTotalOverride::Language);
    return match == JackpotTitleTotalOverrides.end() ? JackpotTitleTotalSeconds : std::max(0.f, match->TotalSeconds);
}

float SpookyCatTownTimingTable::ResolveJackpotTitleSeconds(std::string_view language) const {
    return std::max(ResolveJackpotTitleBudget(language), JackpotTitleCharacterPopSeconds);
}

float SpookyCatTownTimingTable::ResolveJackpotTitleCharacterStagger(int characterCount,
                                                                    std::string_view language) const {
    if (characterCount < 2) return 0;
    const float budget = ResolveJackpotTitleBudget(language);
    // The last letter still needs its own pop inside the budget, so Korean's 1.8 s over five
    // letters gives (1.8 - 0.22) / 4 = 0.395 s between starts. A budget below one pop gives 0, and
    // the letters start together.
    return std::max(0.f, (budget - JackpotTitleCharacterPopSeconds) / float(characterCount - 1));
}

std::string SpookyCatTownSoundTable::DoorOpenSfxKey(int index) {
    return fmt::format(fmt::runtime(DoorOpenSfxKeyFormat), index);
}

void SpookyCatTownSoundTable::PlayDoorOpen() const {
    Play(DoorOpenSfxKey(Random::Shared().Next(DoorOpenSfxCount)), DoorOpenVolume);
}

void SpookyCatTownSoundTable::PlayRewardGain(bool isCat) const {
    if (isCat) return PlayRandomCatMeow(CatRewardVolume);
    Play(RewardGainSfxKey, RewardGainVolume);
}

void SpookyCatTownSoundTable::PlayRandomCatMeow(float volume) {
    Play(Random::Shared().Pick(CatMeowSfxKeys), volume);
}

void SpookyCatTownSoundTable::Play(std::string_view key, float volume) {
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlaySfx(key, volume);
}

}  // namespace qm
