/*
 * Draws the stretch between two cat offers as a slider with numbered points and moves it on by one
 * level. Show clears the old bar, finds the offers on both sides of the cleared level, adds the
 * points, and starts a tween whose end lights the newest point. The points and the slider share
 * one scale from 0 to 1, so a point lies where the slider stands for its level.
 */
#include "ui/windows/result/NextInviteCatProgress.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {
namespace {

constexpr const char* NextInviteCatPointTwinkleParticleObjectName = "pfb_ui_glow_twinkle_particle";
constexpr float NextInviteCatSliderAnimationDurationSeconds = 0.5f;
constexpr float NextInviteCatPointRangeWidth = 700;
/// Drawn as any cat yet to come.
constexpr int ComingCatId = 1000;

/// 0 when there is none.
int ResolvePreviousCatOpportunityLevel(int level) {
    // Steps down before it tests, so a level that offers a cat does not find itself. From level 1
    // it ends at 0.
    do --level;
    while (level > 0 && !LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(level));
    return level;
}

/// The largest level when none comes after it.
int ResolveNextCatOpportunityLevel(int level) {
    while (level < std::numeric_limits<int>::max()) {
        if (LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(++level)) break;
    }
    return level;
}

}  // namespace

QM_COMPONENT(NextInviteCatProgress);

void NextInviteCatProgress::Bind(Fields& fields) {
    fields.Required("_nextInviteCatSlider", _nextInviteCatSlider);
    fields.Required("_nextInviteCatPointGroup", _nextInviteCatPointGroup);
    fields.Required("_nextInviteCatPointTemplate", _nextInviteCatPointTemplate);
    fields.Optional("_nextCatSpine", _nextCatSpine);
}

void NextInviteCatProgress::Show(int clearedLevel) {
    Clear();
    const int cleared = std::max(clearedLevel, 1);
    // With offers at 5 and 10 and level 7 cleared, the bar runs from 6 to 10. Level 7 then has a
    // share of 1/4, which puts its point at 175 of 700.
    const int first = ResolvePreviousCatOpportunityLevel(cleared) + 1;
    const int last = ResolveNextCatOpportunityLevel(cleared);
    const auto shareOf = [=](int level) {
        return static_cast<float>(std::max(level - first, 0)) / static_cast<float>(last - first);
    };
    for (int level = first;; ++level) {
        AddPoint(level, shareOf(level));
        // Tested after the point is added rather than in the loop's condition, since last may be
        // the largest int and one more step would overflow.
        if (level == last) break;
    }
    ShowNextCat();
    // The first point has no earlier one to slide from, so it lights at once and the slider stays
    // at the 0 that Clear set.
    if (cleared == first) return LightUpTo(cleared);

    // Starts from the state after the level before; the cleared level's own point waits for the
    // end of the slide.
    LightUpTo(cleared - 1);
    _nextInviteCatSlider->SetValueWithoutNotify(shareOf(cleared - 1));
    _sliding = Tween::Property(_nextInviteCatSlider, &Slider::Value, &Slider::SetValueWithoutNotify, shareOf(cleared),
                               NextInviteCatSliderAnimationDurationSeconds)
                   .SetEase(Easing::Linear)
                   .SetUnscaled()
                   .OnComplete([this, cleared] { LightUpTo(cleared); });
}

void NextInviteCatProgress::Clear() {
    // Killed before the points go. A slide left running would move the next bar and then light it
    // up to the old level.
    _sliding.Kill();
    _nextInviteCatSlider->SetValueWithoutNotify(0);
    for (const auto& view : _nextInviteCatPointViews) view.Point->Destroy();
    _nextInviteCatPointViews.clear();
}

void NextInviteCatProgress::AddPoint(int level, float share) {
    const auto point = UITemplateInstantiator::Instantiate(_nextInviteCatPointTemplate, _nextInviteCatPointGroup);
    point->SetName("point");
    UIRect::Of(*point)->SetAnchoredPosition({share * NextInviteCatPointRangeWidth, 0});
    point->GetComponentInChildren<Label>()->SetText(std::to_string(level));
    _nextInviteCatPointViews.push_back({level, point, point->Find(NextInviteCatPointTwinkleParticleObjectName)});
}

void NextInviteCatProgress::ShowNextCat() {
    if (!_nextCatSpine) return;
    const PlayerSaveData* save = FindCurrentSave();
    // Without a save there is no cat to bring home, and the silhouette is drawn.
    const bool isReunion = save && GameLogic::CatBus().TryPeekRescueTarget(*save) != nullptr;
    const CatSaveRecord cat(ComingCatId);
    CatBusUiUtil::ApplyCatGraphic(_nextCatSpine, &cat,
                                  isReunion ? CatBusCatAppearance::BusUniform : CatBusCatAppearance::Silhouette);
}

void NextInviteCatProgress::LightUpTo(int level) {
    // Also switches off the points above the level, so it sets the whole row whatever was lit
    // before.
    for (const auto& view : _nextInviteCatPointViews) SetActive(view.TwinkleParticleObject, view.Level <= level);
}

}  // namespace qm
