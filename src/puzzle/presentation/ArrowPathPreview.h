#pragma once

#include <optional>
#include <vector>

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

class ArrowCore;
class ArrowSpawner;
class LineRenderer;

/// Guide lines that show where arrows point: for the one under a resting finger, or for all that are at rest.
class ArrowPathPreview final : public Component {
public:
    /// Also highlights the arrow. Does nothing while all are shown.
    void Show(const Handle<ArrowCore>& arrow);
    /// Of several in a row that face the same way, only the rearmost gets a line.
    void ShowAll();
    void Hide();
    bool IsShowing() const { return _isShowingAll || _highlight; }
    bool IsShowingAll() const { return _isShowingAll; }

private:
    /// An arrow with the look that it had before.
    struct Highlight {
        Handle<ArrowCore> Arrow;
        qm::Color Color;
        float LineWidth;
        Vec3 HeadScale;
    };

    void Bind(Fields& fields) override;
    void LateUpdate() override;
    void OnDestroy() override { Hide(); }

    void DrawGuideLines(const std::vector<Handle<ArrowCore>>& arrows);

    Handle<ArrowSpawner> _spawner;
    TemplateRef _lineRendererPrefab;
    Color _holdHighlightColor{0.2f, 0.5f, 1, 1};
    float _holdLineWidthScale = 1.2f;
    float _holdHeadScale = 1.3f;
    float _lineLength = 50;

    std::vector<Handle<LineRenderer>> _guideLines;
    std::vector<Handle<ArrowCore>> _idleArrows;
    std::optional<Highlight> _highlight;
    bool _isShowingAll = false;
};

}  // namespace qm
