#pragma once

#include <functional>
#include <vector>

#include "core/Color.h"
#include "ui/preview/PreviewStage.h"

namespace qm {

class Tilemap;
struct TileObjectData;
struct TileObjectThemeMemberData;

/// Previews a whole theme, laid out on a patch of ground. It is drawn only by `RenderNow`.
class TileObjectThemePreviewController final : public PreviewStage {
public:
    /// From a tile object's id to its palette. Without one everything is washed grey.
    using PaletteResolver = std::function<int(int tileObjectId)>;

    /// With `showsOwnedState`, what the player has never owned is darkened.
    void Setup(int themeIndex, bool showsOwnedState, const PaletteResolver& paletteResolver = {});
    void ApplyPalette(const PaletteResolver& paletteResolver);
    void RenderNow();
    void ClearRenderTexture();
    void Cleanup() override;

private:
    struct Member {
        Handle<SceneObject> Root;
        int TileObjectId;
    };

    void Bind(Fields& fields) override;
    void Start() override;

    void SpawnMember(const TileObjectThemeMemberData& member, int paletteId, const Color& tint);

    Handle<Tilemap> _groundTilemap;
    Color _unownedTintColor{0.35f, 0.35f, 0.40f, 1};
    /// For trying a layout out: the scene shows it as soon as it starts.
    int _testThemeIndex = 0;

    std::vector<Member> _members;
};

}  // namespace qm
