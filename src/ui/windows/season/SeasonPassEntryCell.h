#pragma once

#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;

/// The pass's door on the main screen, in the season's colour, with the time left. It shows itself only while a season
/// runs; once hidden, the main screen's refresh brings it back.
class SeasonPassEntryCell final : public Component {
public:
    static constexpr double RefreshIntervalSeconds = 1;

    /// Once, by the main screen.
    void OnInitialize();
    void Refresh();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void ResetVisuals();
    void RefreshVisuals();
    void RefreshRemainingTime();
    void OnEntryClicked();

    Handle<Image> _iconImage;
    Handle<Image> _expIconImage;
    Handle<Label> _remainingTimeText;
    Handle<Button> _entryButton;

    double _nextRefreshTime = 0;
    int _visualSeasonIndex = -1;
};

}  // namespace qm
