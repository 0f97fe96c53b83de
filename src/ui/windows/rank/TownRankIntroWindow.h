#pragma once

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// How the weekly ranking works, and the way in: entering the season, or what stands in the way (no connection, not
/// signed in). From the ranking's guide button it only explains.
class TownRankIntroWindow final : public UIWindow {
public:
    void SetInfoOnlyMode(bool isInfoOnly);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void ApplyState();
    Task<> GoLoginAsync();
    Task<> ShowEnterConfirmAsync();
    Task<> EnterSeasonAsync();

    Handle<Button> _enterButton;
    Handle<Button> _closeButton;
    Handle<SceneObject> _defaultStateObject;
    Handle<SceneObject> _notLoggedInStateObject;
    Handle<SceneObject> _offlineStateObject;
    Handle<Button> _goLoginButton;
    Handle<Button> _offlineConfirmButton;

    bool _isEntering = false;
};

}  // namespace qm
