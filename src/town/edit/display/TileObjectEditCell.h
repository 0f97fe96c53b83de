#pragma once

#include <optional>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class UIRect;

/// The buttons over the selected object or group. Its rectangle lies round the footprint, and the row hangs above that.
class TileObjectEditCell final : public Component {
public:
    struct ButtonState {
        bool IsVisible = true;
        bool IsInteractable = true;
    };

    /// The rectangle's side for a footprint of one cell.
    static constexpr float SingleCellSize = 150;
    /// From the middle of the piece's unflipped footprint up to the middle of the row, which stands over it.
    static constexpr float ActionRowLift = 115;

    Event<> OnFlipClicked;
    Event<> OnConfirmClicked;
    Event<> OnCancelClicked;

    /// The visible buttons stay centred.
    void SetFlipButton(ButtonState state) { Apply(*_flipButton, state); }
    void SetConfirmButton(ButtonState state) { Apply(*_confirmButton, state); }
    void SetCancelButton(ButtonState state) { Apply(*_cancelButton, state); }

    /// The steps lead from a cell to its neighbours, in the world.
    void SetSizeByFootprint(Vec2Int footprint, Vec3 worldStepX, Vec3 worldStepY);
    void SetActionRowWorldOffset(Vec3 offset);
    /// Raises the row, where it would stand lower, until it clears a picture whose top is at that height of the world,
    /// whatever the zoom: a tall piece's buttons stand over it, not on it. None lets it stand where it is put.
    void KeepActionRowAbove(std::optional<float> worldTop);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    /// Before the row is kept on the screen, which moves it from where this leaves it.
    void LateUpdate() override { RaiseOverPicture(); }
    void RaiseOverPicture();

    static void Apply(Button& button, ButtonState state);
    Vec2 ToLocal(Vec3 worldVector) const;

    Handle<UIRect> _rect;
    Handle<UIRect> _actionRow;
    Handle<Button> _flipButton;
    Handle<Button> _confirmButton;
    Handle<Button> _cancelButton;
    Vec2 _rowHome{0};
    std::optional<float> _pictureTop;
};

/// The button under a theme that waits to be installed.
class TileObjectPackageEditCell final : public Component {
public:
    Event<> OnInstallClicked;

    void SetInstallInteractable(bool isInteractable);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _installButton;
};

/// On a world canvas: scales its object to look as it would on the screen's own canvas, however the camera is zoomed.
class ConstantScreenSize final : public Component {
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    /// After the camera has moved.
    int ExecutionOrder() const override { return 1000; }

    void Fit();
};

/// On a world canvas: shifts its rectangle from where it was put as far as it takes to keep it on the screen, clear of
/// the edit window's header and toolbar, while the point that it hangs from is on the screen. Margins are in the screen
/// canvas's units.
class KeepOnScreen final : public Component {
    void Bind(Fields& fields) override;
    void OnDisable() override { _applied.reset(); }
    void LateUpdate() override { Fit(); }
    /// After `ConstantScreenSize`.
    int ExecutionOrder() const override { return 1001; }

    void Fit();

    float _top = 0;
    float _bottom = 0;
    float _side = 0;
    /// Where it was put, and where it was last shifted to.
    Vec2 _home{0};
    std::optional<Vec2> _applied;
};

}  // namespace qm
