/*
 * Checks where the layout puts things, by building markup and comparing corners and sizes with
 * figures worked out by hand. Rectangles are placed first by anchors, margins and pivots, then by
 * columns, rows and grids, and tests change sizes, parents or children to see the layout follow.
 * Paragraph stands in for wrapping text, so that heights depend on widths in a predictable way.
 * Most changes show only after a Tick or a RebuildLayout.
 */
#include "engine/canvas/layout/ILayoutContent.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Fields.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

/// Content that wraps like a text of lines 50 high.
class Paragraph final : public UIComponent, public ILayoutContent {
public:
    float PreferredWidth() const override { return Length; }
    // Rounds up to whole lines: a length of 1000 at a width of 400 takes 2.5 lines, so 3, and 150
    // of height. The lower bound of 1 keeps a zero width from dividing by zero.
    float PreferredHeight(float width) const override {
        ++Measurements;
        return 50 * std::ceil(Length / std::max(width, 1.f));
    }

    float Length = 0;
    // Mutable because the const height query counts its own calls; width queries are not counted.
    mutable int Measurements = 0;

private:
    void Bind(Fields& fields) override { fields.Value("length", Length); }
};
QM_COMPONENT(Paragraph);

using LayoutTest = CanvasTest;

TEST_F(LayoutTest, AttributesPlaceARectangle) {
    // Corners are counted from the bottom left of 1080 by 1920. Margins run left, top, right,
    // bottom. A named anchor also sets the pivot, so "left" keeps a box inside the edge until
    // pivot="center" moves half of it out, to -50.
    const struct {
        std::string Attributes;
        Vec2 Corner, Size;
    } cases[] = {
        {R"(size="200 100")", {440, 910}, {200, 100}},
        {R"(anchor="top" at="0 -40" size="600 120")", {240, 1760}, {600, 120}},
        {R"(anchor="bottom-right" size="100" margin="36")", {944, 36}, {100, 100}},
        {R"(anchor="top" size="fill 120" margin="36")", {36, 1764}, {1008, 120}},
        {R"(margin="10 20 30 40")", {10, 40}, {1040, 1860}},
        {R"(anchor="0.5 0 1 0.25")", {540, 0}, {540, 480}},
        {R"(anchor="0.25 0.5" size="100")", {220, 910}, {100, 100}},
        {R"(anchor="left" pivot="center" size="100")", {-50, 910}, {100, 100}},
    };
    for (const auto& [attributes, corner, size] : cases) {
        SCOPED_TRACE(attributes);
        const auto root = Show(R"(<Object name="Plain"><Object name="Box" )" + attributes + "/></Object>");
        EXPECT_TRUE(IsAt("Box", corner, size));
        Named("Box")->Clone(root)->SetName("Copy");
        EXPECT_TRUE(IsAt("Copy", corner, size));
        root->DestroyNow();
    }
    EXPECT_THROW(Show(R"(<Object name="Box" anchor="middle"/>)"), FormatError);
}

// The smaller of the two screen ratios sets the scale. 540 by 1260 gives 0.5 from the width, so
// the height grows to 1260 / 0.5 = 2520. IsAt compares screen pixels, hence a corner of 50 for a
// size of 100.
TEST_F(LayoutTest, TheCanvasGrowsAlongTheSideWithRoomToSpare) {
    const auto root = Show(R"(<Object name="Corner" anchor="top-right" size="100"/>)");
    Screen::SetSize({540, 1260});
    Tick();
    EXPECT_EQ(root->GetComponent<UIRect>()->Size(), Vec2(1080, 2520));
    EXPECT_TRUE(IsAt("Corner", {490, 1210}, {50, 50}));
    Screen::SetSize({720, 960});
    Tick();
    EXPECT_EQ(root->GetComponent<UIRect>()->Size(), Vec2(1440, 1920));
    EXPECT_TRUE(IsAt("Corner", {670, 910}, {50, 50}));
}

TEST_F(LayoutTest, MovingTheObjectMovesTheAnchoredPosition) {
    Show(R"(<Object name="Parent" size="400"><Object name="Box" anchor="right" size="100"/></Object>
            <Object name="Other" anchor="bottom-left" size="200"/>)");
    const auto box = Get<UIRect>("Box");
    // Local positions count from the parent's centre, and the right anchor lies 200 from it, so
    // 150 becomes -50.
    box->Object().SetLocalPosition(Vec2(150, 20));
    EXPECT_EQ(box->AnchoredPosition(), Vec2(-50, 20));
    Get<UIRect>("Parent")->SetWidth(600);
    EXPECT_TRUE(IsAt("Box", {690, 930}, {100, 100}));

    // Passing true keeps the box where it is on screen. Without it, below, the anchored position
    // is kept and the box moves with its new parent.
    box->Object().SetParent(Named("Other"), true);
    EXPECT_TRUE(IsAt("Box", {690, 930}, {100, 100}));
    box->SetAnchoredPosition({0, 0});
    box->Object().SetParent(Named("Parent"));
    EXPECT_TRUE(IsAt("Box", {740, 910}, {100, 100}));

    box->Stretch();
    box->SetOffsetMin({0, 30});
    EXPECT_TRUE(IsAt("Box", {240, 790}, {600, 370}));
}

