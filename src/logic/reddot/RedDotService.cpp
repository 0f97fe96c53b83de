/*
 * Passes badge counts from the feature services to the controller and keeps unread marks in the
 * preferences. Calls that touch the tree get their controller from ControllerFor and do nothing
 * when it gives none. An unread mark is stored under a key made from its path, apart from the
 * tree, so LightIfUnread can bring the badge back from it.
 */
#include "logic/reddot/RedDotService.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Preferences.h"
#include "logic/reddot/RedDotController.h"

namespace qm {
namespace {

constexpr std::string_view UnreadKeyPrefix = "RedDotPath:";

/// None for the empty path, and while the game shuts down.
Handle<RedDotController> ControllerFor(std::string_view path) {
    return path.empty() ? nullptr : RedDotController::Instance();
}

}  // namespace

void RedDotService::SetRuntimeRedDotCount(std::string_view path, int dotCount) {
    const auto controller = ControllerFor(path);
    if (!controller) return;
    // The node has to exist before its count can be set.
    controller->AddNode(path);
    controller->SetLeafNodeDotCount(path, dotCount);
}

void RedDotService::AddNode(std::string_view path) {
    if (const auto controller = ControllerFor(path)) controller->AddNode(path);
}

void RedDotService::SetCountedByParent(std::string_view path, bool isCounted) {
    const auto controller = ControllerFor(path);
    if (!controller) return;
    controller->AddNode(path);
    controller->SetCountedByParent(path, isCounted);
}

void RedDotService::ClearLeaf(std::string_view path) {
    // HasInstance is asked before ControllerFor, because a clear must not be what brings the
    // controller into being.
    const auto controller = RedDotController::HasInstance() ? ControllerFor(path) : nullptr;
    if (controller && controller->ContainsNode(path)) controller->SetLeafNodeDotCount(path, 0);
}

PlayerSaveData* RedDotService::ReadySave() {
    return GameDataContainer::IsInitialized() ? FindCurrentSave() : nullptr;
}

std::string UnreadRedDotService::BuildPlayerPrefsKey(std::string_view path) {
    return std::string(UnreadKeyPrefix).append(path);
}

bool UnreadRedDotService::GetUnreadState(std::string_view path) {
    return !path.empty() && Preferences::GetInt(BuildPlayerPrefsKey(path)) > 0;
}

void UnreadRedDotService::SetUnreadState(std::string_view path, bool isUnread, bool saveImmediately) {
    if (path.empty()) return;
    Preferences::SetBool(BuildPlayerPrefsKey(path), isUnread);
    // The flag becomes a count of 1 or 0.
    SetRuntimeRedDotCount(path, isUnread);
    if (saveImmediately) Preferences::Flush();
}

void UnreadRedDotService::LightIfUnread(std::string_view path) {
    // A mark that is not set leaves the count alone, so this call never puts a badge out.
    if (GetUnreadState(path)) SetRuntimeRedDotCount(path, 1);
}

}  // namespace qm
