/*
 * Shows one cat game as a row whose look follows a single entry state. Setup resolves that state
 * from the rules and derives the texts, buttons and red dot from it; nothing here listens for
 * later changes, so the owner calls Setup or builds the row anew to refresh it. Taps go out as
 * events with the action id.
 */
#include "ui/windows/cats/CatPlayActionEntryCell.h"

#include <fmt/format.h>

#include "data/gamedata/rows/CatCareData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(CatPlayActionEntryCell);

namespace {

constexpr std::string_view AdRichText = R"(<sprite="spr_ui_icon_ad" index=0>)";
constexpr std::string_view MaxCountColorHex = "#CAA40C";

// The active buff only colours the number here; the number itself comes from
// ResolveDailyTicketTarget either way. A target of 5 reads as a plain 5, or as 5 inside a color
// tag.
std::string FormatMaxCount() {
    const int target = CatPlayActionLogic::ResolveDailyTicketTarget();
    if (!GameLogic::Buff().IsActive(BuffIds::CatPlayActionDailyExtra)) return std::to_string(target);
    return fmt::format("<color={}>{}</color>", MaxCountColorHex, target);
}

// An ad row counts the ads still to be watched, the remaining states the tickets held. With 2
// tickets and a target of 3 the row ends in 2/3, and an exhausted one with none left in 0/3.
std::string ResolveRemainingText(int actionId, CatPlayActionEntryState state) {
    const CatPlayActionLogic& rules = GameplayLogic::CatPlayAction();
    if (state == CatPlayActionEntryState::Locked) return {};
    if (state == CatPlayActionEntryState::Ad)
        return fmt::format("{} {}/{}", AdRichText, rules.GetRemainingAdWatchCount(actionId),
                           CatPlayActionLogic::DailyAdWatchMaxCount);
    return fmt::format("{} {}/{}", GameItemLogic::GetRichText(GameItemType::CatPlayAction, actionId),
                       rules.GetTicketCount(actionId), FormatMaxCount());
}

}  // namespace

void CatPlayActionEntryCell::Bind(Fields& fields) {
    fields.Required("_nameText", _nameText);
    fields.Required("_remainingPlayCountText", _remainingPlayCountText);
    fields.Required("_unlockGuideText", _unlockGuideText);
    fields.Required("_iconImage", _iconImage);
    fields.Required("_playButton", _playButton);
    fields.Required("_adButton", _adButton);
    fields.Required("_exhaustedStateObject", _exhaustedStateObject);
    fields.Required("_lockedObject", _lockedObject);
    fields.Required("_redDotContainer", _redDotContainer);
}

void CatPlayActionEntryCell::Awake() {
    // The id is read at the tap and not when subscribing, so one subscription in Awake serves
    // whatever action Setup gives the cell later.
    _playButton->OnClick.Subscribe(this, [this] { OnPlayClicked.Raise(_actionId); });
    _adButton->OnClick.Subscribe(this, [this] { OnAdClicked.Raise(_actionId); });
}

void CatPlayActionEntryCell::Setup(const CatPlayActionData& action) {
    using enum CatPlayActionEntryState;
    const CatPlayActionLogic& rules = GameplayLogic::CatPlayAction();
    _actionId = action.Index;
    _entryState = rules.ResolveEntryState(_actionId);

    const std::string name = Localize(fmt::format("CatPlayAction/{}/Name", _actionId));
    _nameText->SetText(GameItemLogic::GetRichText(GameItemType::Gem) + " " + (name.empty() ? action.Name : name));
    ShowSprite(_iconImage, Sprite::Load(action.IconPath));
    _remainingPlayCountText->SetText(ResolveRemainingText(_actionId, _entryState));
    // A locked action may have no level to name; it then shows its padlock with an empty guide.
    const std::optional<int> unlockLevel = rules.ResolveUnlockGuideLevel(action);
    // Each language puts the number where its own name of a level has it.
    _unlockGuideText->SetText(
        _entryState == Locked && unlockLevel ? FeatureUnlockGuideText::FormatLevelText(*unlockLevel) : "");
    SetActive(_remainingPlayCountText, _entryState != Locked);
    // Each of these four objects is tied to a different value of the same state, so two of them
    // are not on together.
    SetActive(_lockedObject, _entryState == Locked);
    SetActive(_playButton, _entryState == Ticket);
    SetActive(_adButton, _entryState == Ad);
    SetActive(_exhaustedStateObject, _entryState == Exhausted);
    _redDotContainer->ChangePath(CatPlayActionRedDotPath::MakeActionPath(_actionId));
}

}  // namespace qm
