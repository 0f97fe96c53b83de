#pragma once

#include <string>
#include <vector>

#include "platform/Shell.h"

namespace qm {

/// Opens links in the desktop's browser and mail program, and shares by copying to the clipboard. Off screen nothing
/// leaves the process.
class DesktopShell final : public IShell {
public:
    static DesktopShell& Current();

    std::string LaunchLink() const override;
    bool CanOpenUrl(const std::string& url) const override;
    bool OpenUrl(const std::string& url) override;
    void SetClipboard(const std::string& text) override;
    void ShareText(const std::string& text) override;

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    /// What the game last copied.
    const std::string& Clipboard() const { return _clipboard; }

    Event<> OnShared;
    /// Without them no link opens and sharing fails.
    bool HasOtherApps = true;

private:
    std::vector<std::string> _openedUrls;
    std::string _clipboard;
};

}  // namespace qm
