/*
 * Offers a row for each account name and a field for a new one, and turns what the player does
 * into a single name. Both ways write the same field and end the card as accepted, so ChooseAsync
 * needs only the answer to tell a choice from a closed card.
 */
#include "app/phone/AccountChooserCard.h"

#include "core/text/Strings.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(AccountChooserCard);

void AccountChooserCard::Bind(Fields& fields) {
    PhoneCard::Bind(fields);
    fields.Required("_list", _list);
    fields.Required("_accountRow", _accountRow);
    fields.Required("_nameField", _nameField);
    // The base class binds the same button and closes the card with it; it is held here too so
    // that typing can enable it.
    fields.Required("_acceptButton", _addButton);
}

Task<std::optional<std::string>> AccountChooserCard::ChooseAsync(std::vector<std::string> accountNames) {
    _list->SetActive(!accountNames.empty());
    for (const std::string& name : accountNames) AddRow(name);
    _nameField->OnValueChanged.Subscribe(this, &AccountChooserCard::SetTypedName);
    // Starts with the button disabled, so an empty name cannot be accepted.
    SetTypedName("");
    if (co_await Answer() != CardAnswer::Accepted) co_return std::nullopt;
    co_return _chosenName;
}

void AccountChooserCard::AddRow(const std::string& name) {
    const auto row = UITemplateInstantiator::Instantiate(_accountRow, _accountRow->Object().Parent());
    row->Object().GetComponentInChildren<Label>()->SetText(name);
    // The name is captured by value, as the click comes long after this call. It must be set
    // before Close, which completes the answer that ChooseAsync waits for.
    row->OnClick.Subscribe(this, [this, name] {
        _chosenName = name;
        Close(CardAnswer::Accepted);
    });
}

void AccountChooserCard::SetTypedName(const std::string& text) {
    // A text of spaces alone trims to nothing and keeps the button disabled.
    _chosenName = Trim(text);
    _addButton->SetInteractable(!_chosenName.empty());
}

}  // namespace qm
