/*
 * Keeps the size and safe insets that the rest of the engine reads as the screen.
 */
#include "engine/render/view/Screen.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

constexpr float PhoneWidthInches = 2.5f;

struct ScreenState {
    Vec2Int Size = Screen::DefaultSize;
    float BottomInset = 0;
    float TopInset = 0;
};

ProcessState<ScreenState> screen;

}  // namespace

Vec2Int Screen::Size() {
    return screen->Size;
}

Rect Screen::SafeArea() {
    return {{0, screen->BottomInset}, {Width(), Height() - screen->TopInset}};
}

float Screen::Dpi() {
    // The shorter side counts, so turning the screen changes nothing: 540 by 960 gives 216 either
    // way.
    return std::min(Width(), Height()) / PhoneWidthInches;
}

void Screen::SetSize(Vec2Int size) {
    // At least 1 each way, so that dividing by the size works.
    screen->Size = glm::max(size, 1);
}

void Screen::SetSafeInsets(float bottom, float top) {
    screen->BottomInset = bottom;
    screen->TopInset = top;
}

}  // namespace qm
