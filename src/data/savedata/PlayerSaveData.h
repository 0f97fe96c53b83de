#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Handle.h"
#include "data/savedata/SaveDomain.h"
#include "data/savedata/cats/CatBusSaveDomain.h"
#include "data/savedata/cats/CatPlayActionSaveDomain.h"
#include "data/savedata/cats/CatsSaveDomain.h"
#include "data/savedata/cats/FeedSaveDomains.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "data/savedata/events/WinStreakSaveDomain.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "data/savedata/offers/PeddlerSaveDomain.h"
#include "data/savedata/offers/ShopSaveDomains.h"
#include "data/savedata/player/AnalyticsSaveDomain.h"
#include "data/savedata/player/CurrencySaveDomain.h"
#include "data/savedata/player/InviteSaveDomain.h"
#include "data/savedata/player/MetaSaveDomain.h"
#include "data/savedata/player/ProfileSaveDomain.h"
#include "data/savedata/player/ProgressSaveDomain.h"
#include "data/savedata/town/PendingRewardsSaveDomain.h"
#include "data/savedata/town/TownRankSaveDomain.h"
#include "data/savedata/town/TownSaveDomain.h"

namespace qm {

class Json;

/// The player's whole progress. A domain's setters announce their changes themselves; after editing a record, a list
/// or a public field in place, call MarkDirty. Either way the save is written at the end of the frame.
class PlayerSaveData final : public Tracked {
public:
    static constexpr int SaveSchemaVersion = 33;

    Event<> OnChanged;

    /// A domain of a stored text that could not be read, and why.
    struct UnreadableDomain {
        SaveDomain Domain;
        std::string Reason;
    };

    /// Reads a stored text as it stands, neither migrated nor repaired. Null for the text "null"; throws FormatError.
    static std::unique_ptr<PlayerSaveData> Deserialize(std::string_view json);
    /// As Deserialize, but a domain that cannot be read is read as if it were not stored, and named in `unreadable`, as
    /// is one that a text in domains lacks, or holds as null or as an empty object, though every build writes it
    /// (meta, currency, progress, town, cats), or that a text of this build's schema lacks or holds so. Text after the
    /// document and values nested too deep to read are passed over; of a text that breaks off, the domains read whole
    /// are kept and the others named. A text in domains without its meta, or with a meta of nothing, is read as this
    /// build's schema. Throws FormatError for a text that is no JSON object,
    /// a flat one that breaks off, or one whose root members outside the domains do not read.
    static std::unique_ptr<PlayerSaveData> DeserializeByDomain(std::string_view json,
                                                               std::vector<UnreadableDomain>& unreadable);
    std::string Serialize() const;
    /// One domain alone, as its cloud document holds it.
    std::string SerializeDomain(SaveDomain domain) const;

    CurrencySaveDomain& Currency() { return _currency; }
    ProgressSaveDomain& Progress() { return _progress; }
    TownSaveDomain& Town() { return _town; }
    CatsSaveDomain& CatsDomain() { return _catsDomain; }
    ShopSaveDomain& Shop() { return _shop; }
    PassSaveDomain& Season() { return _season; }
    LiveOpsSaveDomain& LiveOps() { return _liveOps; }
    PendingRewardsSaveDomain& PendingRewardsDomain() { return _pendingRewardsDomain; }
    CatPlayActionSaveDomain& CatPlayAction() { return _catPlayAction; }
    FeedSaveDomain& Feed() { return _feed; }
    StrayFeedSaveDomain& StrayFeed() { return _strayFeed; }
    WinStreakSaveDomain& WinStreak() { return _winStreak; }
    TownRankSaveDomain& TownRank() { return _townRank; }
    AnalyticsSaveDomain& Analytics() { return _analytics; }
    MetaSaveDomain& Meta() { return _meta; }
    ProfileSaveDomain& Profile() { return _profile; }
    PiggybankSaveDomain& Piggybank() { return _piggybank; }
    PeddlerSaveDomain& Peddler() { return _peddler; }
    InviteSaveDomain& Invite() { return _invite; }
    PromotionSaveDomain& Promotion() { return _promotion; }
    CatBusSaveDomain& CatBus() { return _catBus; }

    const CurrencySaveDomain& Currency() const { return _currency; }
    const ProgressSaveDomain& Progress() const { return _progress; }
    const TownSaveDomain& Town() const { return _town; }
    const CatsSaveDomain& CatsDomain() const { return _catsDomain; }
    const ShopSaveDomain& Shop() const { return _shop; }
    const PassSaveDomain& Season() const { return _season; }
    const LiveOpsSaveDomain& LiveOps() const { return _liveOps; }
    const PendingRewardsSaveDomain& PendingRewardsDomain() const { return _pendingRewardsDomain; }
    const CatPlayActionSaveDomain& CatPlayAction() const { return _catPlayAction; }
    const FeedSaveDomain& Feed() const { return _feed; }
    const StrayFeedSaveDomain& StrayFeed() const { return _strayFeed; }
    const WinStreakSaveDomain& WinStreak() const { return _winStreak; }
    const TownRankSaveDomain& TownRank() const { return _townRank; }
    const AnalyticsSaveDomain& Analytics() const { return _analytics; }
    const MetaSaveDomain& Meta() const { return _meta; }
    const ProfileSaveDomain& Profile() const { return _profile; }
    const PiggybankSaveDomain& Piggybank() const { return _piggybank; }
    const PeddlerSaveDomain& Peddler() const { return _peddler; }
    const InviteSaveDomain& Invite() const { return _invite; }
    const PromotionSaveDomain& Promotion() const { return _promotion; }
    const CatBusSaveDomain& CatBus() const { return _catBus; }

