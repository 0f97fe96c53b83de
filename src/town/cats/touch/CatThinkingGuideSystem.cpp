/*
 * Chooses a thought for a cat, words it and hands it to the focus window, with or without a bubble
 * in the town. Each entry point first turns its reason into a Thought: hunger from the happiness
 * value, the others from a guide entry by way of ThoughtOf. Present does the rest for both: it
 * picks a line at random, fills in the names, and gives the window the text and the bubble's
 * handle. Nothing is kept here between calls.
 */
#include "town/cats/touch/CatThinkingGuideSystem.h"

#include <array>
#include <optional>
#include <span>

#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/text/LocalizeExtensions.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/poop/ICatPoopQuery.h"
#include "town/rules/care/CatThinkingGuideLogic.h"
#include "town/rules/care/HappinessLogic.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/windows/cats/CatFocusWindow.h"

namespace qm::CatThinkingGuideSystem {
namespace {

/// One way of saying a thought: its term, and the line said when the term has no text.
struct Line {
    // In the text, {[CAT_NAME]} is the name itself, and a form such as {[CAT_NAME:은는]} is the
    // Korean particle after it, whose shape depends on how the name ends.
    const char* Key;
    const char* Fallback;
};

// The ways of saying each thought.
constexpr std::array<Line, 3> UnownedCatLines{{
    {"UI/CatFocus/Thinking/UnownedCat/PlayWith",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:이랑랑]} 놀고 싶어 합니다."},
    {"UI/CatFocus/Thinking/UnownedCat/Curious",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:이가]} 궁금합니다."},
    {"UI/CatFocus/Thinking/UnownedCat/WalkWith",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:와과]} 함께 산책하고 싶어 합니다."},
}};
constexpr std::array<Line, 1> MissingCatLines{{
    {"UI/CatFocus/Thinking/MissingDiscoveredCat/Miss",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:을를]} 그리워 합니다."},
}};
constexpr std::array<Line, 3> FacilityLines{{
    {"UI/CatFocus/Thinking/Facility/PlayAt", "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}에서 놀고싶어 합니다."},
    {"UI/CatFocus/Thinking/Facility/Need",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:이가]} 필요하다고 생각합니다."},
    {"UI/CatFocus/Thinking/Facility/Wish",
     "{[CAT_NAME]}{[CAT_NAME:은는]} {[TARGET_NAME]}{[TARGET_NAME:이가]} 있으면 좋겠다고 생각합니다."},
}};
// These lines, like the hungry ones, name no target, so a Thought that uses them can leave
// TargetName empty.
constexpr std::array<Line, 3> DefaultLines{{
    {"UI/CatFocus/Thinking/Default/Like", "{[CAT_NAME]}{[CAT_NAME:은는]} 당신을 좋아합니다."},
    {"UI/CatFocus/Thinking/Default/GoodDay", "{[CAT_NAME]}{[CAT_NAME:은는]} 즐거운 하루를 보내고 있습니다."},
    {"UI/CatFocus/Thinking/Default/Greet", "{[CAT_NAME]}{[CAT_NAME:은는]} 당신을 보며 인사합니다."},
}};
constexpr std::array<Line, 2> HungryLines{{
    {"UI/CatFocus/Thinking/Hungry/Hungry1", "{[CAT_NAME]}{[CAT_NAME:은는]} 배가 고픈 것 같습니다."},
    {"UI/CatFocus/Thinking/Hungry/Hungry2", "{[CAT_NAME]}{[CAT_NAME:은는]} 맛있는 음식을 먹고 싶어합니다."},
}};

struct Bubble {
    SpriteRef Picture;
    // Goes to PlayCatThinking along with the picture. ThinkOfFacility is what sets it.
    bool IsFacility = false;
};

// Lines only views one of the constant arrays above, which outlive every Thought, and it must hold
// at least one entry, since Present picks from it. Without Shown the thought is told in words
// alone.
struct Thought {
    std::span<const Line> Lines;
    std::string TargetName{};
    std::optional<Bubble> Shown{};
};

Thought ThinkOfCat(std::span<const Line> lines, int catId) {
    const CatData* kind = GameDataContainer::CatsByIndex().Find(catId);
    return {lines, GetCatName(catId), Bubble{kind ? Sprite::Load(kind->IconPath) : nullptr}};
}

