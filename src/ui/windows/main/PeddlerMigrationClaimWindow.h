#pragma once

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class ResourcePanel;

/// Pays, with one button, for the objects that an old save had left with the peddler to sell.
class PeddlerMigrationClaimWindow final : public UIWindow {
public:
    /// None when nothing is owed.
    static Task<Handle<PeddlerMigrationClaimWindow>> TryOpenAsync();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;

    void OnClaimButtonClicked();

    Handle<ResourcePanel> _resourcePanel;
    Handle<Label> _claimTotalText;
    Handle<Button> _claimButton;
    bool _isClosing = false;
};

}  // namespace qm