    /// In the order of SaveDomain.
    std::array<SaveDomainBase*, SaveDomainCount> Domains();
    SaveDomainBase& GetDomain(SaveDomain domain);

    // Short ways to what is asked for most.
    int Level() const { return _progress.Level(); }
    void SetLevel(int value) { _progress.SetLevel(value); }
    int Coin() const { return _currency.Coin(); }
    void SetCoin(int value) { _currency.SetCoin(value); }
    int Gem() const { return _currency.Gem(); }
    const std::string& Nickname() const { return _profile.Nickname(); }
    const std::string& SavedAt() const { return _meta.SavedAt(); }
    int SchemaVersion() const { return _meta.SchemaVersion(); }
    RecordList<CatSaveRecord>& Cats() { return _catsDomain.Cats(); }
    const RecordList<CatSaveRecord>& Cats() const { return _catsDomain.Cats(); }
    std::shared_ptr<CatSaveRecord> GetCatByInstanceId(std::string_view id) const {
        return _catsDomain.GetCatByInstanceId(id);
    }
    RecordList<TownTilePlacementSaveRecord>& PlacedTiles() { return _town.PlacedTiles(); }
    const RecordList<TownTilePlacementSaveRecord>& PlacedTiles() const { return _town.PlacedTiles(); }
    RecordList<PendingRewardSaveRecord>& PendingRewards() { return _pendingRewardsDomain.PendingRewards(); }
    const RecordList<PendingRewardSaveRecord>& PendingRewards() const { return _pendingRewardsDomain.PendingRewards(); }
    bool HasUnlockedRegion(int regionIndex) const { return _town.HasUnlockedRegion(regionIndex); }
    bool HasCompletedTutorial(int tutorialIndex) const { return _progress.HasCompletedTutorial(tutorialIndex); }

    /// Announces a change that could be anywhere.
    void MarkDirty() { HandleChanged(SaveDomainFlags::All); }
    /// The domains that changed since the last call: what the cloud backup must upload.
    SaveDomainFlags ConsumeDirtyDomains();
    /// Different after every announced change, and never the same in two documents: a key for caching.
    std::uint64_t Revision() const { return _revision; }
    /// This document's own, never another's, however it changes: tells a save from the one that took its place.
    std::uint64_t Identity() const { return _identity; }

    /// Repairs the domains that changed since the last call, or all of them for a new document or new tables; free when
    /// there are none. The first call also starts the announcing of changes.
    void InitializeRuntimeState();
    /// Gives each cat and each placed piece whose instance id an earlier one holds an id of its own, as a new one gets:
    /// the earlier keeps its id, so that what names it still finds it. The cats are those at home, then those riding
    /// the buses, then the missing ones, each in list order. A restore refuses a town that holds one instance twice, so
    /// the domains changed are flagged for the next backup. Gives those domains.
    SaveDomainFlags MendRepeatedInstanceIds();
    /// Moves into the domains what the oldest saves kept at the root.
    void RelocateLegacyFlatData();

    void Describe(JsonFields& fields);

private:
    static std::uint64_t NextRevision();

    void HandleChanged(SaveDomainFlags changed);
    void ReconcileDomains();
    void WireDomains();

    CurrencySaveDomain _currency;
    ProgressSaveDomain _progress;
    TownSaveDomain _town;
    CatsSaveDomain _catsDomain;
    ShopSaveDomain _shop;
    PassSaveDomain _season;
    LiveOpsSaveDomain _liveOps;
    PendingRewardsSaveDomain _pendingRewardsDomain;
    CatPlayActionSaveDomain _catPlayAction;
    FeedSaveDomain _feed;
    StrayFeedSaveDomain _strayFeed;
    WinStreakSaveDomain _winStreak;
    TownRankSaveDomain _townRank;
    AnalyticsSaveDomain _analytics;
    MetaSaveDomain _meta;
    ProfileSaveDomain _profile;
    PiggybankSaveDomain _piggybank;
    PeddlerSaveDomain _peddler;
    InviteSaveDomain _invite;
    PromotionSaveDomain _promotion;
    CatBusSaveDomain _catBus;

    std::shared_ptr<Json> _legacyRoot;  ///< The root members that were read and are no domain.
    SaveDomainFlags _dirtyDomains = SaveDomainFlags::None;
    SaveDomainFlags _unrepairedDomains = SaveDomainFlags::All;
    int _repairedTablesGeneration = 0;
    std::uint64_t _revision = NextRevision();
    std::uint64_t _identity = NextRevision();
    bool _isDomainsWired = false;
};

/// The live save, or null before it is loaded.
PlayerSaveData* FindCurrentSave();
/// The live save, loaded now if it is not yet. A restore or a reset replaces it, so ask each time.
PlayerSaveData& CurrentSave();

}  // namespace qm
