#pragma once

#include <optional>

#include "app/ads/AdManager.h"
#include "core/Handle.h"
#include "core/async/Task.h"
#include "ui/windows/result/ResultAdoption.h"

namespace qm {

class ResultWindow;

struct ResultWindowOutcome {
    /// The coins to grant.
    int HeartAmount = 0;
    bool DidAdoptCat = false;
};

/// One showing of the result window over the puzzle screen: it carries out the player's choice and closes them both.
class ResultFlow final : public Shared {
public:
    struct ClearedLevel {
        int Level = 1;
        int Coins = 0;
        /// The kind of cat to show.
        int CatId = 0;
        /// With a cat in it, the window offers that cat.
        ResultAdoption::Candidate Candidate{};
        /// That cat is the player's already.
        bool IsAdoptionPreGranted = false;
    };

    static constexpr int DoubleHeartMultiplier = 5;
    static constexpr int AdoptionGemPrice = 6;

    /// A failure of either window is reported and pays the plain coins. Cancelled if the game restarts meanwhile.
    static Task<ResultWindowOutcome> ShowResultWindowAndCloseCoreplayAsync(ClearedLevel cleared);
    /// Until ads are unlocked, cats are free.
    static bool ShouldShowResultAdoptPaidButtons(int level);

    explicit ResultFlow(ClearedLevel cleared);

private:
    enum class Choice { DoubleHeart, NoThanks, AdoptFree, AdoptByAd, AdoptByGems, Leave };
    /// None when the player is to choose again.
    using Decision = std::optional<ResultWindowOutcome>;

    Task<ResultWindowOutcome> RunAsync();
    Task<bool> TryOpenAsync();
    void SetupWindow();
    void SetupAdoptDisplay();
    void SetupNormalDisplay();
    Task<> CloseResultAndCoreplayAsync();

    Task<Choice> WaitForChoiceAsync();
    Task<Decision> CarryOutAsync(Choice choice);
    Task<Decision> AdoptByAdAsync();
    Decision AdoptByGems();
    Task<> DeclineAsync();

    bool IsAdoptResultMode() const { return _cleared.Candidate.Cat != nullptr; }
    bool TryAdopt();
    ResultWindowOutcome Outcome() const { return {_cleared.Coins, _didAdoptCat}; }
    void TrackAdOffer(AdEntryPoint entryPoint) const;

    ClearedLevel _cleared;
    Handle<ResultWindow> _resultWindow;
    std::optional<Choice> _choice;
    /// Declining plays an ad every other time.
    bool _shouldUseNoThanksAdFlow = false;
    bool _didAdoptCat = false;
};

}  // namespace qm
