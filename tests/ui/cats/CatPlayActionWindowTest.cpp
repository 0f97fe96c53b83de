#include <gtest/gtest.h>

#include "engine/render/view/Screen.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"

namespace qm {
namespace {

class Playtime : public WindowTest {
protected:
    Playtime() {
        RedDotWiring::Start(Save());
        FirstEntryGuide::TryConsume("HasShownCatPlayActionGuide");
        Save().SetLevel(10);  // one toy to play, two behind their levels
        Open(WindowIds::Main);
    }
};

// Each row gives its name what its button or lock leaves, but the toys' names read as one list: the longest sets the
// size of all three.
TEST_F(Playtime, TheToysNamesAreDrawnAtOneSize) {
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260), Vec2Int(720, 1280)}) {
            Screen::SetSize(size);
            Open(WindowIds::CatPlayAction);
            Settle();
            const std::string at = fmt::format("{} at {}x{}", language, size.x, size.y);
            std::vector<float> sizes;
            for (const auto& label : Named("CatPlayActionEntryCellRoot")->GetComponentsInChildren<Label>()) {
                if (label->Object().Name() != "NameText" || !label->Object().IsActive()) continue;
                sizes.push_back(label->Block().Layout().FontSize);
                EXPECT_TRUE(label->Block().Layout().Fits) << at << ": " << label->Text();
            }
            ASSERT_EQ(sizes.size(), 3u) << at;
            EXPECT_NEAR(*std::ranges::min_element(sizes), *std::ranges::max_element(sizes), 0.5f) << at;
            Await(UI().Pop(false));
        }
    }
    Localization::SetLanguage("English");
}

}  // namespace
}  // namespace qm
