/*
 * Draws a label of ten letters and captures the screen to see its colours change at the set
 * interval. Each capture becomes a string of r and b, so two moments can be compared at once.
 */
#include <string>

#include "engine/render/view/Display.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using TextCharColorChangerTest = EngineTest;

/// The red and blue pixels of the screen, in order.
std::string RedsAndBlues() {
    const Bitmap screen = Display::Capture();
    std::string found;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            // Only the exact colours count, so blended pixels at the edges of letters are left
            // out.
            if (screen.At(x, y) == Color32{255, 0, 0, 255}) found += 'r';
            if (screen.At(x, y) == Color32{0, 0, 255, 255}) found += 'b';
        }
    }
    return found;
}

TEST_F(TextCharColorChangerTest, RecoloursTheLettersAtEachInterval) {
    Make(R"(<Canvas><Label name="Title" text="HHHHHHHHHH" fontSize="60">
        <TextCharColorChanger colorPalette="#FF0000|#0000FF" changeInterval="0.5"/></Label></Canvas>)");
    Tick();
    const std::string first = RedsAndBlues();
    EXPECT_NE(first.find('r'), std::string::npos);
    EXPECT_NE(first.find('b'), std::string::npos);
    // 0.4 s falls short of the 0.5 s interval; the next 0.2 s passes it once.
    RunFor(0.4f);
    EXPECT_TRUE(RedsAndBlues() == first);
    RunFor(0.2f);
    EXPECT_TRUE(RedsAndBlues() != first);
}

}  // namespace
}  // namespace qm
