#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/Files.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/Engine.h"
#include "engine/render/atlas/AtlasFile.h"
#include "engine/render/image/Texture.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "logic/GameLogic.h"
#include "logic/items/CodexLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/palette/TileObjectPaletteSelection.h"
#include "ui/preview/TileObjectThemePreviewController.h"
#include "ui/windows/codex/CodexBookThemeWindow.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

/// The rows of the picture that hold anything, bottom and top (inclusive); the whole picture when it is empty.
std::pair<int, int> PaintedRows(const Bitmap& picture) {
    const auto isPainted = [&](int y) {
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.At(x, y).A > 0) return true;
        return false;
    };
    int bottom = 0;
    while (bottom < picture.Height() && !isPainted(bottom)) ++bottom;
    if (bottom == picture.Height()) return {0, picture.Height() - 1};
    int top = picture.Height() - 1;
    while (top > bottom && !isPainted(top)) --top;
    return {bottom, top};
}

/// The 2:1 band of the stage's square picture around what the layout covers, at half its pixels. Layouts stand at
/// different heights on the stage and some are taller than the band, so the band is centred on the layout, and the
/// camera draws back for one that would not fit with a margin.
Bitmap TakeLayout(TileObjectThemePreviewController& stage) {
    const Handle<Camera> camera = stage.PreviewCamera();
    const float framedSize = camera->OrthographicSize();
    Bitmap square = stage.Texture()->ReadPixels();
    const int height = square.Width() / 2;
    const int margin = height / 48;
    auto [bottom, top] = PaintedRows(square);
    if (const int needed = top - bottom + 1 + 2 * margin; needed > height) {
        camera->SetOrthographicSize(framedSize * static_cast<float>(needed) / static_cast<float>(height));
        stage.RenderNow();
        square = stage.Texture()->ReadPixels();
        std::tie(bottom, top) = PaintedRows(square);
        camera->SetOrthographicSize(framedSize);
    }
    const int middle = (bottom + top + 1) / 2;
    const int start = std::clamp(middle - height / 2, 0, square.Height() - height);
    return square.Crop(0, start, square.Width(), height).Halved();
}

/// A page takes the place of the one before it whole, so that no game reads it half written.
void WritePage(const AtlasPixels& pixels, const fs::path& file) {
    fs::path part = file;
    part += ".part";
    pixels.Write(part);
    fs::rename(part, file);
}

/// Takes away the files of an earlier bake that this one did not write again.
void RemoveStale(const fs::path& output, const std::set<fs::path>& kept) {
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(output)) {
        if (!kept.contains(entry.path().filename())) stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) fs::remove_all(file);
}

int Bake(const fs::path& output) {
    GameDataContainer::Initialize();
    Scenes::Load("TileObjectThemePreview");
    const auto stage =
        Scenes::FindObject("TileObjectThemePreviewController")->GetComponent<TileObjectThemePreviewController>();
    if (!stage) throw NotFoundError("the theme preview's stage did not load");

    // The game reads the index as it starts, and every build of its code bakes again: the last bake's pages and index
    // stay until this one's replace them, so that a game started meanwhile finds every picture that it offers.
    fs::create_directories(output);
    std::vector<AtlasPageInfo> index;
    std::set<fs::path> written = {"CodexThemes.atlas"};
    for (const int theme : GameLogic::Codex().GetThemeIndices()) {
        for (const PaletteOption& option : GameLogic::PaintWorkshop().GetThemePaletteOptions(theme)) {
            const TileObjectPaletteSelection selection(theme, option.PaletteIndex);
            stage->Setup(theme, false, [&](int tileObjectId) { return selection.GetPalette(tileObjectId); });
            stage->RenderNow();
            AtlasPixels pixels{.Base = TakeLayout(*stage)};
            const Vec2Int size(pixels.Base.Width(), pixels.Base.Height());
            const std::string file = fmt::format("{}.page", index.size());
            WritePage(pixels, output / file);
            written.insert(file);
            index.push_back({.File = file,
                             .Size = size,
                             .Entries = {{.Name = CodexBookThemeWindow::PreviewSpritePath(theme, option.PaletteIndex),
                                          .Position = {0, 0},
                                          .PixelSize = size,
                                          .Size = Vec2(size),
                                          .Pivot = {0.5f, 0.5f}}}});
        }
    }
    stage->Cleanup();
    WriteFileAtomically(output / "CodexThemes.atlas", AtlasIndex::Format(index));
    RemoveStale(output, written);
    return static_cast<int>(index.size());
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    std::filesystem::path output;
    CLI::App app("Draws each theme of the codex in each of its palettes.");
    app.add_option("output", output, "The folder of the pictures and their index")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        const qm::Engine engine({.DataDir = std::filesystem::temp_directory_path() / "quiltmoor-codex-art"});
        qm::Scenes::CreateEmpty("Codex");
        fmt::print("Baked {} theme pictures\n", qm::Bake(output));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
