#pragma once

#include <optional>

#include "core/async/Cancellation.h"
#include "engine/tween/Easing.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;

/// How the season's pass works, told in pictures that appear one after another. It closes only once all are shown.
class SeasonPassGuideWindow final : public UIWindow {
public:
    bool IsSequenceComplete() const { return _isSequenceComplete; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    void CancelSequence();
    Task<> PlaySequenceAsync(CancellationToken token);
    void CompleteSequence();

    Handle<Button> _closeButton;
    Handle<Label> _titleText;
    Handle<Label> _descriptionText;
    Handle<Label> _collectExpText;
    Handle<Image> _expIconImage;
    Handle<SceneObject> _sequenceContainer;
    float _itemDuration = 0.35f;
    float _itemInterval = 0.12f;
    Easing _itemEase = Easing::OutBack;

    bool _isSequenceComplete = false;
    std::optional<CancellationSource> _sequenceCts;
};

}  // namespace qm
