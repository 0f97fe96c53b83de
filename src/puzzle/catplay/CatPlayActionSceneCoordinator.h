#pragma once

#include <map>

#include "engine/scene/Component.h"

namespace qm {

class ArrowGameController;
class CatPlayActionMode;
struct CatPlayActionData;

/// Keeps the toy games that lie beneath it, and lets one of them have the board.
class CatPlayActionSceneCoordinator final : public Component {
public:
    /// Ends the play in progress first. `data` may be null.
    void ActivateMode(int catPlayActionId, const CatPlayActionData* data, Handle<ArrowGameController> gameController);
    Handle<CatPlayActionMode> ActiveMode() const { return _activeMode; }

private:
    void Awake() override;
    void OnDestroy() override;

    std::map<int, Handle<CatPlayActionMode>> _modeDict;
    Handle<CatPlayActionMode> _activeMode;
};

}  // namespace qm
