#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProcessState.h"
#include "drive/Driver.h"

namespace qm {

class Json;

/// The words of a line after its command's name. Asking for one that is missing or malformed throws.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : _words(std::move(words)) {}

    size_t Count() const { return _words.size(); }
    const std::string& Text(size_t index) const;
    int Integer(size_t index) const;
    float Number(size_t index) const;
    /// The place of the word among the choices: `Choice(0, {"off", "on"})`.
    int Choice(size_t index, std::initializer_list<std::string_view> choices) const;
    /// The words from `index` on, joined by spaces.
    std::string Rest(size_t index = 0) const;
    const std::vector<std::string>& Words() const { return _words; }

private:
    std::vector<std::string> _words;
};

/// The answer to a question about the game, with what was seen, for the message of a failure.
struct Finding {
    Finding(bool holds, std::string seen = "") : Holds(holds), Seen(std::move(seen)) {}

    bool Holds;
    std::string Seen;
    /// What `not` asks, where that is more than the question failing: a window that takes no input may still be open.
    std::optional<bool> HoldsWhenNegated;
};

/// Play scripts: one command a line, "#" begins a comment, and double quotes keep words together.
namespace Script {

using Command = void (*)(Driver&, const Arguments&);
using Condition = Finding (*)(Driver&, const Arguments&);

bool AddCommand(std::string name, std::string help, Command command);
bool AddCondition(std::string name, std::string help, Condition condition);
std::string Help();

/// Throws with the script's name and line.
void Run(Driver& driver, std::istream& lines, const std::filesystem::path& name);
void RunFile(Driver& driver, const std::filesystem::path& file);
void RunLine(Driver& driver, const std::string& line);
/// A file that a line names, found from the folder of its script (from the working folder for standard input).
std::filesystem::path FromScript(const std::string& name);
/// One line on standard output.
void Print(const Json& value);

}  // namespace Script
}  // namespace qm

/// Adds a command, named by one word or two: `QM_COMMAND("dump save", "the save as stored", DumpSave);`
#define QM_COMMAND(...) \
    [[maybe_unused]] static const bool QM_UNIQUE(addedCommand) = ::qm::Script::AddCommand(__VA_ARGS__)
/// Adds a condition for both `expect [not] ...` and `wait [not] ...`.
#define QM_CONDITION(...) \
    [[maybe_unused]] static const bool QM_UNIQUE(addedCondition) = ::qm::Script::AddCondition(__VA_ARGS__)
