/*
 * Reads an enumeration's members back from the text of its declaration, then looks them up by
 * value or name. The constructor fills `Names` and `Values` in step, so one index serves both; a
 * value declared twice is found under its first name.
 */
#include "core/Enum.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/Error.h"

namespace qm::detail {
namespace {

int ReadValue(std::string_view expression) {
    const std::string text(expression);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 0);
    // `strtol` stops behind the number, so " 1 << 3" leaves " << 3" and gives 8; a name or another
    // operator stays unread and throws below.
    if (std::string_view(end).starts_with(" << ")) value <<= std::strtol(end + 4, &end, 0);
    if (*end != '\0') throw FormatError("QM_ENUM takes only literals and shifts as values, not '" + text + "'");
    return static_cast<int>(value);
}

bool SameLetter(unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
}

}  // namespace

EnumTable::EnumTable(std::string_view declaration) {
    int next = 0;
    while (!declaration.empty()) {
        std::string_view member = declaration.substr(0, declaration.find(','));
        declaration.remove_prefix(std::min(declaration.size(), member.size() + 1));
        if (member.starts_with(' ')) member.remove_prefix(1);
        if (member.empty()) continue;
        // As in C++, "Calm, Playful = 5, Sleepy" gives 0, 5 and 6.
        if (const size_t equals = member.find('='); equals != member.npos) next = ReadValue(member.substr(equals + 1));
        // The names are views into the declaration, whose text must outlive the table.
        Names.push_back(member.substr(0, member.find_first_of(" =")));
        Values.push_back(next);
        // Counting in unsigned keeps the step past the largest int from being undefined.
        next = static_cast<int>(static_cast<unsigned>(next) + 1);
    }
}

std::optional<size_t> EnumTable::IndexOf(int value) const {
    const auto found = std::ranges::find(Values, value);
    return found == Values.end() ? std::nullopt : std::optional<size_t>(found - Values.begin());
}

std::optional<int> EnumTable::Parse(std::string_view name, bool ignoreCase) const {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (ignoreCase ? std::ranges::equal(Names[i], name, SameLetter) : Names[i] == name) return Values[i];
    }
    return std::nullopt;
}

}  // namespace qm::detail
