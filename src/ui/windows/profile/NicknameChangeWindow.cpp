/*
 * Lets the player change the nickname: each edit is validated and switches the confirm button, a
 * dialog then asks about the name as it stood, and its answer leads to the payment and the change.
 * The free change is used first, and later ones cost gems. The name is validated at each of these
 * steps, because time passes between them and the field can change. The asynchronous steps check
 * after each wait that the window is still there before they go on with it.
 */
#include "ui/windows/profile/NicknameChangeWindow.h"

#include "backend/sync/RemoteSaveManager.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/items/GameItemLogic.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(NicknameChangeWindow);

namespace {

constexpr GameItem ChangePrice{GameItemType::Gem, NicknameChangeWindow::NicknameChangeCost};

}  // namespace

bool NicknameChangeWindow::IsFreeChange() {
    // Without a save the answer is false, so the window shows the price and not the free label.
    const PlayerSaveData* save = FindCurrentSave();
    return save && !save->Profile().HasUsedFreeNicknameChange();
}

NicknameValidation NicknameChangeWindow::ValidateNickname(std::string_view nickname) {
    using enum NicknameValidation;
    // The first failing check decides the message, so the order matters: a name with a space
    // inside is reported as whitespace even if its length is wrong too. The profanity filter runs
    // last, on names that passed everything else.
    if (nickname.empty()) return Empty;
    if (NicknameFilterLogic::ContainsWhitespace(nickname)) return Whitespace;
    if (!NicknameFilterLogic::IsValidLength(nickname)) return Length;
    if (NicknameFilterLogic::ContainsIncompleteHangul(nickname)) return IncompleteHangul;
    if (!GameLogic::NicknameFilter().IsClean(nickname)) return Profanity;
    return Valid;
}

std::string NicknameChangeWindow::GetValidationMessage(NicknameValidation validation) {
    switch (validation) {
        // The empty text stands for a valid name, and RefreshValidation hides the error line by
        // it.
        case NicknameValidation::Valid: return {};
        case NicknameValidation::Empty: return Localize("UI/NicknameChange/ErrorEmpty");
        case NicknameValidation::Whitespace: return Localize("UI/NicknameChange/ErrorWhitespace");
        case NicknameValidation::Length: return Localize("UI/NicknameChange/ErrorLength");
        case NicknameValidation::IncompleteHangul: return Localize("UI/NicknameChange/ErrorIncompleteHangul");
        case NicknameValidation::Profanity: return Localize("UI/NicknameChange/ErrorProfanity");
    }
    return {};
}

std::string NicknameChangeWindow::GetTrimmedInput() const {
    // Spaces at the ends are cut off before validation, so only whitespace inside the name is
    // reported, and a field of blanks counts as empty. A missing field gives an empty name, which
    // is never valid.
    return _nicknameInputField ? Trim(_nicknameInputField->Text()) : std::string();
}

void NicknameChangeWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_nicknameInputField", _nicknameInputField);
    fields.Optional("_costText", _costText);
    fields.Optional("_errorText", _errorText);
    fields.Optional("_confirmButton", _confirmButton);
    fields.Optional("_cancelButton", _cancelButton);
}

void NicknameChangeWindow::OnInitialize() {
    if (_nicknameInputField) {
        _nicknameInputField->OnValueChanged.Subscribe(this, [this](const std::string&) { RefreshValidation(); });
    }
    if (_confirmButton) _confirmButton->OnClick.Subscribe(this, [this] { ShowChangeConfirmAsync().Forget(); });
    if (_cancelButton) _cancelButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
}

void NicknameChangeWindow::OnShow() {
    _isApplyingChange = false;
    if (_costText) _costText->SetText(IsFreeChange() ? Localize("UI/Common/Free") : ChangePrice.ToString());
    // Setting the text this way does not raise the change event, so the validation is run by hand
    // below. The window therefore opens with the confirm button disabled.
    if (_nicknameInputField) _nicknameInputField->SetTextWithoutNotify("");
    RefreshValidation();
}

void NicknameChangeWindow::RefreshValidation() {
    const NicknameValidation validation = ValidateNickname(GetTrimmedInput());
    const std::string message = GetValidationMessage(validation);
    if (_errorText) {
        _errorText->SetText(message);
        SetActive(_errorText, !message.empty());
    }
    if (_confirmButton) _confirmButton->SetInteractable(validation == NicknameValidation::Valid);
}

Task<> NicknameChangeWindow::ShowChangeConfirmAsync() {
    std::string newNickname = GetTrimmedInput();
    if (ValidateNickname(newNickname) != NicknameValidation::Valid) co_return;
    // The window can be destroyed while the dialog opens. The handle then turns null, and no
    // member may be touched before it is tested.
    const Handle<NicknameChangeWindow> self(this);
    const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync();
    if (!dialog || !self) co_return;
    dialog->SetDescriptionText(IsFreeChange() ? Localize("UI/NicknameChange/ChangeConfirmFree")
                                              : Localize("UI/NicknameChange/ChangeConfirm"));
    // The name is captured by value, so the dialog applies what was validated here even if the
    // field is edited afterwards.
    dialog->OnConfirmClicked.Subscribe(
        this, [this, newNickname = std::move(newNickname)] { ApplyChangeAsync(newNickname).Forget(); });
}

Task<> NicknameChangeWindow::ApplyChangeAsync(std::string newNickname) {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    // The dialog stays clickable while it pops; only its first confirm changes the name.
    if (std::exchange(_isApplyingChange, true)) co_return;
    const Handle<NicknameChangeWindow> self(this);
    // The guard clears the flag on every way out, early returns included, since a flag left set
    // would make later confirms do nothing. It holds the handle because the window may be gone by
    // then.
    const ScopeGuard ended([self] {
        if (self) self->_isApplyingChange = false;
    });

    co_await ConfirmWindow::PopIfTopAsync();
    if (!self) co_return;
    PlayerSaveData* save = held.Find();
    if (!save) co_return;
    // Whether the change is free is read again after the wait, from the held save, and not taken
    // from what the dialog said.
    const bool isFree = !save->Profile().HasUsedFreeNicknameChange();
    // Too few gems are caught before the payment so that the shop can be offered.
    if (!isFree && save->Gem() < NicknameChangeCost) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
        co_return;
    }
    if (ValidateNickname(newNickname) != NicknameValidation::Valid) {
        RefreshValidation();
        co_return;
    }
    // The payment comes before the change, so a failed payment leaves the name as it was.
    if (!isFree && !GameLogic::Reward().SpendGameItem(*save, ChangePrice, GameItemSource::NicknameChange)) co_return;

    const bool isApplied = GameLogic::NicknameFilter().TryApplyNickname(*save, newNickname);
    // The free change is marked as used only once the name has been applied.
    if (isApplied && isFree) save->Profile().SetHasUsedFreeNicknameChange(true);
    if (RemoteSaveManager::HasInstance()) {
        // The backup is started without waiting for it, so a slow one does not hold the window
        // open.
        RemoteSaveManager::Instance()->RequestBackupAsync(BackupTrigger::Manual).Forget();
    }
    if (UIManager::HasInstance()) co_await UIManager::Instance()->PopIfTop(WindowId());
}

}  // namespace qm
