#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "logic/text/LocalizeExtensions.h"
#include "ui/windows/friends/FriendWindow.h"

namespace qm {
namespace {

// Another player's nickname goes into a dialog whose text is markup: it must show as typed, and the Korean particle
// must follow the nickname itself, not its escaped form.
TEST(FriendRemoveQuestion, ShowsTheNicknameLiterallyWithItsOwnParticle) {
    Localization::SetLanguage("English");
    EXPECT_EQ(FriendWindow::ComposeRemoveQuestion("<size=999>Big"), "Remove <lt>size=999>Big from your friends?");

    Localization::SetLanguage("Korean");
    EXPECT_EQ(FriendWindow::ComposeRemoveQuestion("<size=999>곰"), "<lt>size=999>곰을 친구에서 삭제할까요?");
    EXPECT_EQ(FriendWindow::ComposeRemoveQuestion("나비"), "나비를 친구에서 삭제할까요?");
    EXPECT_EQ(FriendWindow::ComposeRemoveQuestion("별<"),
              "별<lt>" + std::string(ResolveJosa("별<", "을를")) + " 친구에서 삭제할까요?");
    Localization::SetLanguage("English");
}

}  // namespace
}  // namespace qm
