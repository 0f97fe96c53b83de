#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Handle.h"
#include "core/async/Task.h"
#include "logic/account/AuthAccountLogic.h"

namespace qm {

class Button;
class ConfirmWindow;

/// What the settings and account windows share: their toasts, their dialogs and the pages they open.
namespace AccountDialogs {

/// #11131A, on the toast's pale felt.
inline constexpr Color ToastTextColor = Color::FromHex(0x11131A);
inline constexpr float ToastDurationSeconds = 2;

/// The sign-in providers of this platform.
std::vector<AuthProviderType> SupportedProviders();

/// The optional buttons of a template that are there.
void SetInteractable(std::initializer_list<Handle<Button>> buttons, bool interactable);

/// A two-second toast, not awaited.
void Toast(std::string text);
/// None when there is no window stack or a dialog is already on top; else a dialog over the window below.
/// A notice with one button that closes it. Nothing when no dialog could be opened.
Task<> ShowSingleConfirmAsync(std::string description);

/// The game's own pages, from the settings resource.
void OpenPrivacyPolicy();
void OpenTermsOfService();
/// Names a page that ships with the game, in each language: "page:Pages/OrderId" is Pages/OrderId.en.html and its kin.
inline constexpr std::string_view ShippedPagePrefix = "page:";
/// A web or mail link as it stands; a shipped page as the file of the current language, or else of English.
std::string ResolveLink(std::string_view link);
void OpenUrl(std::string_view url);
void CopyToClipboard(std::string_view text);

}  // namespace AccountDialogs
}  // namespace qm
