/*
 * Builds the failure screen from its template, fills in the reason and the data folder, and offers
 * another boot or a way out. The reason is also kept in the component, where `ShownReason` finds
 * it through the scene.
 */
#include "app/boot/BootFailureScreen.h"

#include <cctype>

#include "app/boot/GameRestart.h"
#include "core/text/Strings.h"
#include "engine/Application.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "platform/Environment.h"

namespace qm {
namespace {

constexpr std::string_view ScreenTemplate = "UI/BootFailureScreen";

/// The first line of the error's own message: the stack and the inner errors are in the log.
std::string ReasonOf(const std::exception_ptr& failure) {
    // Rethrowing is the only standard way to look inside an `exception_ptr`, and it requires one
    // that is not null.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        std::string reason = Split(error.what(), '\n').front();
        // `toupper` is undefined for negative values, which bytes beyond ASCII can be, hence the
        // cast. A message "no space\ndetails" becomes "No space".
        if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        return reason;
    } catch (...) {
        return {};
    }
}

}  // namespace

QM_COMPONENT(BootFailureScreen);

void BootFailureScreen::Show(ObjectRef parent, const std::exception_ptr& failure) {
    const auto screen = Template::Load(ScreenTemplate)->Instantiate<BootFailureScreen>(parent);
    screen->_reason = ReasonOf(failure);
    screen->_reasonText->SetText(screen->_reason);
    screen->_folderText->SetText(Environment::Current().DataDir.string());
}

std::optional<std::string> BootFailureScreen::ShownReason() {
    const Handle<BootFailureScreen> screen = Scenes::FindComponent<BootFailureScreen>();
    // Empty means that no screen is up; an empty string means that one is, without a readable
    // reason.
    if (!screen) return std::nullopt;
    return screen->_reason;
}

void BootFailureScreen::Bind(Fields& fields) {
    fields.Required("_reasonText", _reasonText);
    fields.Required("_folderText", _folderText);
    fields.Required("_tryAgainButton", _tryAgainButton);
    fields.Required("_quitButton", _quitButton);
}

void BootFailureScreen::Awake() {
    _tryAgainButton->OnClick.Subscribe(this, &BootFailureScreen::TryAgain);
    _quitButton->OnClick.Subscribe(this, [] { Application::Quit(); });
}

void BootFailureScreen::TryAgain() {
    // Disabled first, so that a second press cannot start another boot.
    _tryAgainButton->SetInteractable(false);
    GameRestart::RunBootAgain();
}

}  // namespace qm
