/*
 * Tests the dot tree first and then the canvas components that display it. Counts are set on
 * leaves and summed upwards, and a node's listeners hear of changes through OnChange. A container
 * follows one path at a time and passes its count through the formatters and setters on the same
 * object.
 */
#include <gmock/gmock.h>

#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "logic/reddot/PathDefinition.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotController.h"
#include "logic/reddot/RedDotService.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

TEST(RedDotTree, ChangesClimbOnlyAsFarAsTheyChangeASum) {
    // The paths come in no special order, and Root.A is named by none of them: parents are created
    // on the way.
    RedDotSystem tree({"Root.A.x", "Root", "Root.A.y"});
    tree.SetLeafNodeDotCount("Root.A.y", 3);
    std::string heard;
    std::vector<Subscription> watches;
    for (const char* path : {"Root", "Root.A", "Root.A.x"}) {
        watches.push_back(tree.GetNode(path)->OnChange.Watch(
            [&](const RedDotNode& node) { heard += fmt::format("{}{} ", node.NodeName(), node.DotCount()); }));
    }
    // Setting 2 twice tells the leaf again but stops there, since no sum moved. The -3 is stored
    // as 0, which takes A from 5 to 3. Removing y then takes its 3 from A and Root, 4 to 1.
    for (const int count : {2, 2, -3, 1}) tree.SetLeafNodeDotCount("Root.A.x", count);
    EXPECT_TRUE(tree.RemoveNode("Root.A.y"));
    EXPECT_EQ(heard, "x2 A5 Root5 x2 x0 A3 Root3 x1 A4 Root4 A1 Root1 ");
}

TEST(RedDotTree, AListenerMayRemoveTheBranchThatItHearsFrom) {
    RedDotSystem tree({"Root", "Root.A.x"});
    // The listener removes the leaf's parent while the leaf is still reporting its change, so the
    // climb must not carry the 1 into Root.
    const auto watch = tree.GetNode("Root.A.x")->OnChange.Watch([&] { tree.RemoveNode("Root.A"); });
    tree.SetLeafNodeDotCount("Root.A.x", 1);
    EXPECT_EQ(tree.GetNode("Root")->DotCount(), 0);
}

TEST(RedDotTree, WrongPathsAreLoggedAndChangeNothing) {
    RedDotSystem tree({"Root"});
    EXPECT_TRUE(tree.AddNode("Root.A.B"));
    EXPECT_FALSE(tree.AddNode("Root.A"));
    // The three paths fail for different reasons: the root is matched with its case, Root.C does
    // not exist, and Root.A has a child and so takes no count of its own.
    for (const char* path : {"root.A.B", "Root.C", "Root.A"}) tree.SetLeafNodeDotCount(path, 1);
    EXPECT_TRUE(TestLog::TakeError("Root node(root) not valid in root.A.B"));
    EXPECT_TRUE(TestLog::TakeError("Node not found at Root.C"));
    EXPECT_TRUE(TestLog::TakeError("Node at Root.A is not a leaf node."));
    EXPECT_EQ(tree.GetNode("Root")->DotCount(), 0);

    // Here the root is recognised in any case, and the whole list is rejected: not even x stays in
    // the path.
    EXPECT_EQ(PathDefinition::MakePathFromRoot({"x", "ROOT"}), "Root");
    EXPECT_TRUE(TestLog::TakeError("must not contain the root"));
    EXPECT_THROW(RedDotSystem({"Root", "Other"}), InvalidOperationError);
}

using RedDotContainerTest = CanvasTest;
constexpr auto Set = RedDotService::SetRuntimeRedDotCount;

TEST_F(RedDotContainerTest, FollowsOneNodeWhileItIsEnabled) {
    Set("Root.A", 1);
    Set("Root.B", 0);
    Show(R"(<RedDot name="Badge" path="Root.B" manual="true"/>)");
    const auto badge = Get<RedDotContainer>("Badge");
    const auto dot = Named("Badge")->Find("Dot");
    badge->ChangePath("Root.A");
    // With manual set, choosing a path shows nothing until Initialize is called, although Root.A
    // already has a dot.
    EXPECT_FALSE(dot->IsActiveSelf());
    badge->Initialize();
    EXPECT_TRUE(dot->IsActiveSelf());

    badge->ChangePath("Root.B");
    Set("Root.A", 5);
    EXPECT_FALSE(dot->IsActiveSelf());

    badge->SetEnabled(false);
    Set("Root.B", 3);
    // A disabled badge misses the change to 3 and keeps its 0; enabling it reads the node afresh.
    EXPECT_EQ(badge->RedDotCount(), 0);
    badge->SetEnabled(true);
    EXPECT_EQ(badge->RedDotCount(), 3);

    badge->ChangePath("Root.Missing");
    EXPECT_TRUE(TestLog::TakeError("Node not found at Root.Missing"));
    EXPECT_FALSE(dot->IsActiveSelf());
}

TEST_F(RedDotContainerTest, FormattersShapeThePathTheTextAndTheColours) {
    Set("Root.LiveOps.2", 1);
    // The index completes the path to Root.LiveOps.2, and a condition of "." refers to the check
    // on this same object. At 1 the check fails, giving "+1" in the false colour; at 4 it holds,
    // and the override "!" is shown without the plus format.
    Show(R"(<Object name="Badge">
              <RedDotContainer path="Root.LiveOps"/>
              <RedDotPathFormatter_IndexBased index="2"/>
              <IsNodeDotCountMoreThanOne/>
              <RedDotTextFormatter_OverrideText condition="." overrideText="!"/>
              <RedDotTextFormatter_ApplyFormat format="+{VALUE}"/>
              <RedDotColorFormatter_Conditional target="Text" condition="." trueCol="#0000FF" falseCol="#00FF00"/>
              <RedDotTextTextSetter/><RedDotTextColorSetter/><RedDotImageColorSetter/>
              <Image name="Image"/><Label name="Text"/>
            </Object>)");
    const auto label = Get<Label>("Text");
    EXPECT_EQ(label->Text(), "+1");
    EXPECT_EQ(label->Color(), Color(0, 1, 0, 1));
    Set("Root.LiveOps.2", 4);
    EXPECT_EQ(label->Text(), "!");
    EXPECT_EQ(label->Color(), Color(0, 0, 1, 1));
    // The conditional colours name Text as their target, so the image is red rather than blue.
    EXPECT_EQ(Get<Image>("Image")->Color(), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace qm
