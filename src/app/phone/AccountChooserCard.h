#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/phone/PhoneCard.h"

namespace qm {

class TextField;

/// Stands in for the phone's account picker: lists the accounts of the local cloud, and takes a name for a new one.
class AccountChooserCard final : public PhoneCard {
public:
    /// None when the player closes the card.
    Task<std::optional<std::string>> ChooseAsync(std::vector<std::string> accountNames);

private:
    void Bind(Fields& fields) override;
    void AddRow(const std::string& name);
    void SetTypedName(const std::string& text);

    Handle<SceneObject> _list;
    Handle<Button> _accountRow;
    Handle<TextField> _nameField;
    Handle<Button> _addButton;
    std::string _chosenName;
};

}  // namespace qm
