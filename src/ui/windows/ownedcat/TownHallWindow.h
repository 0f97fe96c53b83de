#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "town/cats/happiness/IHappiness.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

namespace qm {

class HappinessGuideBadgeView;
class HappinessIconView;
class HappinessTimelineCell;
class Label;
class UICatSpine;

/// The town-hall tab of the owned-cat screen: the least happy cats first, and for the selected one its mood, looks,
/// last changes of happiness and favourite heart, with feeding and play at hand. It follows the town's happiness live.
class TownHallWindow final : public OwnedCatContextWindow {
public:
    static constexpr int VisibleTimelineEntries = 3;
    static constexpr const char* GuideTemplate = "TownHallGuideWindow";
    static constexpr const char* GuideShownKey = "HasShownTownHallGuide";
    static constexpr Color MessageColor{17 / 255.f, 19 / 255.f, 26 / 255.f, 1};

    /// "{0}%", capped at 100; empty for no value.
    static std::string FormatHappinessRate(std::optional<int> happinessValue);
    /// An inline picture of the build or the tail, and its name.
    static std::string FormatBodyShape(CatBodyShape bodyShape);
    static std::string FormatTailLength(CatTailLength tailLength);
    /// The line of one change, with the name of whatever caused it.
    static std::string FormatTimelineEntry(const HappinessTimelineEntry& entry, const PlayerSaveData* playerData);

private:
    void Bind(Fields& fields) override;
    OwnedCatSortMode ListSortMode() const override { return OwnedCatSortMode::HappinessAscending; }
    void OnContextInitialize() override;
    void OnContextShow() override;
    void OnContextHide() override;
    void OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) override;
    void OnDestroy() override;

    void ShowCat(const CatSaveRecord& cat);
    void ShowNoCat();
    void RefreshHappiness(int happinessValue);
    void RefreshFavorite(bool isFavorite, bool hasCat);
    void RebuildTimeline();
    void ClearTimeline();
    void HandleHappinessChanged(const HappinessChangeInfo& info);

    void HandleFavoriteClicked();
    void HandleFeedClicked();
    Task<> FeedAsync(std::string catInstanceId);
    Task<> PlayAsync(std::string catInstanceId);
    void TryOpenFirstEntryGuide();
    static void OpenGuide();
    /// `about` is the card that it speaks of, if any: the notice goes with it.
    static void ShowToast(std::string message, ObjectRef about = {});

    Handle<HappinessIconView> _happinessIcon;
    Handle<HappinessGuideBadgeView> _happinessGuideBadge;
    Handle<Label> _happinessMentText;
    Handle<Label> _happinessRateText;
    Handle<Label> _bodyShapeText;
    Handle<Label> _tailLengthText;
    Handle<UICatSpine> _catFigure;

    Handle<Button> _favoriteButton;
    Handle<SceneObject> _favoriteOnObject;
    Handle<SceneObject> _favoriteOffObject;

    Handle<Button> _feedButton;
    /// Over the feed button while feeding is closed; the toast says so without it.
    Handle<SceneObject> _feedLockedObject;
    Handle<Button> _playButton;
    /// They only say that they are coming; the shipped template leaves them out.
    Handle<Button> _happinessShortcut1Button;
    Handle<Button> _happinessShortcut2Button;

    Handle<HappinessTimelineCell> _happinessTimelineCellPrefab;
    Handle<SceneObject> _happinessTimelineRoot;
    Handle<Label> _timelineEmptyText;

    Handle<Button> _closeButton;
    Handle<Button> _townHallGuideButton;

    std::vector<Handle<HappinessTimelineCell>> _spawnedTimelineCells;
    Subscription _happinessWatch;
    bool _isFeeding = false;
    bool _isOpeningPlay = false;
};

}  // namespace qm
