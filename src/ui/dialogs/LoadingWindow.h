#pragma once

#include <string>

#include "ui/stack/UIWindow.h"

namespace qm {

class Label;
class SkeletonGraphic;

/// The curtain that is drawn while the game changes towns, with a cat and a tip before it.
class LoadingWindow final : public UIWindow {
public:
    /// These hold until it is hidden. Without a message it shows a tip.
    void SetMessage(std::string message);
    void SetUuid(std::string uuid);

private:
    static constexpr int TipCount = 11;

    static std::string GetRandomTip();

    void Bind(Fields& fields) override;
    void OnShow() override;
    void OnHide() override;

    Handle<SkeletonGraphic> _spineGraphic;
    Handle<Label> _mentText;
    Handle<Label> _uuidText;

    std::string _pendingMessage;
    std::string _pendingUuid;
};

}  // namespace qm
