#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

/// Fades everything on and beneath its object, and decides whether any of it answers or stops pointers.
class CanvasGroup final : public UIComponent {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    /// Off, the controls beneath do nothing, though they keep their look.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool interactable) { _isInteractable = interactable; }
    /// Off, pointers pass through to whatever is behind.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    void Bind(Fields& fields) override;

    float _alpha = 1;
    bool _isInteractable = true;
    bool _blocksRaycasts = true;
};

}  // namespace qm
