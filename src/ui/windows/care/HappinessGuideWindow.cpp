/*
 * Lists the rules for gaining and losing happiness as two columns of tappable rows. Each showing
 * asks HappinessGuideLogic for both sets of rules and builds the rows from hidden templates, and
 * hiding destroys them again. The amounts come from the rules, while the icon and the text terms
 * come from a table in this file, joined to a rule by its kind.
 */
#include "ui/windows/care/HappinessGuideWindow.h"

#include <fmt/format.h>

#include "engine/canvas/controls/Button.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "ui/cells/TownScoreItemCell.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(HappinessGuideWindow);

namespace {

struct RuleLook {
    HappinessGuideRuleKind Kind;
    const char* IconPath;
    const char* LabelTerm;
    const char* ReasonTerm;
};

// Looked up by kind, so the order of the rows does not matter here; the order on screen is that of
// the rules. A new kind needs a row of its own, or its cell comes out without icon and texts.
constexpr RuleLook RuleLooks[] = {
    {HappinessGuideRuleKind::Feed, "Art/Sprite/UI/spr_ui_icon_feeding_station", "UI/HappinessGuide/Up/Feed",
     "UI/HappinessGuide/Reason/Feed"},
    {HappinessGuideRuleKind::Play, "Art/Sprite/LiveOpsEvent/2_BearFish/spr_liveops_bear_fish_mission_play",
     "UI/HappinessGuide/Up/Play", "UI/HappinessGuide/Reason/Play"},
    {HappinessGuideRuleKind::Facility, "Art/Sprite/UI/TownEdit/spr_ui_icon_layer_object",
     "UI/HappinessGuide/Up/Facility", "UI/HappinessGuide/Reason/Facility"},
    {HappinessGuideRuleKind::PoopCleanup, "Art/Sprite/UI/spr_ui_icon_cat_poop_clean", "UI/HappinessGuide/Up/Poop",
     "UI/HappinessGuide/Reason/Poop"},
    {HappinessGuideRuleKind::OfflineDecay, "Art/Sprite/UI/Happiness/spr_happiness_down",
     "UI/HappinessGuide/Down/Offline", "UI/HappinessGuide/Reason/Offline"},
    {HappinessGuideRuleKind::ConsecutiveLift, "Art/Sprite/UI/Happiness/spr_happiness_unhappy",
     "UI/HappinessGuide/Down/Lift", "UI/HappinessGuide/Reason/Lift"},
};

// The pointer leads into the constant table, so it stays valid for good. Null means that the kind
// has no row, which BuildList has to handle.
const RuleLook* FindLook(HappinessGuideRuleKind kind) {
    for (const RuleLook& look : RuleLooks) {
        if (look.Kind == kind) return &look;
    }
    return nullptr;
}

}  // namespace

std::string HappinessGuideWindow::FormatValue(const HappinessGuideRule& rule) {
    // The sign is written once, before the lower value, and a range of one value shrinks to that
    // value: a drain of 5 to 5 gives "-5", a gain of 3 to 12 gives "+3~12", and an offline decay
    // of 30 to 30 gives "30".
    const char* sign = rule.Kind == HappinessGuideRuleKind::OfflineDecay ? "" : rule.IsGain ? "+" : "-";
    if (rule.MinValue == rule.MaxValue) return fmt::format("{}{}", sign, rule.MinValue);
    return fmt::format("{}{}~{}", sign, rule.MinValue, rule.MaxValue);
}

void HappinessGuideWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_dimCloseButton", _dimCloseButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_upContentRoot", _upContentRoot);
    fields.Required("_upItemCellTemplate", _upItemCellTemplate);
    fields.Required("_downContentRoot", _downContentRoot);
    fields.Required("_downItemCellTemplate", _downItemCellTemplate);
}

void HappinessGuideWindow::OnInitialize() {
    for (const Handle<Button>& button : {_dimCloseButton, _closeButton}) {
        // The dim button is optional in Bind, so a layout without it must pass through here
        // unharmed.
        if (button) button->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    }
    for (const Handle<TownScoreItemCell>& cellTemplate : {_upItemCellTemplate, _downItemCellTemplate}) {
        // The templates serve only as sources for copies and must not show up as blank rows of
        // their own.
        if (cellTemplate) cellTemplate->Object().SetActive(false);
    }
}

void HappinessGuideWindow::OnShow() {
    BuildList(HappinessGuideLogic::GetGainRules(), _upItemCellTemplate, _upContentRoot, _spawnedUpCells);
    BuildList(HappinessGuideLogic::GetDrainRules(), _downItemCellTemplate, _downContentRoot, _spawnedDownCells);
}

void HappinessGuideWindow::OnHide() {
    DestroyObjects(_spawnedUpCells);
    DestroyObjects(_spawnedDownCells);
}

void HappinessGuideWindow::BuildList(const std::vector<HappinessGuideRule>& rules,
                                     const Handle<TownScoreItemCell>& cellTemplate, const Handle<SceneObject>& root,
                                     Cells& cells) {
    // Comes before the test of the template and the root, so rows of an earlier showing go even
    // when no new ones can be built.
    DestroyObjects(cells);
    if (!cellTemplate || !root) return;
    for (const HappinessGuideRule& rule : rules) {
        const auto cell = UITemplateInstantiator::Instantiate(cellTemplate, root);
        cell->Object().SetName(EnumName(rule.Kind));
        const RuleLook* look = FindLook(rule.Kind);
        std::string label = look ? Localize(look->LabelTerm) : "";
        // The formatted amount goes into the reason, not the label, so the player reads the
        // numbers in the tooltip.
        std::string reason = look ? Localize(look->ReasonTerm, {{"VALUE", FormatValue(rule)}}) : "";
        // A rule without a look still gets its row, with a null sprite and empty texts, rather
        // than being dropped.
        cell->Setup(look ? Sprite::Load(look->IconPath) : nullptr, std::move(label), 0, std::move(reason));
        // The event hands over the tapped row, so the handler captures nothing and is the same for
        // every cell.
        cell->OnClicked.Subscribe(
            this, [](Handle<TownScoreItemCell> row) { TownScoreItemCell::ShowReasonTooltipAsync(row).Forget(); });
        cells.push_back(cell);
    }
}

}  // namespace qm
