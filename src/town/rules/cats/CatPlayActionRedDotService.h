#pragma once

#include <string>
#include <string_view>

#include "logic/reddot/RedDotService.h"

namespace qm {

namespace CatPlayActionRedDotPath {
inline constexpr std::string_view CatPlayAction = "Root.CatPlayAction";
/// Empty for an id below 1.
std::string MakeActionPath(int actionId);
}  // namespace CatPlayActionRedDotPath

/// A toy has become ready to play with since the player last looked. Only closing the window puts these out.
struct CatPlayActionRedDotService : RuleRedDotService<CatPlayActionRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromTicketState();
    static constexpr auto Synchronize = SyncFromTicketState;

    static void MarkActionUnread(int actionId);
    static void ClearAllActions() { ClearAll(); }
};

}  // namespace qm
