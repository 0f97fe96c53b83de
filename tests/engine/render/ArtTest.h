#pragma once

#include <filesystem>
#include <string_view>

#include "bake/ArtBaker.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "support/EngineTest.h"
#include "support/PixelTest.h"

namespace qm {

/// Bakes drawings of its own, and looks at them through a camera that shows -5 to 5 on 100 x 100 black pixels.
class ArtTest : public EngineTest {
protected:
    ArtTest() {
        Screen::SetSize({100, 100});
        View = Make(R"(<Camera backgroundColor="black"/>)")->GetComponent<Camera>();
    }

    static std::filesystem::path Baked() { return TestFolder() / "baked/Test"; }
    /// `file` starts with its feature folder.
    static void Draw(std::string_view file, std::string_view svg) {
        WriteFileAtomically(TestFolder() / "assets" / file, svg);
    }
    static BakeReport Bake() { return BakeArt(TestFolder() / "assets", Baked()); }
    /// Makes the sheet "Art". It must come before any sprite is loaded.
    static void Install(std::string_view svg) {
        Draw("test/Art.svg", svg);
        EXPECT_THAT(Bake().Errors, testing::IsEmpty());
        Resources::Overlay(TestFolder() / "baked");
    }

    void Look() { _picture = Display::Capture(); }
    /// The pixel of the last look at a point of the world.
    Color32 At(float x, float y) const { return _picture.At(FloorToInt(x * 10 + 50), FloorToInt(y * 10 + 50)); }

    Handle<Camera> View;

private:
    Bitmap _picture;
};

}  // namespace qm
