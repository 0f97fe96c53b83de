#pragma once

#include <string>

#include "core/Event.h"

namespace qm {

/// The way between the game and the device's other apps.
class IShell {
public:
    virtual ~IShell() = default;

    /// A link has opened the game while it was running.
    Event<const std::string&> OnLinkActivated;

    /// The link that started the game, or an empty text.
    virtual std::string LaunchLink() const = 0;
    /// Whether some app takes such a link.
    virtual bool CanOpenUrl(const std::string& url) const = 0;
    /// Hands a web or mail link to its app; false when that could not be done.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    /// Opens the share sheet, or throws. What the player then does is not told.
    virtual void ShareText(const std::string& text) = 0;
};

}  // namespace qm
