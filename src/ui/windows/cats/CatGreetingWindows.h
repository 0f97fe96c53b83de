#pragma once

#include <span>
#include <string>

#include "core/Event.h"
#include "data/savedata/PlayerSaveData.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Label;
class TextField;
class UICatSpine;

// The dialogs of a cat's coming and going. They decide nothing: the town's flow fills them and closes them.

/// Asks what a new cat is to be called.
class NamingCatWindow final : public UIWindow {
public:
    /// With the text as it was typed.
    Event<const std::string&> OnConfirmClicked;

    void SetCatName(const std::string& catName);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    Handle<TextField> _catNameInputField;
    Handle<Button> _confirmButton;
    Handle<Button> _editNameButton;
};

/// Greets a new cat, or one that has come home.
class WelcomCatWindow final : public UIWindow {
public:
    Event<> OnConfirmClicked;

    void SetCatName(std::string catName);
    void SetCatSpeciesName(const std::string& speciesName);
    void SetIsNew(bool isNew) { SetActive(_isNewToggleObject, isNew); }
    void SetIsRescue(bool isRescue);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    Handle<Label> _titleText;
    Handle<Label> _catNameText;
    Handle<Label> _catSpeciesNameText;
    Handle<SceneObject> _isNewToggleObject;
    Handle<Button> _confirmButton;
};

/// The postcard of a cat that has left, which shows it walking away.
class FarewellCatWindow final : public UIWindow {
public:
    Event<> OnConfirmClicked;

    void ApplyAbandonLocalizedTexts(const std::string& catName);
    void SetTitleText(std::string text);
    /// The signature.
    void SetCatNameText(std::string text);
    void SetCat(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape, CatTailLength tailLength);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    Handle<Label> _titleText;
    Handle<Label> _catNameText;
    Handle<UICatSpine> _cat;
    Handle<Button> _confirmButton;
};

}  // namespace qm
