/*
 * Passes accepted links to xdg-open and copied text to SDL's clipboard. `CanOpenUrl` and `OpenUrl`
 * share one link filter, which admits web links, mail links and the game's own pages. Off screen,
 * links and text are only recorded, and no program starts.
 */
#include "platform/desktop/phone/DesktopShell.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/Error.h"
#include "core/Log.h"
#include "platform/Environment.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IShell, DesktopShell);

namespace {

/// Starts a program with no shell in between, so that no argument can be taken for a command.
std::optional<pid_t> Spawn(std::vector<std::string> words, int output = STDOUT_FILENO) {
    // These pointers lead into `words`, which is held by value and so lives until the program has
    // started. The list must end with a null.
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child = 0;
    // The error is the return value, not `errno`. The program is looked up in PATH.
    const int error = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? std::optional(child) : std::nullopt;
}

bool HasMailProgram() {
    int ends[2];
    // Close-on-exec keeps the child from inheriting the pipe's ends; the copy made as its standard
    // output does not carry the flag.
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const auto child = Spawn({"xdg-mime", "query", "default", "x-scheme-handler/mailto"}, ends[1]);
    // This must come before the read: while a write end is open here, a child that prints nothing
    // would leave the read waiting forever.
    close(ends[1]);
    char first = '\n';
    // One byte is enough: no output reads 0 bytes and a blank line begins with a newline, and
    // neither names a program.
    const bool isNamed = read(ends[0], &first, 1) == 1 && first != '\n';
    if (child) waitpid(*child, nullptr, 0);
    close(ends[0]);
    return isNamed;
}

bool IsMailLink(const std::string& url) {
    return url.starts_with("mailto:");
}

constexpr std::string_view FileScheme = "file://";

/// A page that the game ships beside itself: a web page in its content folder, which opens in the browser.
bool IsShippedPage(const std::string& url) {
    // The rest of the link is used as a plain path, so escapes, queries and fragments, which a
    // browser would interpret, are refused.
    if (!url.starts_with(FileScheme) || url.find_first_of("%?#") != std::string::npos) return false;
    std::error_code error;
    // Resolves symbolic links and "..", so the page is judged by where it really lies; a missing
    // page is an error.
    const std::filesystem::path page = std::filesystem::canonical(url.substr(FileScheme.size()), error);
    if (error || page.extension() != ".html" || !std::filesystem::is_regular_file(page, error)) return false;
    const auto content =
        std::filesystem::canonical(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content", error);
    if (error) return false;
    const auto [ends, _] = std::ranges::mismatch(content, page);
    return ends == content.end();
}

/// Links can come from the server, and the desktop would as gladly open a file or a program.
bool IsSafeLink(const std::string& url) {
    return IsMailLink(url) || url.starts_with("https://") || url.starts_with("http://") || IsShippedPage(url);
}

}  // namespace

DesktopShell& DesktopShell::Current() {
    return Ports::GetAs<IShell, DesktopShell>();
}

std::string DesktopShell::LaunchLink() const {
    return Environment::Current().Link;
}

bool DesktopShell::CanOpenUrl(const std::string& url) const {
    if (!HasOtherApps || !IsSafeLink(url)) return false;
    // Only a mail link on screen costs the start of a program to ask.
    return Environment::Current().IsHeadless || !IsMailLink(url) || HasMailProgram();
}

bool DesktopShell::OpenUrl(const std::string& url) {
    if (!HasOtherApps || !IsSafeLink(url)) {
        Log::Warning("[Shell] No app opens this link: {}", url);
        return false;
    }
    if (!Environment::Current().IsHeadless) {
        const auto child = Spawn({"xdg-open", url});
        if (!child) {
            Log::Warning("[Shell] Opening a link needs xdg-open, which could not be started.");
            return false;
        }
        // The child must be waited for or it stays a zombie, and waiting here would block the
        // caller. Its exit status is not read, so true means only that xdg-open started.
        std::thread([opener = *child] { waitpid(opener, nullptr, 0); }).detach();
    }
    _openedUrls.push_back(url);
    return true;
}

void DesktopShell::SetClipboard(const std::string& text) {
    // Kept first, so `Clipboard` gives the text even when SDL fails.
    _clipboard = text;
    if (!Environment::Current().IsHeadless && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("[Shell] Could not copy to the clipboard: {}", SDL_GetError());
    }
}

void DesktopShell::ShareText(const std::string& text) {
    if (!HasOtherApps) throw NotFoundError("there is no app to share with");
    SetClipboard(text);
    OnShared.Raise();
}

}  // namespace qm
