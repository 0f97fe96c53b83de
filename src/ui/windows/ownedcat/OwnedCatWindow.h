#pragma once

#include <set>
#include <string>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class OwnedCatListView;
class PlayerSaveData;
class RedDotContainer;

/// All the player's cats against the town's room for them, with the marks of cats not looked at yet. A tap opens
/// the cat's costumes. It is reached by its id only.
class OwnedCatWindow final : public UIWindow {
public:
    static constexpr int CodexBookRegionIndex = 1;

    /// "7/12", or the unlimited wording when a region has no limit.
    static std::string FormatOwnedCount(int owned, int capacity);
    /// Costumes changed meanwhile are redrawn when the window is on top again.
    void NoteEquippedSkinsChanged(const std::string& catInstanceId);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override;
    void OnHide() override;
    void OnDestroy() override;

    void RefreshBookButton(const PlayerSaveData* playerData);
    void HandleCatClicked(const std::string& catInstanceId);
    Task<> OpenCostumesAsync(std::string catInstanceId);

    Handle<Label> _ownedCatCountText;
    Handle<OwnedCatListView> _catListView;
    Handle<Button> _closeButton;
    Handle<Button> _bookButton;
    Handle<RedDotContainer> _bookButtonAlertRedDot;

    std::set<std::string> _dirtySkinCatInstanceIds;
};

}  // namespace qm
