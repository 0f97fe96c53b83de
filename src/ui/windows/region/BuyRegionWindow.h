#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;

/// Offers a region and reports the player's answer. It closes itself on a no; on a yes that is up to the subscriber.
/// Subscriptions last for one showing.
class BuyRegionWindow final : public UIWindow {
public:
    /// Something that comes with the region.
    struct Content {
        SpriteRef Icon;
        std::string Name;
    };

    Event<> OnConfirmClicked;
    Event<> OnCancelClicked;

    void SetTitleText(std::string title);
    void SetDescriptionText(std::string description);
    void SetContentCells(std::span<const Content> contents);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override { _isClosingByButton = false; }
    void OnDisable() override;
    void HandleCancelClicked();

    Handle<Label> _titleText;
    Handle<Label> _descriptionText;
    Handle<Button> _confirmButton;
    Handle<Button> _cancelButton;
    Handle<Button> _cancelButtonSecondary;
    Handle<SceneObject> _openContentArea;
    Handle<SceneObject> _contentCellPrefab;
    Handle<SceneObject> _contentContainer;

    std::vector<Handle<SceneObject>> _spawnedCells;
    bool _isClosingByButton = false;
};

}  // namespace qm
