/*
 * Draws straight guide lines ahead of arrow heads, either for one held arrow, which is also
 * highlighted, or for all idle arrows at once. Both modes begin with Hide, which restores the
 * highlighted arrow and clears the lines, so they never mix. While all are shown, LateUpdate
 * redraws whenever the set of idle arrows changes.
 */
#include "puzzle/presentation/ArrowPathPreview.h"

#include <algorithm>
#include <array>

#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Fields.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/arrows/ArrowSpawner.h"

namespace qm {
namespace {

// Cosine of about 0.8 degrees.
constexpr float SameDirectionDotThreshold = 0.9999f;
constexpr float CollinearPerpendicularToleranceRatio = 0.1f;

Vec2 FirstSegment(const ArrowCore& arrow) {
    return arrow.CurrentHeadPoint() - arrow.CurrentTailPoint();
}

Vec2 GetGuideDirection(const ArrowCore& arrow) {
    return Normalized(FirstSegment(arrow));
}

bool SharesGuide(const ArrowCore& arrow, const ArrowCore& other) {
    const Vec2 direction = GetGuideDirection(arrow);
    const Vec2 between = other.CurrentHeadPoint() - arrow.CurrentHeadPoint();
    // Cross product with a unit vector: the distance of the other head from this arrow's line. For
    // an arrow pointing up with a segment of length 1, an offset of 0.05 shares the guide and one
    // of 1 does not.
    const float sideways = std::abs(direction.x * between.y - direction.y * between.x);
    return glm::dot(direction, GetGuideDirection(other)) >= SameDirectionDotThreshold &&
           sideways <= CollinearPerpendicularToleranceRatio * glm::length(FirstSegment(arrow));
}

bool IsBehind(const ArrowCore& arrow, const ArrowCore& other) {
    return glm::dot(other.CurrentHeadPoint() - arrow.CurrentHeadPoint(), GetGuideDirection(arrow)) > 0;
}

std::vector<Handle<ArrowCore>> CollectGuidedArrows(const std::vector<Handle<ArrowCore>>& arrows) {
    std::vector<Handle<ArrowCore>> guided;
    for (const auto& arrow : arrows) {
        const auto same = std::ranges::find_if(guided, [&](const auto& other) { return SharesGuide(*arrow, *other); });
        if (same == guided.end()) {
            guided.push_back(arrow);
        } else if (IsBehind(*arrow, **same)) {
            *same = arrow;
        }
    }
    return guided;
}

}  // namespace

QM_COMPONENT(ArrowPathPreview);

void ArrowPathPreview::Bind(Fields& fields) {
    fields.Required("_spawner", _spawner);
    fields.Value("_lineRendererPrefab", _lineRendererPrefab);
    fields.Value("_holdHighlightColor", _holdHighlightColor);
    fields.Value("_holdLineWidthScale", _holdLineWidthScale);
    fields.Value("_holdHeadScale", _holdHeadScale);
    fields.Value("_lineLength", _lineLength);
}

void ArrowPathPreview::Show(const Handle<ArrowCore>& arrow) {
    if (!arrow || _isShowingAll) return;
    // Restores the last arrow before the new look is saved; otherwise holding the same arrow again
    // would save the highlight as its normal look and scale it twice.
    Hide();
    DrawGuideLines({arrow});
    _highlight = Highlight{arrow, arrow->GetVisualColor(), arrow->GetLineWidthMultiplier(), arrow->GetHeadLocalScale()};
    arrow->SetVisualColor(_holdHighlightColor);
    arrow->SetLineWidthMultiplier(_highlight->LineWidth * _holdLineWidthScale);
    arrow->SetHeadLocalScale(_highlight->HeadScale * _holdHeadScale);
}

void ArrowPathPreview::ShowAll() {
    // Comes before the flag, which Hide clears.
    Hide();
    _isShowingAll = true;
    LateUpdate();
}

void ArrowPathPreview::Hide() {
    DrawGuideLines({});
    if (_highlight && _highlight->Arrow) {
        _highlight->Arrow->SetVisualColor(_highlight->Color);
        _highlight->Arrow->SetLineWidthMultiplier(_highlight->LineWidth);
        _highlight->Arrow->SetHeadLocalScale(_highlight->HeadScale);
    }
    _highlight.reset();
    // Emptied so that the next ShowAll sees a change and draws, even for the same arrows.
    _idleArrows.clear();
    _isShowingAll = false;
}

void ArrowPathPreview::LateUpdate() {
    if (!_isShowingAll) return;
    std::vector<Handle<ArrowCore>> idle = _spawner->SpawnedArrows();
    std::erase_if(idle, [](const auto& arrow) { return !arrow || arrow->State() != ArrowState::Idle; });
    if (idle == _idleArrows) return;
    _idleArrows = std::move(idle);
    DrawGuideLines(CollectGuidedArrows(_idleArrows));
}

void ArrowPathPreview::DrawGuideLines(const std::vector<Handle<ArrowCore>>& arrows) {
    // Lines are reused and their number only grows; without a prefab none are made.
    while (_lineRendererPrefab && _guideLines.size() < arrows.size())
        _guideLines.push_back(_lineRendererPrefab->Instantiate<LineRenderer>(Object()));
    for (size_t slot = 0; slot < _guideLines.size(); ++slot) {
        // Set before the skip, so that surplus lines are switched off.
        SetActive(_guideLines[slot], slot < arrows.size());
        if (slot >= arrows.size()) continue;
        const Vec2 head = arrows[slot]->CurrentHeadPoint();
        _guideLines[slot]->SetPositions(std::array{head, head + GetGuideDirection(*arrows[slot]) * _lineLength});
    }
}

}  // namespace qm
