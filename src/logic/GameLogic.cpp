/*
 * Starts and ends the rule objects as a group. Creation comes first, so the two objects started by
 * hand in Initialize find the eager slots already filled; Dispose also clears state that is kept
 * outside the registry.
 */
#include "logic/GameLogic.h"

#include "logic/RuleObject.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"

namespace qm {

void GameLogic::Initialize() {
    RuleRegistry::CreateAll();
    GameItem::SetTextCallbacks([](const GameItem& item) { return GameItemLogic::GetRichText(item); },
                               GameItemLogic::GetDisplayName);
    FeatureUnlock().Initialize();
    TutorialProgress().Initialize();
}

void GameLogic::Dispose() {
    RuleRegistry::DisposeAll();
    ThemePackageInstallDeferral::Clear();
    PendingRewardProcessor::ClearFailureNotices();
}

}  // namespace qm
