/*
 * Runs play scripts: a line is split into words, its first one or two pick a function from a
 * table, and the rest become that function's arguments. The tables fill during static
 * initialisation through QM_COMMAND and QM_CONDITION. `include` is no table entry, since it needs
 * the path of the script that names it: Run handles it and is entered again through RunFile. The
 * running script's folder and the bindings are static state that nested runs share. Failures
 * travel as exceptions, and Run puts the script's name and line before them.
 */
#include "drive/Script.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>

#include "core/ScopeGuard.h"
#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {

const std::string& Arguments::Text(size_t index) const {
    if (index >= _words.size()) throw ScriptError("an argument is missing");
    return _words[index];
}

int Arguments::Integer(size_t index) const {
    if (const auto value = ParseInt(Text(index))) return *value;
    throw ScriptError("'" + Text(index) + "' is not a whole number");
}

float Arguments::Number(size_t index) const {
    if (const auto value = ParseFloat(Text(index))) return *value;
    throw ScriptError("'" + Text(index) + "' is not a number");
}

int Arguments::Choice(size_t index, std::initializer_list<std::string_view> choices) const {
    const auto found = std::ranges::find(choices, Text(index));
    if (found == choices.end()) throw ScriptError("expected " + Join(choices, " or "));
    return static_cast<int>(found - choices.begin());
}

// Throws when there is no word at `index`. The line's own spacing and quotes are lost: `a   "b c"`
// comes back as `a b c`.
std::string Arguments::Rest(size_t index) const {
    std::string text = Text(index);
    while (++index < _words.size()) text += " " + _words[index];
    return text;
}

namespace Script {
namespace {

template <class Function>
struct Entry {
    std::string Help;
    Function Call;
};

// A static inside the function is built at its first use, so a QM_COMMAND in any source file can
// add to it, whatever order the files initialise in. Each function type has its own table.
template <class Function>
auto& Table() {
    static std::map<std::string, Entry<Function>> table;
    return table;
}

/// Takes the longest name in the table off the front of `words`.
template <class Function>
Function Take(std::vector<std::string>& words) {
    // Two words are tried before one, so "dump save" is found ahead of a plain "dump". A failed
    // search leaves `words` whole and returns null, which the caller must check.
    for (size_t length = std::min<size_t>(2, words.size()); length > 0; --length) {
        const auto found = Table<Function>().find(Join(std::span(words).first(length), " "));
        if (found == Table<Function>().end()) continue;
        words.erase(words.begin(), words.begin() + length);
        return found->second.Call;
    }
    return nullptr;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    // A "#" begins a comment only where a word would start, so `a#b` stays one word. A quote
    // likewise joins words only at a word's front, and a backslash inside quotes escapes the next
    // character.
    for (std::string word; (stream >> std::ws).peek() != '#' && stream >> std::quoted(word);) words.push_back(word);
    return words;
}

std::function<Finding()> ReadCondition(Driver& driver, const Arguments& arguments) {
    std::vector<std::string> words = arguments.Words();
    const bool isNegated = arguments.Text(0) == "not";
    if (isNegated) words.erase(words.begin());
    // `wait Town` is read as `wait window Town`, and `wait not Town` likewise, unless the lone
    // word is itself a condition's name.
    if (words.size() == 1 && !Table<Condition>().contains(words[0])) words.insert(words.begin(), "window");
    const Condition condition = Take<Condition>(words);
    if (!condition) throw ScriptError("there is no such condition");

    // The words are read once and kept in the closure, which can then be asked again and again. It
    // holds the driver by reference and must not outlive it.
    return [&driver, condition, isNegated, rest = Arguments(std::move(words))] {
        Finding finding = condition(driver, rest);
        // A condition that sets HoldsWhenNegated decides `not` itself: with both values false, the
        // question and its negation both fail, where plain inversion would let `not` pass.
        if (isNegated) finding.Holds = finding.HoldsWhenNegated.value_or(!finding.Holds);
        return finding;
    };
}

[[noreturn]] void Disappoint(const std::string& problem, const Finding& finding) {
    throw ScriptError(finding.Seen.empty() ? problem : problem + "; found " + finding.Seen);
}

void Expect(Driver& driver, const Arguments& arguments) {
    const Finding finding = ReadCondition(driver, arguments)();
    if (!finding.Holds) Disappoint("that is not so", finding);
}

void Wait(Driver& driver, const Arguments& arguments) {
    const auto ask = ReadCondition(driver, arguments);
    if (!driver.RunUntil([&] { return ask().Holds; })) Disappoint("the wait timed out", ask());
}

QM_COMMAND("expect", "[not] CONDITION: fail unless it holds now", Expect);
QM_COMMAND("wait", "[not] CONDITION: run until it holds, for a minute at most; a lone word is a window's id", Wait);

}  // namespace

// A name already in the table keeps its first entry, and the answer is then false.
bool AddCommand(std::string name, std::string help, Command command) {
    return Table<Command>().try_emplace(std::move(name), std::move(help), command).second;
}

bool AddCondition(std::string name, std::string help, Condition condition) {
    return Table<Condition>().try_emplace(std::move(name), std::move(help), condition).second;
}

std::string Help() {
    std::string text =
        "Commands:\n  include FILE [if|until CONDITION]: run another script, named from this one's folder; once if the "
        "condition holds, or again and again until it holds after a round\n"
        "  include FILE with NAME=VALUE...: run it with each {NAME} in its lines, and in those it includes, read as "
        "VALUE\n";
    for (const auto& [name, entry] : Table<Command>()) text += fmt::format("  {} {}\n", name, entry.Help);
    text += "\nConditions:\n";
    for (const auto& [name, entry] : Table<Condition>()) text += fmt::format("  {} {}\n", name, entry.Help);
    return text;
}

void RunLine(Driver& driver, const std::string& line) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return;
    const Command command = Take<Command>(words);
    if (!command) throw ScriptError("there is no such command");
    command(driver, Arguments(std::move(words)));
    driver.CheckLog();
}

