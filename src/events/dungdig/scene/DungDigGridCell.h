#pragma once

#include <functional>

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class ColliderButton;
class SpriteRenderer;

/// One cell of sand on the dig board. A tap on it (never one that lands on the interface) asks for it to be dug.
class DungDigGridCell final : public Component {
public:
    using ClickHandler = std::function<void(int cellIndex)>;

    int CellIndex() const { return _cellIndex; }
    bool IsDug() const { return _isDug; }
    bool IsInteractable() const { return _isInteractable; }

    /// Covered again, with its sand showing.
    void Bind(int cellIndex, ClickHandler onClicked);
    void SetDugImmediate();
    void SetInteractable(bool interactable) { _isInteractable = interactable; }
    void ApplySandVisual(bool isDug);
    /// Counts as dug at once, so that a second tap on it is ignored while the sand fades.
    Task<> PlayDigAsync(float durationSeconds, CancellationToken token);

    /// The test that keeps a tap through a window from digging: where the finger is now, and where it came down, since
    /// a button that the finger lifts on may close its window before the sand hears of it.
    static bool IsPointerOverUI();

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void HandleClicked();

    Handle<SpriteRenderer> _sandRenderer;
    Handle<ColliderButton> _button;
    ClickHandler _onClicked;
    int _cellIndex = -1;
    bool _isDug = false;
    bool _isInteractable = true;
};

}  // namespace qm
