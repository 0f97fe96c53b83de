#pragma once

#include <cstdint>

namespace qm {

class PlayerSaveData;

/// The save that a flow began with. A sign-out, the account's abandon, a restore and the game's start-over each put
/// another save in the live one's place; from then on the hold answers null, so that a flow that resumes after a wait
/// writes nothing of its own into the save that came next, and what it wrote before stays in the save it began with,
/// and in that save's backup.
class HeldSave {
public:
    /// The live save; an empty hold before one is loaded.
    static HeldSave Current();

    HeldSave() = default;

    /// The save, while it is still the live one.
    PlayerSaveData* Find() const;
    bool IsCurrent() const { return Find() != nullptr; }

private:
    explicit HeldSave(std::uint64_t identity) : _identity(identity) {}

    std::uint64_t _identity = 0;
};

}  // namespace qm
