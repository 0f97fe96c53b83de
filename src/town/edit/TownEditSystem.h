/*
 * One component implements both editing interfaces over a single bound handler, which is only
 * forward declared here, so users of this header do not depend on the editor's internals.
 */
#pragma once

#include "engine/scene/Component.h"
#include "town/edit/ITownEditMode.h"

namespace qm {

class TownEditInputHandler;

/// Edit mode's face towards the windows. The input handler does the work.
class TownEditSystem final : public Component, public ITownEditMode, public ITownPackagePlacement {
public:
    bool IsEditMode() const;

    void EnterEditMode() override;
    void ExitEditMode() override;
    bool TryAutoPlaceAndSelectFromPending(int tileObjectId) override;
    TileObjectLayer ActiveEditLayer() const override;
    bool TrySetActiveEditLayer(TileObjectLayer layer) override;
    Event<int>& OnSelectedTileObjectChanged() override;
    int SelectedTileObjectId() const override;
    bool IsMultiSelectAvailable() const override;
    Event<bool>& OnMultiSelectAvailabilityChanged() override;
    bool TryBeginPackagePlacement(int themeIndex, bool isEditModeOpenedForPackage) override;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // The public methods use it unchecked and rely on `Bind` having required it.
    Handle<TownEditInputHandler> _editInputHandler;
};

}  // namespace qm
