#include <gtest/gtest.h>

#include "engine/canvas/UIRect.h"
#include "engine/render/view/Screen.h"
#include "support/CloudTest.h"
#include "support/WindowTest.h"
#include "town/bus/CatBusSystem.h"

namespace qm {
namespace {

constexpr Vec2Int NineBySixteen{1080, 1920};
constexpr Vec2Int NineByTwentyOne{1080, 2520};
constexpr float ExtraHeight = 600;

struct ListWindow {
    const char* Id;
    /// The scroll view whose rows show.
    const char* List;
    /// 1 where the list is the window's body, 0 for a card that keeps its height on any screen.
    float Growth;
};

void PrintTo(const ListWindow& window, std::ostream* out) {
    *out << window.Id;
}

const ListWindow ListWindows[] = {
    {WindowIds::OwnedCat, "CatList", 1},
    {WindowIds::TownRank, "RankList", 1},
    {WindowIds::Friend, "List", 1},
    {WindowIds::Mailbox, "MailList", 1},
    {WindowIds::TownScore, "Breakdown", 1},
    {WindowIds::CatBusMissingList, "List", 1},
    {WindowIds::ProfileEdit, "CatGrid", 1},
    {WindowIds::CatBusTrip, "CandidateList", 1},
    {WindowIds::TownRankComplete, "RankList", 0},
};

class TallScreen : public WithCloud<WindowTest>, public testing::WithParamInterface<ListWindow> {
protected:
    TallScreen() {
        SignInAsPlayer("ann");
        // The bus's town system, which the trip window seats its cats through.
        Make("<CatBusSystem/>");
        Tick();
    }

    std::string PathOf(std::string_view name) const { return fmt::format("{}/{}", GetParam().Id, name); }
    float ListHeight() const { return Get<UIRect>(PathOf(GetParam().List))->Height(); }
    /// How far the dialog's panel stands from the middle of the screen.
    float PanelOffset() const { return CenterOf(PathOf("Panel")).y - static_cast<float>(Screen::Size().y) / 2; }
    void Resize(Vec2Int size) {
        Screen::SetSize(size);
        Tick(3);
    }
};

TEST_P(TallScreen, AListThatIsTheWindowsBodyShowsMoreRowsAndTheDialogStaysCentred) {
    const ListWindow& window = GetParam();
    Open(window.Id);
    const float height = ListHeight();
    const float offset = PanelOffset();
    const float tallHeight = height + ExtraHeight * window.Growth;

    Resize(NineByTwentyOne);
    EXPECT_FLOAT_EQ(ListHeight(), tallHeight) << "resized while open";
    EXPECT_NEAR(PanelOffset(), offset, 0.5f);

    Await(UI().Pop(false));
    Settle();
    Open(window.Id);
    EXPECT_FLOAT_EQ(ListHeight(), tallHeight) << "opened again on the tall screen";

    Resize(NineBySixteen);
    EXPECT_FLOAT_EQ(ListHeight(), height) << "back on a 9:16 screen";
}

INSTANTIATE_TEST_SUITE_P(ListWindows, TallScreen, testing::ValuesIn(ListWindows),
                         [](const auto& info) { return std::string(info.param.Id); });

}  // namespace
}  // namespace qm