TEST_F(LayoutTest, AColumnWrapsItsTextAndFollowsEveryChange) {
    Show(R"(<Column name="Panel" anchor="top-left" size="500 auto" padding="50" spacing="10">
              <Object name="Title" size="200 80"/>
              <Paragraph name="Text" length="1000"/>
              <Object name="Bar" size="fill 20"/>
              <Object name="Badge" floating="true" anchor="top-right" size="30"/>
            </Column>)");
    // 80 + 150 + 20 of content, two gaps of 10 and padding of 100 make 370. The floating badge
    // takes no room and no gap.
    EXPECT_TRUE(IsAt("Panel", {0, 1550}, {500, 370}));
    EXPECT_TRUE(IsAt("Title", {150, 1790}, {200, 80}));
    EXPECT_TRUE(IsAt("Text", {50, 1630}, {400, 150}));
    EXPECT_TRUE(IsAt("Bar", {50, 1600}, {400, 20}));
    EXPECT_TRUE(IsAt("Badge", {470, 1890}, {30, 30}));

    Named("Title")->SetActive(false);
    Named("Bar")->SetAsFirstSibling();
    Get<Paragraph>("Text")->Length = 100;
    // Length is a plain field, so the layout has to be told that it changed.
    Get<UIRect>("Text")->InvalidateLayout();
    Tick();
    EXPECT_TRUE(IsAt("Panel", {0, 1740}, {500, 180}));
    EXPECT_TRUE(IsAt("Text", {200, 1790}, {100, 50}));

    Named("Bar")->Destroy();
    Tick();
    EXPECT_TRUE(IsAt("Panel", {0, 1770}, {500, 150}));
}

TEST_F(LayoutTest, ARowSharesWhatIsLeftAndSqueezesWhatCanGive) {
    Show(R"(<Row name="Wide" anchor="bottom-left" size="1000 100" spacing="50">
              <Object name="Fixed" size="300 40"/><Object name="One" size="fill"/><Object name="Two" grow="2"/>
            </Row>
            <Row name="Tight" anchor="top-left" size="400 auto" align="top-left">
              <Object name="Icon" size="100 60"/><Paragraph name="Text" length="500"/>
            </Row>
            <Row name="Toast" maxSize="300 0" minSize="0 120"><Paragraph name="Long" length="500"/></Row>)");
    // After the fixed 300 and two gaps of 50, 600 is left and shared 1 to 2. "Two" has no height
    // of its own, so it is 0 high and centred at 50.
    EXPECT_TRUE(IsAt("Fixed", {0, 30}, {300, 40}));
    EXPECT_TRUE(IsAt("One", {350, 0}, {200, 100}));
    EXPECT_TRUE(IsAt("Two", {600, 50}, {400, 0}));
    EXPECT_TRUE(IsAt("Icon", {0, 1860}, {100, 60}));
    // The text gives way to the icon, and at 300 wide its 500 wraps onto two lines.
    EXPECT_TRUE(IsAt("Text", {100, 1820}, {300, 100}));
    // The zero in maxSize leaves the height unlimited, and minSize raises the two lines from 100
    // to 120.
    EXPECT_TRUE(IsAt("Toast", {390, 900}, {300, 120}));
}

TEST_F(LayoutTest, AGridFlowsAgainWhenItsWidthChanges) {
    Show(R"(<Column name="Page" anchor="top-left" size="340 auto">
              <GridLayout name="Cells" size="fill auto" cell="100 50" spacing="20 10" centerLastRow="true">
                <Object name="A" at="0"/><Object name="B" at="0"/><Object name="C" at="0"/><Object name="D" at="0"/>
              </GridLayout>
            </Column>)");
    // Three cells and two gaps fill 340 exactly, so D is alone in the second row, centred at 120.
    // At a width of 100 the four cells stack to 4 * 50 + 3 * 10 = 230.
    EXPECT_TRUE(IsAt("C", {240, 1870}, {100, 50}));
    EXPECT_TRUE(IsAt("D", {120, 1810}, {100, 50}));
    Get<UIRect>("Page")->SetWidth(100);
    Tick();
    EXPECT_TRUE(IsAt("Page", {0, 1690}, {100, 230}));
    EXPECT_TRUE(IsAt("D", {0, 1690}, {100, 50}));
}

TEST_F(LayoutTest, RebuildingWorksWhileInactiveAndIsFreeWhenNothingChanged) {
    Show(R"(<Column name="Panel" active="false"><Paragraph name="Text" length="300"/></Column>)");
    const auto panel = Get<UIRect>("Panel");
    Named("Text")->Clone(panel);
    panel->RebuildLayout();
    EXPECT_EQ(panel->Size(), Vec2(300, 100));

    panel->Object().SetActive(true);
    Tick();
    // Cleared after the layout has settled. Moving the panel changes no size, so neither the
    // rebuild nor the frames after it may measure the text again.
    Get<Paragraph>("Text")->Measurements = 0;
    panel->SetAnchoredPosition({5, 5});
    panel->RebuildLayout();
    Tick(3);
    EXPECT_EQ(Get<Paragraph>("Text")->Measurements, 0);
}

}  // namespace
}  // namespace qm
