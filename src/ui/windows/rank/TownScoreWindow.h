#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image/Sprite.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class TownScoreItemCell;

/// What the town's ranking score is made of: the season's score, then what the town is worth as it stands and what
/// this season's play has added, each by source. A tap on a row says how that source scores. It changes nothing.
class TownScoreWindow final : public UIWindow {
public:
    static std::string FixedLabel(TownScoreFixedReasonType reason);
    static std::string WeeklyLabel(WeeklyScoreKind kind);
    static std::string FixedReasonText(TownScoreFixedReasonType reason);
    /// How many points one time earns, and the cap for the week where there is one.
    static std::string WeeklyReasonText(WeeklyScoreKind kind);

private:
    using Cells = std::vector<Handle<TownScoreItemCell>>;

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    void RefreshAll();
    void RebuildFixedList(const std::vector<TownScoreFixedReasonEntry>& breakdown);
    void RebuildWeeklyList(const std::vector<WeeklyScoreReasonEntry>& breakdown);
    Handle<TownScoreItemCell> AddCell(const Handle<TownScoreItemCell>& cellTemplate, const Handle<SceneObject>& root,
                                      Cells& cells, std::string_view name);
    SpriteRef IconFor(const char* path);

    Handle<Button> _dimCloseButton;
    Handle<Button> _closeButton;
    Handle<Label> _descText;
    Handle<Label> _mainScoreText;
    Handle<Label> _accumulateSubtitleText;
    Handle<Label> _accumulateTotalScoreText;
    Handle<SceneObject> _accumulateContentRoot;
    Handle<TownScoreItemCell> _accumulateItemCellTemplate;
    Handle<Label> _weeklySubtitleText;
    Handle<Label> _weeklyTotalScoreText;
    Handle<SceneObject> _weeklyContentRoot;
    Handle<TownScoreItemCell> _weeklyItemCellTemplate;

    Cells _spawnedAccumulateCells;
    Cells _spawnedWeeklyCells;
    std::unordered_map<std::string, SpriteRef> _spriteCache;
};

}  // namespace qm
