/*
 * Draws one skeleton many times over, in different skins or at different moments of its clips, and
 * saves the grid as a PNG. `ChooseFigures` turns the options into a list of pictures, and `Stage`
 * poses one player for each. `WriteSheet` measures them all before it places any, since one common
 * extent sets the scale and the cell size. The scene has to exist before that, so `main` creates
 * the engine and an empty scene first.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Error.h"
#include "engine/Engine.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/WorldLabel.h"

namespace qm {
namespace {

// In pixels, the strip at the foot of each cell.
constexpr int CaptionHeight = 28;

struct Options {
    std::string Skeleton;
    std::filesystem::path Output;
    std::vector<std::string> Clips;
    std::vector<std::string> Skins;
    std::vector<std::string> Wear;
    std::vector<std::string> Play;
    int Frames = 4;
    int Columns = 8;
    int Cell = 220;
};

/// One picture on the sheet: the skeleton with one more skin, or at one moment of one more clip.
struct Figure {
    // The pointers lead into the loaded `SkeletonData`, which `WriteSheet` keeps alive while it
    // uses the figures. A figure has either a skin or a clip.
    std::string Caption;
    const qm::Skin* Skin = nullptr;
    const AnimationClip* Clip = nullptr;
    float Time = 0;
};

// The search heeds case, and an empty list matches nothing.
bool MatchesAny(const std::string& name, const std::vector<std::string>& fragments) {
    return std::ranges::any_of(
        fragments, [&](const std::string& part) { return part == "all" || name.find(part) != std::string::npos; });
}

std::vector<Figure> ChooseFigures(const SkeletonData& data, const Options& options) {
    std::vector<Figure> figures;
    for (const Skin& skin : data.Skins) {
        if (MatchesAny(skin.Name, options.Skins)) figures.push_back({skin.Name, &skin});
    }
    for (const AnimationClip& clip : data.Animations) {
        if (!MatchesAny(clip.Name, options.Clips)) continue;
        for (int frame = 0; frame < options.Frames; ++frame) {
            // Each picture shows the middle of an equal share of the clip, so neither the very
            // start nor the very end is drawn. A clip of 2 s in 4 frames is shown at 0.25, 0.75,
            // 1.25 and 1.75 s.
            const float time = clip.Duration * (static_cast<float>(frame) + 0.5f) / static_cast<float>(options.Frames);
            // Only a clip's first picture bears its name; the later ones show their time.
            figures.push_back({frame == 0 ? clip.Name : fmt::format("{:.2f} s", time), nullptr, &clip, time});
        }
    }
    // Also reached when neither option is given, as nothing is chosen by default.
    if (figures.empty()) throw NotFoundError("no clip or skin matches --clips or --skins");
    return figures;
}

Handle<SkeletonAnimation> Stage(std::shared_ptr<const SkeletonData> data, const Figure& figure,
                                const Options& options) {
    const auto player = SceneObject::Create(figure.Caption)->AddComponent<SkeletonAnimation>();
    player->SetData(data);

    // One skin is put together from all those of `--wear`, in the order given, with the figure's
    // own added last.
    Skin outfit;
    for (const std::string& name : options.Wear) {
        if (!data->FindSkin(name)) throw NotFoundError(fmt::format("there is no skin '{}'", name));
        outfit.Add(*data->FindSkin(name));
    }
    if (figure.Skin) outfit.Add(*figure.Skin);
    player->Skeleton()->SetSkin(outfit);

    // The clips of `--play` fill the tracks from 0 up, and the figure's clip takes the next one:
    // after two of them, track 2.
    int track = 0;
    for (const std::string& name : options.Play) {
        if (!player->State()->SetAnimation(track++, name, true)) {
            throw NotFoundError(fmt::format("there is no clip '{}'", name));
        }
    }
    // Not looped, unlike the clips beneath it, as it is shown at one moment within its length.
    if (figure.Clip) player->State()->SetAnimation(track, figure.Clip->Name, false);
    // All tracks advance by the same time. For a skin that is 0, which leaves the `--play` clips
    // at their start.
    player->Advance(figure.Time);
    return player;
}

/// A long name shrinks to keep clear of its neighbours.
void AddCaption(const std::string& text, Vec2 center, float width) {
    const auto label = SceneObject::Create("Caption")->AddComponent<WorldLabel>();
    label->SetText(text);
    label->SetFontSize(13);
    label->SetWrap(false);
    label->SetBox({width, 0});
    // Undoes the label's pixels-per-unit scale, because on this sheet a world unit is a pixel.
    label->Object().SetLocalScale(Sprite::DefaultPixelsPerUnit);
    label->Object().SetPosition(center);
}

void WriteSheet(const Options& options) {
    const auto data = SkeletonData::Load(options.Skeleton);
    if (!data) throw NotFoundError("the skeleton did not load");

    std::vector<Handle<SkeletonAnimation>> players;
    Rect extent{Vec2(0), Vec2(0)};
    for (const Figure& figure : ChooseFigures(*data, options)) {
        players.push_back(Stage(data, figure, options));
        // Measured while the players are still unscaled and where they were created. The union
        // covers every pose, and also the origin, from which `extent` starts.
        extent = extent.Union(players.back()->SkeletonBounds());
    }

    // The camera shows one world unit as one pixel.
    const float zoom = static_cast<float>(options.Cell) * 0.96f / std::max(extent.Width(), 0.01f);
    // The width of the extent fills 96% of a cell. With a cell of 220 and an extent of 4 by 5
    // units, the zoom is 52.8 and the pitch 220 by 264 + 28 = 292.
    const Vec2Int pitch(options.Cell, CeilToInt(extent.Height() * zoom) + CaptionHeight);
    const int count = static_cast<int>(players.size());
    const int columns = std::min(options.Columns, count);
    // The rows are rounded up: 10 figures in 8 columns need (10 + 7) / 8 = 2. `columns` is never
    // more than the count, so a short sheet has no empty columns.
    const Vec2Int size = pitch * Vec2Int(columns, (count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) {
        // The middle of the cell's lower edge, with rows running down from y = 0. In 8 columns,
        // figure 9 is in column 1 of row 1, at 1.5 pitches across and 2 down.
        const Vec2 cellBottom = Vec2(pitch) * Vec2(static_cast<float>(i % columns) + 0.5f, -(i / columns) - 1);
        SceneObject& figure = players[i]->Object();
        figure.SetLocalScale(zoom);
        // Stands the common extent on top of the caption strip, centred in the cell. Since the
        // same offset serves every figure, movement between frames stays visible.
        figure.SetPosition(cellBottom + Vec2(0, CaptionHeight) - Vec2(extent.Center().x, extent.Min.y) * zoom);
        AddCaption(figure.Name(), cellBottom + Vec2(0, CaptionHeight / 2), static_cast<float>(pitch.x) * 0.94f);
    }

    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The sheet reaches from y = 0 down to -size.y, so its centre has a negative y.
    camera->Object().SetPosition(Vec2(size) * Vec2(0.5f, -0.5f));
    // The orthographic size is half the height in view, which makes one unit one pixel.
    camera->SetOrthographicSize(static_cast<float>(size.y) / 2);
    camera->SetBackgroundColor(Color::FromHex(0xCFE6BC));
    Screen::SetSize(size);
    Display::SaveScreenshot(options.Output);
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    qm::Options options;
    CLI::App app("Draws a skeleton's clips or skins side by side.");
    app.add_option("skeleton", options.Skeleton, "Its resource path, such as Cats/Cat")->required();
    app.add_option("-o,--output", options.Output, "The PNG to write")->required();
    app.add_option("--clips", options.Clips, "Show the clips whose names contain any of these, or 'all'");
    app.add_option("--skins", options.Skins, "Show the skins whose names contain any of these, or 'all'");
    app.add_option("--wear", options.Wear, "Skins that every figure wears underneath");
    app.add_option("--play", options.Play, "Clips that every figure plays underneath, from track 0 up");
    // The lower bounds matter here and for the columns: both numbers are divisors later on.
    app.add_option("--frames", options.Frames, "Pictures of each clip")->check(CLI::Range(1, 32));
    app.add_option("--columns", options.Columns, "Pictures in a row")->check(CLI::Range(1, 32));
    app.add_option("--cell", options.Cell, "A picture's width in pixels")->check(CLI::Range(32, 2000));
    CLI11_PARSE(app, argc, argv);

    try {
        // Has to outlive the drawing, so it is held by name until the end of the block.
        const qm::Engine engine({.DataDir = std::filesystem::temp_directory_path() / "quiltmoor-skeleton-sheet"});
        qm::Scenes::CreateEmpty("Sheet");
        qm::WriteSheet(options);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
