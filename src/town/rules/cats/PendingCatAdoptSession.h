#pragma once

#include <memory>
#include <string>

#include "core/Event.h"

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;

/// The cat that a level offered and the player has not taken yet: a new kind to adopt, or a missing cat to bring home.
/// It waits only in memory, until the game restarts.
class PendingCatAdoptSession {
public:
    static constexpr int PhraseCount = 4;

    PendingCatAdoptSession() = delete;

    static Event<>& OnChanged();

    static bool HasCandidate() { return CatId() > 0; }
    static int CatId();
    static bool IsRescue();
    /// Which of its phrases the offer shows.
    static int PhraseIndex();

    /// Either kind of hold replaces the candidate, and clears it when it names no cat.
    static void Hold(int catId);
    static void HoldRescue(int catId, std::string catInstanceId);
    static void Clear();

    /// Picks another phrase than the last.
    static void RerollPhrase();
    /// `randomValue` counts among the phrases other than the current one.
    static int SelectPhraseIndex(int currentIndex, int phraseCount, int randomValue);

    /// The missing cat that is on offer. When it is no longer first in line, the offer is withdrawn.
    static std::shared_ptr<CatSaveRecord> TryResolveRescueTarget(const PlayerSaveData& save);
};

}  // namespace qm