// An unknown product falls back to a default line. Otherwise the name is sought in three places:
// for product 12, first under the term Shop/12/Name, then as the display name of the item it
// sells, and last in the product's Comment. The picture comes from the product's own path or else
// from the item.
Thought ThinkOfFacility(int productId) {
    const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(productId);
    if (!product) return {DefaultLines};
    // Most products go by the name and picture of what they sell.
    const GameItem object = product->RewardGameItem();
    std::string name = Localization::Get(fmt::format("Shop/{}/Name", productId));
    if (name.empty()) name = GameItemLogic::GetDisplayName(object);
    SpriteRef picture = Sprite::Load(product->IconPath);
    if (!picture) picture = GameItemLogic::GetSprite(object.Type, object.Index);
    return {FacilityLines, name.empty() ? product->Comment : name, Bubble{picture, true}};
}

// A type without a case of its own gets the default lines, so the cat still has something to say.
Thought ThoughtOf(const CatThinkingGuideEntry& entry) {
    switch (entry.Type) {
        case CatThinkingGuideType::UnownedCat: return ThinkOfCat(UnownedCatLines, entry.TargetId);
        case CatThinkingGuideType::MissingDiscoveredCat: return ThinkOfCat(MissingCatLines, entry.TargetId);
        case CatThinkingGuideType::Facility: return ThinkOfFacility(entry.TargetId);
        default: return {DefaultLines};
    }
}

/// A cat that smells poop has other things on its mind than a picture: it keeps to the words.
bool IsDisgustedByPoop(const std::string& catInstanceId) {
    const auto poop = SceneServices::TryGet<ICatPoopQuery>();
    return poop && poop->IsCatDisgusted(catInstanceId);
}

// A cat in the save need not be in the town. One that is not spawned gets NoHandle, and its words
// stand alone.
int PlayBubble(const std::string& catInstanceId, const Bubble& bubble) {
    if (IsDisgustedByPoop(catInstanceId)) return TownWorldUiSystem::NoHandle;
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    const auto cat = cats ? cats->TryGetSpawnedCat(catInstanceId) : nullptr;
    if (!cat) return TownWorldUiSystem::NoHandle;
    return TownWorldUiSystem::FindOrCreateInstance()->PlayCatThinking(cat, cat->Object().Position(), bubble.Picture,
                                                                      bubble.IsFacility);
}

// Gives up before it touches the window when the cat has no name or the line no text, so after
// false the window is as the caller left it.
bool Present(const Thought& thought, const CatSaveRecord& cat, CatFocusWindow& window) {
    const std::string name = GetCatName(cat);
    const Line& picked = Random::Shared().Pick(thought.Lines);
    std::string line = Localization::Get(picked.Key);
    if (line.empty()) line = picked.Fallback;
    if (name.empty() || line.empty()) return false;
    // The name that the player chose goes in last, so that nothing in it is taken for a placeholder.
    line = ReplaceLocalizeWithJosa(line, "TARGET_NAME", thought.TargetName);
    window.PlayThinkingTextPresentation(ReplaceLocalizeWithJosa(line, "CAT_NAME", name));
    // The handle is set in either case: NoHandle, for a thought without a bubble, replaces
    // whatever handle an earlier thought left in the window.
    window.SetThinkingPopupHandle(thought.Shown ? PlayBubble(cat.CatInstanceId, *thought.Shown)
                                                : TownWorldUiSystem::NoHandle);
    return true;
}

}  // namespace

bool TryPresentHungerMessage(const std::string& catInstanceId, CatFocusWindow& window) {
    const auto cat = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    if (!cat || !GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Happiness)) return false;
    if (!HappinessLogic::ShouldShowHungerMessage(cat->HappinessValue)) return false;

    Thought hunger{HungryLines};
    const HappinessStateData* mood = HappinessLogic::TryGetStateData(HappinessLogic::GetState(cat->HappinessValue));
    // Without a state row, or a picture for it, the hunger is still told, but without a bubble.
    if (const SpriteRef picture = mood ? Sprite::Load(mood->BubbleIconPath) : nullptr) hunger.Shown = Bubble{picture};
    return Present(hunger, *cat, window);
}

bool TryPresentOnCatFocus(const std::string& catInstanceId, CatFocusWindow& window) {
    // Cleared before any of the lookups can fail, so that a cat with nothing to say does not show
    // the thought of the cat before it.
    window.SetThinkingText("");
    window.SetThinkingPopupHandle(TownWorldUiSystem::NoHandle);
    const auto cat = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    // The guide is asked only with a cat in hand, so an entry also vouches for the cat that is
    // dereferenced below.
    const auto entry = cat ? GameLogic::CatThinkingGuide().TryConsumeGuide(CurrentSave(), *cat) : std::nullopt;
    return entry && Present(ThoughtOf(*entry), *cat, window);
}

}  // namespace qm::CatThinkingGuideSystem
