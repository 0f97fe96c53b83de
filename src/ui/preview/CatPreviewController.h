#pragma once

#include "ui/preview/PreviewStage.h"

namespace qm {

/// Previews a kind of cat, which answers taps.
class CatPreviewController final : public PreviewStage {
public:
    static constexpr int OneShotWeight = 7;
    static constexpr int LoopWeight = 3;

    /// A cat whose identity is hidden is a silhouette.
    void Setup(int catId, bool showsCatIdentity);
    void PlayRandomReaction();
    void Cleanup() override;

private:
    Handle<WorldCatSpine> _cat;
};

}  // namespace qm
