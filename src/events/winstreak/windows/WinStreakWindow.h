#pragma once

#include <optional>
#include <vector>

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "framework/scenes/SceneName.h"
#include "ui/stack/UIWindow.h"
#include "ui/stack/WindowScene.h"

namespace qm {

class Button;
class Label;
class WinStreakSceneController;

/// The pond of the win streak, in a scene of its own under the window. It plays what the player has not seen yet: a hop
/// for each win, the fall after a loss, and after the seventh win the mother's joy and the prize.
class WinStreakWindow final : public UIWindow {
public:
    static constexpr const char* GuideTemplate = "WinStreakGuideWindow";
    static constexpr std::string_view GuideKey = "HasShownWinStreakGuide";
    static constexpr const char* AmbientSfxKey = "UI/WinStreak/sfx_winstreak_ambient_loop";

    /// For tests and the benchmark.
    Handle<WinStreakSceneController> SceneController() const { return _sceneController; }
    bool IsSequenceRunning() const { return _sequenceCts.has_value(); }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    void Update() override;

    void ConfigureCloseButtons();
    void RefreshRemainingTime();
    void OpenGuide();
    void Close();

    Task<> LoadSceneAsync();
    void UnloadScene();
    /// Shows a way out when the pond cannot play.
    void FailScene(const char* warning);

    void CancelSequence();
    Task<> PlaySequenceAsync();
    Task<> PlayStepsAsync(std::vector<int> queue, bool isCompleted, CancellationToken token);
    Task<> ShowRewardPopupAsync(CancellationToken token);
    void SetMessage(const std::vector<int>& queue);

    Handle<Label> _rewardText;
    Handle<Label> _messageText;
    Handle<Label> _remainingTimeText;
    Handle<Button> _closeButton;
    Handle<Button> _closeButton2;
    Handle<Button> _infoButton;

    Handle<WinStreakSceneController> _sceneController;
    double _nextTimeRefreshTime = 0;
    WindowScene _scene{SceneName::WinStreak};
    /// None while no sequence runs.
    std::optional<CancellationSource> _sequenceCts;
};

}  // namespace qm
