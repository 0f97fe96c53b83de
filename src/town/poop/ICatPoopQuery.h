#pragma once

#include <string>

#include "core/Enum.h"
#include "core/Event.h"

namespace qm {

/// How a cat feels about the poop nearest to it.
QM_ENUM(CatPoopReactionState, None, Startled, Disgusted);

struct CatPoopRemovedInfo {
    bool IsLastPoop() const { return RemainingPoopCount == 0; }

    /// The poops still lying in the town.
    int RemainingPoopCount = 0;
};

/// The poop in the player's own town. In `SceneServices`.
class ICatPoopQuery {
public:
    /// After each cleaning.
    Event<const CatPoopRemovedInfo&> OnPoopRemoved;

    virtual bool IsCatDisgusted(const std::string& catInstanceId) const = 0;

protected:
    ~ICatPoopQuery() = default;
};

}  // namespace qm
