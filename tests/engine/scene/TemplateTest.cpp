/*
 * Builds object trees from XML and checks what ends up in two test components, whose Bind methods
 * tie attributes and child elements to fields. The XML is given inline through Make or registered
 * as a file with AddResource, which has to happen before anything loads or includes it. Mistakes
 * are expected as a FormatError or as a logged error that names the file and line.
 */
#include "engine/templates/Template.h"

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

struct Patch final : Component {
    struct Stitch {
        void Bind(Fields& fields) {
            fields.Value("Length", Length);
            fields.Optional("Through", Through);
        }

        float Length = 1;
        Handle<SceneObject> Through;
    };

    void Bind(Fields& fields) override {
        // The markup writes these names without the underscore and in lower case: "_tint" is
        // filled by tint, and the "Length" of a stitch by length.
        fields.Value("_tint", Tint);
        fields.Value("_count", Count);
        fields.Records("stitch", Stitches);
    }

    Color Tint;
    int Count = 0;
    std::vector<Stitch> Stitches;
};
QM_COMPONENT(Patch);

struct Quilt final : Component {
    void Bind(Fields& fields) override {
        // Without a centre attribute the handle goes to an object called Centre, which the tests
        // below rely on; if there is none either, the template fails.
        fields.Required("_centre", Centre);
        fields.Optional("_border", Border);
    }

    Handle<Patch> Centre;
    std::vector<Handle<Patch>> Border;
};
QM_COMPONENT(Quilt);

using TemplateTest = EngineTest;

TEST_F(TemplateTest, IncludesTakeParametersStylesSlotsAndOverrides) {
    AddResource("Styles/Test.xml", R"(<Styles><Style name="TestWarm" tint="coral" count="7"/></Styles>)");
    AddResource("Kit/Hoop.xml", R"(
        <Patch count="$n"><Parameters n="" inner="1"/>
          <Object name="Inside"><Patch name="First" count="$inner"/><Slot/><Patch name="Last"/></Object>
        </Patch>)");
    const auto root = Make(R"(
        <Hoop inner="5" tint="mint">
          <Quilt/>
          <Patch name="Centre" style="TestWarm" count="2"/>
          <Override target="Inside/Last" count="9"/>
        </Hoop>)");

    const auto centre = root->GetComponent<Quilt>()->Centre;
    EXPECT_EQ(centre->Object().Path(), "Inline/Inside/Centre");
    EXPECT_EQ(centre->Object().SiblingIndex(), 1);
    EXPECT_EQ(centre->Tint, Colors::Coral);
    std::vector<int> counts;
    for (const auto& patch : root->GetComponentsInChildren<Patch>()) counts.push_back(patch->Count);
    // In tree order: the root's own Patch has 0, First takes the passed inner of 5 over its
    // default 1, Centre's own 2 beats the 7 of its style, and the Override sets Last to 9.
    EXPECT_EQ(counts, (std::vector{0, 5, 2, 9}));
    EXPECT_EQ(root->GetComponent<Patch>()->Tint, Colors::Mint);
}

TEST_F(TemplateTest, ACopyRefersToItsOwnPartsAndToTheSameOutsiders) {
    const auto root = Make(R"(
        <Object>
          <Patch name="Spare"/>
          <Quilt name="Original" border="Edge*|Spare">
            <Patch name="Centre"><stitch length="3" through="Edge2"/></Patch>
            <Patch name="Edge1"/><Patch name="Edge2"/>
          </Quilt>
        </Object>)");
    const auto copy = root->Find("Original")->Clone(root);
    const auto quilt = copy->GetComponent<Quilt>();

    // The pattern and the name after the bar give Edge1, Edge2 and Spare. Handles into the cloned
    // branch are moved to the copy's own parts, while Spare lies outside the branch and stays
    // shared.
    ASSERT_EQ(quilt->Border.size(), 3u);
    EXPECT_TRUE(quilt->Border[0]->Object().IsWithin(*copy));
    EXPECT_EQ(quilt->Border[2], root->Find("Spare")->GetComponent<Patch>());
    EXPECT_EQ(quilt->Centre->Stitches.at(0).Length, 3);
    EXPECT_EQ(quilt->Centre->Stitches.at(0).Through, copy->Find("Edge2"));
}

TEST_F(TemplateTest, WhatIsWrongIsReportedWithItsFileAndLine) {
    AddResource("Kit/Loop.xml", "<Object>\n<Loop/></Object>");
    const std::pair<const char*, const char*> cases[] = {
        {"<Patch name='a' count='many'/>", ".xml:2: count=\"many\""},
        {"<Column name='a' align='top left'/>", ".xml:2: align=\"top left\": expected center"},
        {"<Patch name='a' colour='red'/>", ".xml:2: <Patch> has no attribute 'colour'"},
        {"<Patch name='a' style='Missing'/>", ".xml:2: there is no style"},
        {"<Quilt/>", ".xml:2: <Quilt> needs 'centre'"},
        {"<Quilt centre='Nobody'/>", ".xml:2: centre=\"Nobody\""},
        {"<Pach name='a'/>", ".xml:2: <Pach> is no component"},
        {"<Object name='a' tint='red'/>", ".xml:2: 'tint' belongs to no component"},
        {"<Object name='a'", ".xml:2: "},
        {"<Loop/>", "Kit/Loop.xml:2: 'Kit/Loop' includes itself"},
    };
    int number = 0;
    for (const auto& [xml, message] : cases) {
        const std::string path = fmt::format("Bad{}", ++number);
        AddResource(path + ".xml", fmt::format("<Object>\n{}</Object>", xml));
        std::string thrown;
        try {
            if (const auto loaded = Template::Load(path)) loaded->Instantiate();
        } catch (const FormatError& error) {
            thrown = error.what();
        }
        // A mistake may be thrown or logged, and either counts; the log is consulted only when the
        // exception's text does not match.
        EXPECT_TRUE(thrown.find(message) != std::string::npos || TestLog::TakeError(message)) << xml;
    }
    EXPECT_FALSE(Template::Load("Missing"));
}

// A value that did not parse used to leave its field at the default, so that a wrong alignment went unnoticed; now the
// template makes nothing, and its settings are none.
TEST_F(TemplateTest, AValueThatDoesNotParseFailsTheTemplate) {
    AddResource("Crooked.xml", "<Object>\n<Column name='Shelf' align='top left'/></Object>");
    const TemplateRef crooked = Template::Load("Crooked");
    ASSERT_TRUE(crooked);
    // Loading succeeds, and the bad value shows only when the template is instantiated. The failed
    // attempt must leave no Shelf in the scene.
    EXPECT_THROW(crooked->Instantiate(), FormatError);
    EXPECT_FALSE(Scenes::FindObject("Shelf"));

    AddResource("Settings/Crooked.xml", "<Patch>\n<stitch length='long'/></Patch>");
    // Settings answer a bad value with an empty result and a logged error, where Instantiate
    // throws.
    EXPECT_FALSE(LoadSettings<Patch>("Settings/Crooked"));
    EXPECT_TRUE(TestLog::TakeError("Settings/Crooked.xml:2: length=\"long\""));
}

}  // namespace
}  // namespace qm
