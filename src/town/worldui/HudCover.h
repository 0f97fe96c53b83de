#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class CanvasGroup;
class Graphic;
class Label;
class Tilemap;
class UIRect;
class UIWindow;
class WorldLabel;

/// Where the buttons and counters of the screens shown over the town lie, in screen pixels, as each screen last said.
/// Each screen speaks for itself only, so that one going away leaves the others' buttons in place.
namespace HudCover {

void Set(std::span<const Rect> screenRects, const void* owner = nullptr);
/// Takes away what the owner said, of both kinds.
void Clear(const void* owner = nullptr);
bool Overlaps(const Rect& screenRect);
/// All that the screens said, widened by the gap that the town's words keep from them.
std::vector<Rect> KeptClearRects();

/// Where the town's bubbles are shown, once they have been moved apart: the names, signposts and prices under them give
/// way, since a bubble is there to be read and tapped.
void SetBubbles(std::span<const Rect> screenRects, const void* owner);
bool OverlapsBubble(const Rect& screenRect);

}  // namespace HudCover

/// Keeps the town's writing clear of a screen shown over it: while its window is shown and can be seen, the screen's
/// active buttons (`buttons`) and the panels that its template names (`panels`) are where the town's writing fades;
/// hidden or gone, it takes them away again.
class CoversTownWriting final : public Component {
public:
    /// Says where the screen's pieces lie now, or that it covers nothing while its window is hidden; run each frame.
    void Publish();
    /// Finds the screen's buttons again, for a screen that makes some after it was shown.
    void Regather();

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool IsSeen() const;

    std::vector<Handle<UIRect>> _panels;
    bool _buttons = true;
    /// Whether it speaks while its window is still wholly faded, as a title does before its fade-in has begun.
    bool _whileFaded = false;
    Handle<UIWindow> _window;
    std::vector<Handle<Button>> _buttonsFound;
    /// Kept between frames, so that speaking each frame makes nothing new.
    std::vector<Rect> _rects;
};

/// Anything written over the town (a signpost, a name, a price, a bubble) fades while the screen's buttons or counters
/// lie over it, so that it never seems to slide under them. A canvas piece faded there takes no taps, so that nothing
/// that can still be tapped is ever hidden.
///
/// Writing (a name, a signpost or a price) is never shown in part, so that no word is misread: cut by a button or by
/// the screen's edge, its words fade out wholly, and a signpost's board, which its words are painted on, stays faint. A
/// name or a price moves in from the screen's edge first, as far as its words still lie over the point that it names.
/// Writing gives way to a bubble in the same way, since a bubble is there to be read and tapped.
class FadesUnderHud final : public Component {
public:
    /// Whether the piece is shown at all, as its owner says; hidden, it is invisible and takes no taps.
    void SetShown(bool isShown);
    bool IsShown() const { return _isShown; }
    /// What it draws, in screen pixels: where it fades when the screen's buttons or counters lie over it.
    Rect ScreenBounds() const;
    /// Where on the screen its owner put it, which its words keep lying over when it moves in from the edge.
    Vec2 ScreenAnchor() const;
    bool IsWriting() const { return _isWriting; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;
    /// Once the bubbles have been moved apart, so that it judges where they are shown.
    int ExecutionOrder() const override { return 310; }
    Rect SignpostScreenBounds() const;
    void Show(float alpha);

    /// Moves a canvas piece in from the screen's edge as far as it may.
    void MoveIn();
    bool IsCut(const Rect& screenBounds) const;

    float _coveredAlpha = 0.15f;
    float _fadeSeconds = 0.2f;
    /// Whether it is writing, as said above.
    bool _isWriting = false;
    /// How far inside the screen's edge a piece that moves in stops, and how far inside its words the point that it
    /// names stays, in screen pixels.
    float _edgeMargin = 8;
    Handle<WorldLabel> _label;
    Handle<Tilemap> _post;
    Handle<CanvasGroup> _group;
    /// What it draws, each with its text where it is one, found once rather than every frame.
    struct Drawn {
        Handle<Graphic> Graphic;
        Handle<Label> Text;
    };
    std::vector<Drawn> _drawn;
    /// Where its owner put it, and where it was last put to keep clear of the edge: any other place is a new one from
    /// its owner.
    Vec3 _home{0};
    std::optional<Vec3> _movedTo;
    float _alpha = 1;
    bool _isShown = true;
    bool _isCovered = false;
    /// By the screen's edge, where a faint board without its words would stand as an empty box.
    bool _isCut = false;
};

}  // namespace qm