namespace {

/// The folder of the script that is running, from which the files that it names are found.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

/// The values that `include ... with` gives the lines of the files it runs.
std::map<std::string, std::string>& Bindings() {
    static std::map<std::string, std::string> bindings;
    return bindings;
}

std::string Bind(std::string line) {
    for (const auto& [name, value] : Bindings()) {
        const std::string placeholder = "{" + name + "}";
        // The search goes on behind the value just put in, so a value that holds its own
        // placeholder, such as N={N}1, does not loop for ever.
        for (size_t at = line.find(placeholder); at != std::string::npos;
             at = line.find(placeholder, at + value.size()))
            line.replace(at, placeholder.size(), value);
    }
    return line;
}

void IncludeWith(Driver& driver, const Arguments& words, const std::filesystem::path& file) {
    // The new values are laid over the outer ones, so files included deeper see both, and an inner
    // NAME hides an outer one until the file ends or throws.
    const std::map<std::string, std::string> outer = Bindings();
    for (size_t index = 3; index < words.Count(); ++index) {
        const std::string& binding = words.Text(index);
        const size_t equals = binding.find('=');
        if (equals == std::string::npos || equals == 0) throw ScriptError("'" + binding + "' is not NAME=VALUE");
        Bindings()[binding.substr(0, equals)] = binding.substr(equals + 1);
    }
    try {
        RunFile(driver, file);
    } catch (...) {
        Bindings() = outer;
        throw;
    }
    Bindings() = outer;
}

/// `include FILE`, `include FILE if CONDITION` or `include FILE until CONDITION`: the last runs the file once, and
/// again until the condition holds after a round, at most `MostRounds` times.
void Include(Driver& driver, const Arguments& words, const std::filesystem::path& from) {
    constexpr int MostRounds = 100;
    const std::filesystem::path file = from.parent_path() / words.Text(1);
    if (words.Count() == 2) return RunFile(driver, file);
    const int mode = words.Choice(2, {"if", "until", "with"});
    if (mode == 2) return IncludeWith(driver, words, file);
    std::vector<std::string> condition = words.Words();
    condition.erase(condition.begin(), condition.begin() + 3);
    // Read before the first round, so a missing or misspelt condition fails before the file has
    // run.
    const auto holds = ReadCondition(driver, Arguments(std::move(condition)));
    if (mode == 0) {
        if (holds().Holds) RunFile(driver, file);
        return;
    }
    for (int round = 0; round < MostRounds; ++round) {
        RunFile(driver, file);
        if (holds().Holds) return;
    }
    Disappoint(fmt::format("it did not come about in {} rounds", MostRounds), holds());
}

}  // namespace

std::filesystem::path FromScript(const std::string& name) {
    return Folder() / name;
}

void Run(Driver& driver, std::istream& lines, const std::filesystem::path& name) {
    // The exchange happens as the guard is built. The guard puts the outer folder back on return
    // and on a throw, so that an including script finds its own files again.
    const ScopeGuard back([outer = std::exchange(Folder(), name.parent_path())] { Folder() = outer; });
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Values go in before the line is split, so one with a space becomes two words unless the
        // script quotes the placeholder.
        if (!Bindings().empty()) line = Bind(std::move(line));
        try {
            const Arguments words(SplitWords(line));
            const bool isInclude = words.Count() > 0 && words.Text(0) == "include";
            isInclude ? Include(driver, words, name) : RunLine(driver, line);
        } catch (const std::exception& error) {
            // Nested runs each add their own front, as in "main.txt:3: include a.txt: a.txt:7:
            // expect Town: that is not so". The line is shown with its values put in.
            throw ScriptError(fmt::format("{}:{}: {}: {}", name.string(), number, Trim(line), error.what()));
        }
    }
}

void RunFile(Driver& driver, const std::filesystem::path& file) {
    std::ifstream lines(file);
    if (!lines) throw ScriptError("cannot read the script " + file.string());
    Run(driver, lines, file);
}

void Print(const Json& value) {
    // The flush of endl lets a program that reads the output have the line at once.
    std::cout << value.Dump() << std::endl;
}

}  // namespace Script
}  // namespace qm
