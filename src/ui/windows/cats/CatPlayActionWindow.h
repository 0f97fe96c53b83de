#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatPlayActionEntryCell;

/// Lists the toys, and starts a game with one for a ticket or an ad.
class CatPlayActionWindow final : public UIWindow {
public:
    /// With the action's id.
    Event<int> OnPlayActionClicked;

    static Task<> OpenForCatAsync(std::string catInstanceId);
    /// Until the window hides, this cat plays rather than any free one.
    void SetOverrideCatInstanceId(std::string catInstanceId) { _overrideCatInstanceId = std::move(catInstanceId); }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void LateUpdate() override;

    void BuildEntryCells();
    void ClearEntryCells();
    void EvenNameSizes();
    void TrackAdOfferOnce();
    void HandlePlayClicked(int actionId);
    void HandleAdClicked(int actionId);
    bool TryEnterCatPlayAction(int actionId);

    Handle<CatPlayActionEntryCell> _catPlayActionEntryCellPrefab;
    Handle<SceneObject> _catPlayActionEntryCellRoot;
    Handle<Button> _closeButton;
    Handle<Button> _infoButton;
    Handle<SceneObject> _extraBuffActiveIndicatorObject;

    std::vector<Handle<CatPlayActionEntryCell>> _spawnedCatPlayActionEntryCells;
    std::string _overrideCatInstanceId;
    bool _hasTrackedAdOffer = false;
    /// New cells wait to be laid out before their names take one size.
    bool _namesToEven = false;
};

}  // namespace qm
