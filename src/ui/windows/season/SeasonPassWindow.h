#pragma once

#include <memory>
#include <vector>

#include "engine/templates/Template.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class ScrollView;
class SeasonPassTrackCell;
class Slider;
class UIRect;
struct PassSaveRecord;

/// The pass of the season on now: its time left, the level reached and the experience toward the next, or at the last
/// level the bonus bank, and the track of every level's free and paid reward. The rules decide everything; this shows
/// them and grants what a claim hands back.
class SeasonPassWindow final : public UIWindow {
public:
    /// The track cells, in the order that they were made.
    const std::vector<Handle<SeasonPassTrackCell>>& TrackCells() const { return _trackCells; }

    /// The guide of the current season, over this window; false when there is none to open.
    static bool OpenGuide();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override { RefreshCellStates(); }
    void OnHide() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshAll();
    void RefreshTitle();
    void RefreshRemainingTime();
    void RefreshTrackCells(const std::shared_ptr<PassSaveRecord>& record, int level);
    void RefreshExpInfo(const PassSaveRecord& record, int level);
    void RefreshNormalExpInfo(const PassSaveRecord& record, int level);
    void RefreshBonusBankInfo(const PassSaveRecord& record);
    void RefreshBonusBankDescription(bool isAtMaxLevel, const PassSaveRecord& record);
    void RefreshLevelFill(const PassSaveRecord& record, int level);
    void RefreshPaidPassState(const PassSaveRecord& record);
    void RefreshCellStates();
    void ScrollToLevel(int level);
    /// Positions are only known once the frame's layout has run.
    Task<> FillAfterLayoutAsync(std::shared_ptr<PassSaveRecord> record, int level);
    void DestroyTrackCells();
    float ChildY(int index) const;

    Handle<Label> _titleText1;
    Handle<Label> _titleText2;
    Handle<Image> _expIconImage;
    Handle<Label> _remainingTimeText;
    Handle<Slider> _expSlider;
    Handle<Label> _expText;
    Handle<Label> _currentLevelText;
    Handle<UIRect> _levelFillRect;
    std::vector<Handle<SceneObject>> _normalExpObjects;
    std::vector<Handle<SceneObject>> _maxLevelObjects;
    Handle<Slider> _bonusBankSlider;
    Handle<Label> _bonusBankGemText;
    Handle<Label> _bonusBankDescriptionText;
    std::vector<Handle<SceneObject>> _paidPassNotPurchasedObjects;
    std::vector<Handle<SceneObject>> _paidPassPurchasedObjects;
    Handle<Button> _closeButton;
    Handle<Button> _guideButton1;
    Handle<Button> _guideButton2;
    Handle<ScrollView> _trackScrollRect;
    Handle<UIRect> _trackCellContainer;
    TemplateRef _trackCellPrefab;
    Handle<SceneObject> _profileInfoObject;

    std::vector<Handle<SeasonPassTrackCell>> _trackCells;
    double _nextTimeRefreshTime = 0;
};

}  // namespace qm
