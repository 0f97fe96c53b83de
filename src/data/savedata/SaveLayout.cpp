// The stored form of the save. Players' files and the cloud hold these keys: add to them, never rename one.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "core/Error.h"
#include "core/Log.h"
#include "core/json/JsonFields.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/events/CardShowProgress.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "data/savedata/events/FishMergeSaveRecord.h"
#include "data/savedata/events/MissionBoardProgress.h"
#include "data/savedata/events/QuestSaveRecord.h"
#include "data/savedata/events/SpookyCatTownProgress.h"
#include "data/savedata/events/SummerPinballProgress.h"

namespace qm {
namespace {

/// One of the classes that an event's progress may be. A stored "$type" can name these and nothing else.
struct ProgressClass {
    // The name that TagOf writes and CreateTagged accepts.
    std::string_view Name;
    // Accepted on reading but not written, so a text that holds it carries Name after the next
    // save. Empty where a class has no second name.
    std::string_view OldName;
    // Compared with the dynamic type for an exact match, so a class derived from a listed one
    // needs an entry of its own.
    const std::type_info* Type;
    std::shared_ptr<ILiveOpsEventProgress> (*Create)();
};

// Fills one row of the table. The lambda captures nothing and so converts to a plain function
// pointer, which lets the whole table be constexpr. T needs a default constructor, as reading
// makes the object first and fills in its fields afterwards.
template <class T>
constexpr ProgressClass Progress(std::string_view name, std::string_view oldName = {}) {
    return {name, oldName, &typeid(T),
            []() -> std::shared_ptr<ILiveOpsEventProgress> { return std::make_shared<T>(); }};
}

// A tag is the namespace, the class name, a comma with a space, and the assembly: CardShowProgress
// is stored as "Quiltmoor.SaveData.Models.CardShowProgress, Quiltmoor.Data".
constexpr std::string_view TagNamespace = "Quiltmoor.SaveData.Models.";
constexpr std::string_view TagAssembly = "Quiltmoor.Data";
// Writing and reading both search this table. A new progress class must be added here, or saving
// an event that holds one throws in TagOf.
constexpr std::array ProgressClasses = {
    Progress<DungDigSaveRecord>("DungDigSaveRecord", "DungDigProgress"),
    Progress<BearFishSaveRecord>("BearFishSaveRecord", "BearFishProgress"),
    Progress<FishMergeSaveRecord>("FishMergeSaveRecord", "FishMergeProgress"),
    Progress<CardShowProgress>("CardShowProgress"),
    Progress<SummerPinballProgress>("SummerPinballProgress"),
    Progress<OtterClapPartyProgress>("OtterClapPartyProgress"),
    Progress<SpookyCatTownProgress>("SpookyCatTownProgress"),
};

// Finds the stored name by the object's dynamic type, which typeid gives for a reference to a
// polymorphic class, so the progress classes need no name of their own.
std::string TagOf(const ILiveOpsEventProgress& progress) {
    for (const ProgressClass& known : ProgressClasses) {
        if (*known.Type == typeid(progress)) return fmt::format("{}{}, {}", TagNamespace, known.Name, TagAssembly);
    }
    // Throwing stops the save here, where a progress stored without a known tag would be refused
    // by CreateTagged on the next load.
    throw NotSupportedError("This event progress has no stored name.");
}

// Makes an empty object of the class that a tag names. The tag is cut at its first comma, and what
// follows is not checked; without a comma the whole tag is taken.
// "Quiltmoor.SaveData.Models.BearFishProgress, Quiltmoor.Data" leaves "BearFishProgress", which
// matches the OldName of BearFishSaveRecord. An empty tag fails the namespace test and throws.
std::shared_ptr<ILiveOpsEventProgress> CreateTagged(std::string_view tag) {
    if (const auto type = tag.substr(0, tag.find(',')); type.starts_with(TagNamespace)) {
        const auto name = type.substr(TagNamespace.size());
        for (const ProgressClass& known : ProgressClasses) {
            // A tag that ends right after the namespace gives an empty name. Without the check for
            // that it would equal the empty OldName of CardShowProgress and create one.
            if (name == known.Name || (!name.empty() && name == known.OldName)) return known.Create();
        }
    }
    // FormatError is the type that DeserializeByDomain catches around each domain, so a tag that
    // names no class need not cost the other domains.
    throw FormatError("\"$type\" names no event progress.");
}

/// For a list whose positions mean something: a stored null is an empty slot, not an entry to drop.
template <class Slot>
void DescribeSlots(JsonFields& fields, std::string_view key, RecordList<Slot>& slots) {
    // Writing needs no special care, as the list already has an entry for each position.
    if (!fields.IsReading()) return fields(key, slots);
    // The outer optional tells a list that was not read from an empty one, and the inner one tells
    // a null slot from a filled one.
    std::optional<std::vector<std::optional<Slot>>> stored;
    fields(key, stored);
    // Nothing was read, so the slots keep what they held before.
    if (!stored) return;
    slots.clear();
    // A null becomes a default slot in its place: [A, null, B] gives three slots with B still at
    // index 2. Dropping the null would move B to index 1.
    for (auto& slot : *stored) slots.push_back(std::make_shared<Slot>(std::move(slot).value_or(Slot{})));
}

// The board's fields come in two halves because OtterClapPartyProgress puts a field of its own
// between them. Fields are written in the order of the calls, so moving one alters the text and
// sends the next load through the parsed comparison in KeepIfChanged.
void DescribeMissionBoardStages(JsonFields& fields, MissionBoardProgress& board) {
    fields("CurrentStage", board.CurrentStage);
    fields("ClaimedStagesMask", board.ClaimedStagesMask);
    fields("IsFinalRewardClaimed", board.IsFinalRewardClaimed);
    fields("Missions", board.Missions);
}

// The second half, for the end of a board's fields; a class that calls one of the two helpers must
// call the other, or part of the board is not stored.
void DescribeMissionBoardBonus(JsonFields& fields, MissionBoardProgress& board) {
    fields("BonusProgressAmount", board.BonusProgressAmount);
    fields("BonusClaimedCountInCycle", board.BonusClaimedCountInCycle);
    fields("BonusCycleKey", board.BonusCycleKey);
}

// A domain's root key must differ from every key of the flat layout, or IsInDomains would take a
// flat text for one in domains. That layout has "_cats" and "_pendingRewards" at its root, while
// the domains use "_catsData" and "_pendingRewardsData".
bool IsDomainRootKey(std::string_view key) {
    return std::ranges::any_of(EnumValues<SaveDomain>(),
                               [&](SaveDomain domain) { return SaveDomainRootKeys::ForDomain(domain) == key; });
}

/// Only the oldest layout, which kept every value at the root, has none of the domains' keys.
bool IsInDomains(const JsonObject& root) {
    // One key is enough, whatever its value: a root that holds just "_town" with null counts as
    // being in domains. An empty root does not.
    return std::ranges::any_of(root, [](const auto& member) { return IsDomainRootKey(member.first); });
}

/// Every build since the domains came has written these.
constexpr std::array AlwaysWrittenDomains = {SaveDomain::Meta, SaveDomain::Currency, SaveDomain::Progress,
                                             SaveDomain::Town, SaveDomain::Cats};

/// Why a domain as stored holds nothing of one. Every build writes each domain it writes as an object of all its
/// members, so that a null or an empty object, which read as a fresh domain, hold no more than a missing one.
std::optional<std::string_view> WhyNoDomain(const Json* stored) {
    // Tested first, as the other tests follow the pointer.
    if (!stored) return "it is missing";
    if (stored->IsNull()) return "it is null";
    // Anything else counts as present, even a value of the wrong type such as a number. Whether it
    // can be read is left to ReadJson.
    if (stored->IsObject() && stored->Members().empty()) return "it is empty";
    return std::nullopt;
}

/// The domains that a text in domains should hold and does not: those written always, and at this build's schema
/// every one, as older schemas lack those that came after them. Past a break none can be told from one never written.
void FindLostDomains(const Json& root, bool isBrokenOff, std::vector<PlayerSaveData::UnreadableDomain>& lost) {
    // The versions must be equal. A text without one gives 0, and it is held to the domains in
    // AlwaysWrittenDomains, as is a text of another schema. A new domain therefore needs a higher
    // SaveSchemaVersion as well: at the same version, each text written before the domain existed
    // would be reported as having lost it.
    const bool isThisSchema = root["_meta"]["_schemaVersion"].IntOr(0) == PlayerSaveData::SaveSchemaVersion;
    for (const SaveDomain domain : EnumValues<SaveDomain>()) {
        const Json* stored = root.Find(SaveDomainRootKeys::ForDomain(domain));
        const auto why = WhyNoDomain(stored);
        if (!why) continue;
        // In a text that breaks off, a domain that is not there is reported whatever the schema.
        // One that is there but null or empty was reached before the break, so it goes by the
        // ordinary rule below.
        if (isBrokenOff && !stored) {
            lost.push_back({domain, "the text breaks off before it is whole"});
        } else if (isThisSchema || std::ranges::find(AlwaysWrittenDomains, domain) != AlwaysWrittenDomains.end()) {
            lost.push_back({domain, std::string(*why)});
        }
    }
}

}  // namespace

// This must stand before LiveOpsSaveRecord::Describe, which stores a progress: a specialization
// has to be declared before the first use that would instantiate the general template.
template <>
struct JsonCodec<std::shared_ptr<ILiveOpsEventProgress>> {
    // Stores the progress as one object, with the tag beside the fields of its class. An event
    // without progress is stored as null.
    static void Write(JsonWriter& writer, const std::shared_ptr<ILiveOpsEventProgress>& progress) {
        if (!progress) return writer.Null();
        JsonFields fields(writer);
        writer.BeginObject();
        // Describe does not know the tag, because on reading it is needed before there is an
        // object whose Describe could be called. Hence it is written here and read by hand in
        // Read.
        fields.WriteOnly("$type", TagOf(*progress));
        progress->Describe(fields);
        writer.EndObject();
    }

    // The tag picks the class, and ReadJson then fills the new object. Whatever the pointer held
    // before is replaced, not merged into.
    static void Read(const Json& json, std::shared_ptr<ILiveOpsEventProgress>& progress) {
        // A missing tag reads as an empty string, which CreateTagged refuses.
        progress = CreateTagged(json["$type"].StringOr());
        ReadJson(json, *progress);
    }
};

// The strict way to read a save: a break in the text or a field that cannot be read leaves as an
// exception and no part is kept. A null document gives a null pointer. DeserializeByDomain is the
// one that rescues what it can.
std::unique_ptr<PlayerSaveData> PlayerSaveData::Deserialize(std::string_view json) {
    const Json root = Json::Parse(json);
    if (root.IsNull()) return nullptr;
    auto save = std::make_unique<PlayerSaveData>();
    ReadJson(root, *save);
    return save;
}

// Parses past damage, notes the domains that are absent, and tries to read the document whole. If
// that fails, it tests each domain alone, takes out those that fail, and reads again. Losses are
// appended to `unreadable`, which is not cleared first, so pass an empty list. A null result means
// a null document; a FormatError means that no domain could be told apart from the damage.
std::unique_ptr<PlayerSaveData> PlayerSaveData::DeserializeByDomain(std::string_view json,
                                                                    std::vector<UnreadableDomain>& unreadable) {
    Json::Salvage salvage;
    Json root = Json::ParseSalvaging(json, salvage);
    if (!salvage.PassedOver.empty()) {
        // Damage that leaves no object must be an error. A null root would otherwise return a null
        // pointer below, and ReadAndMigrate would start a new game without a loss being reported
        // or the text being kept.
        if (!root.IsObject())
            throw FormatError(fmt::format("The save is no document, and has {}.", salvage.PassedOver));
        Log::Warning("[SaveData] The stored save has {}, which was passed over.", salvage.PassedOver);
    }
    if (root.IsNull()) return nullptr;
    const bool isInDomains = IsInDomains(root.Members());
    // This has to come before read(), which puts a substitute in place of a lost meta; afterwards
    // the meta would no longer look lost.
    if (isInDomains) FindLostDomains(root, salvage.IsBrokenOff, unreadable);
    // The flat layout has no parts to keep apart.
    if (salvage.IsBrokenOff && !isInDomains) {
        // LoadModel answers this exception by keeping the text and reporting everything as lost.
        throw FormatError(fmt::format("The save has {}, before any part of it was whole.", salvage.PassedOver));
    }
    // A text in domains whose meta is lost was most likely written by this build: the palette migrations of older
    // schemas would take back the paint that the player chose.
    const auto read = [&] {
        // The test sits inside the lambda because read() may run twice: the probing below can
        // remove an unreadable meta, and the second run must then put in the substitute too. A
        // flat text is left alone, as a "_meta" key would make Describe take it for one in domains
        // and move none of its values.
        if (isInDomains && WhyNoDomain(root.Find(SaveDomainRootKeys::ForDomain(SaveDomain::Meta)))) {
            root.Set(SaveDomainRootKeys::ForDomain(SaveDomain::Meta),
                     Json::Object({{"_schemaVersion", SaveSchemaVersion}}));
        }
        // Each run fills a new document, so nothing half read by a failed first run remains.
        auto save = std::make_unique<PlayerSaveData>();
        ReadJson(root, *save);
        return save;
    };
    // Most of the work is saved when the whole document reads at once; the domains are tested
    // singly after a failure.
    try {
        return read();
    } catch (const FormatError&) {
        // Without an object there are no domains to test, so the first error goes on to the
        // caller.
        if (!root.IsObject()) throw;
    }
    // Each domain on its own, into a document that is thrown away, so that one bad field costs only its domain.
    PlayerSaveData probe;
    for (SaveDomainBase* domain : probe.Domains()) {
        const std::string_view key = SaveDomainRootKeys::ForDomain(domain->Domain());
        // Points into root and must not be used once the key has been removed.
        const Json* stored = root.Find(key);
        // An absent domain was already judged by FindLostDomains and must not be reported twice.
        if (!stored) continue;
        try {
            ReadJson(*stored, *domain);
        } catch (const FormatError& error) {
            unreadable.push_back({domain->Domain(), error.what()});
            // Once removed, the domain is simply absent in the second read and keeps its defaults.
            // If a "_shop" entry holds a PurchaseCount that cannot be read, Shop is listed as
            // unreadable and starts fresh, while the town and the cats are read as stored.
            root.Remove(key);
        }
    }
    // What still fails now lies outside the domains. The exception goes to the caller, and
    // LoadModel then treats everything as lost.
    return read();
}

// Writes through the same Describe that reads, so a field listed once is handled in both
// directions. KeepIfChanged relies on this: an untouched save must give back the text it was read
// from.
std::string PlayerSaveData::Serialize() const {
    return ToJsonText(*this);
}

// Gives the domain's object alone, without its root key. The cast is needed because Describe also
// serves reading and so is not const; when writing, the field lists leave the domain as it is.
std::string PlayerSaveData::SerializeDomain(SaveDomain domain) const {
    return ToJsonText(const_cast<PlayerSaveData*>(this)->GetDomain(domain));
}

// Lists the domains under their root keys. When reading, it also takes two values from the root
// itself and sets the flat layout's members aside for RelocateLegacyFlatData.
void PlayerSaveData::Describe(JsonFields& fields) {
    for (SaveDomainBase* domain : Domains()) fields(SaveDomainRootKeys::ForDomain(domain->Domain()), *domain);
    // The rest serves texts that keep values at the root, and none of it is written back.
    if (!fields.IsReading()) return;

    // Read into locals, so that an absent key leaves them empty and the meta keeps its own value.
    // As the domains were read before, a value at the root overrides the one in "_meta".
    std::string version;
    std::string savedAt;
    fields.ReadOnly("_version", version);
    fields.ReadOnly("_savedAt", savedAt);
    if (!version.empty()) _meta.SetVersion(version);
    if (!savedAt.empty()) _meta.SetSavedAt(savedAt);

    // A text that holds any domain is not the flat layout, whatever its meta says, so its other keys move nowhere.
    _legacyRoot = std::make_shared<Json>();
    // Leaves _legacyRoot empty but not null, so the later relocation runs and finds nothing to
    // move.
    if (IsInDomains(fields.Source())) return;
    // The values are copied because the parsed text belongs to the reader, and they are needed
    // after reading has ended.
    for (const auto& [key, value] : fields.Source()) _legacyRoot->Set(key, value);
}

// Hands the values of the flat layout to the domains' setters. Taking _legacyRoot out first makes
// this work once for each read: a second call finds null and returns, so that old values cannot
// overwrite later changes. A save that was not read from a text has null as well.
void PlayerSaveData::RelocateLegacyFlatData() {
    const auto root = std::exchange(_legacyRoot, nullptr);
    if (!root) return;
    // The value's type is deduced from the setter's parameter, so changing a setter's parameter
    // also changes how old texts are parsed. An absent or null key does not call the setter, and
    // the domain keeps its default.
    const auto move = [&]<class Domain, class Value>(std::string_view key, Domain& domain, void (Domain::*set)(Value)) {
        if (const Json& stored = (*root)[key]; !stored.IsNull()) (domain.*set)(FromJson<Value>(stored));
    };

    move("_coin", _currency, &CurrencySaveDomain::SetCoin);
    // The single gem count goes to the free gems: a text with "_coin" 120 and "_gem" 30 gives 120
    // coins and 30 free gems, and the paid gems are not touched.
    move("_gem", _currency, &CurrencySaveDomain::SetFreeGem);
    move("_adSkipTicket", _currency, &CurrencySaveDomain::SetAdSkipTicket);
    move("_level", _progress, &ProgressSaveDomain::SetLevel);
    move("_completedTutorialIndices", _progress, &ProgressSaveDomain::SetCompletedTutorialIndices);
    move("_isTutorialIndexShiftedAfterAdoptRemoval", _progress,
         &ProgressSaveDomain::SetIsTutorialIndexShiftedAfterAdoptRemoval);
    move("_placedTiles", _town, &TownSaveDomain::SetPlacedTiles);
    move("_unlockedRegionIndices", _town, &TownSaveDomain::SetUnlockedRegionIndices);
    move("_moleBuilderCount", _town, &TownSaveDomain::SetMoleBuilderCount);
    move("_cats", _catsDomain, &CatsSaveDomain::SetCats);
    move("_catSkin", _catsDomain, &CatsSaveDomain::SetCatSkin);
    move("_adoptCatAtLeastOnce", _catsDomain, &CatsSaveDomain::SetAdoptCatAtLeastOnce);
    move("_shopSaveDataList", _shop, &ShopSaveDomain::SetShopSaveDataList);
    // The setters here are named after the seasons, though the domain stores these lists under
    // "_passes" and "_passBonusBanks".
    move("_seasons", _season, &PassSaveDomain::SetSeasons);
    move("_seasonBonusBanks", _season, &PassSaveDomain::SetSeasonBonusBanks);
    move("_liveOpsEvents", _liveOps, &LiveOpsSaveDomain::SetLiveOpsEvents);
    move("_pendingRewards", _pendingRewardsDomain, &PendingRewardsSaveDomain::SetPendingRewards);
    move("_catPlayActionItemDict", _catPlayAction, &CatPlayActionSaveDomain::SetCatPlayActionItemDict);
    move("_catPlayActionAdWatchCountDict", _catPlayAction, &CatPlayActionSaveDomain::SetCatPlayActionAdWatchCountDict);
    move("_townRankSeasons", _townRank, &TownRankSaveDomain::SetTownRankSeasons);
    move("_nickname", _profile, &ProfileSaveDomain::SetNickname);
    move("_nicknameTag", _profile, &ProfileSaveDomain::SetNicknameTag);
    move("_representativeCatInstanceId", _profile, &ProfileSaveDomain::SetRepresentativeCatInstanceId);
    move("_adWatchCount", _analytics, &AnalyticsSaveDomain::SetAdWatchCount);
    // "_version" and "_savedAt" are not in this list because PlayerSaveData::Describe has already
    // taken them from the root.
    move("_lastSessionDate", _meta, &MetaSaveDomain::SetLastSessionDate);
    move("_ownerUid", _meta, &MetaSaveDomain::SetOwnerUid);
    move("_dailyFreeReviveLastUsedDate", _meta, &MetaSaveDomain::SetDailyFreeReviveLastUsedDate);
    move("_hasWatchedRewardedAdForPurchaseAdSkipTicketOffer", _meta,
         &MetaSaveDomain::SetHasWatchedRewardedAdForPurchaseAdSkipTicketOffer);
    move("_hasShownPurchaseAdSkipTicketOfferFromLevelThirty", _meta,
         &MetaSaveDomain::SetHasShownPurchaseAdSkipTicketOfferFromLevelThirty);
    move("_purchaseAdSkipTicketOfferLastShownDate", _meta, &MetaSaveDomain::SetPurchaseAdSkipTicketOfferLastShownDate);
}

void CurrencySaveDomain::Describe(JsonFields& fields) {
    fields("_coin", _coin);
    fields("_paidGem", _paidGem);
    fields("_freeGem", _freeGem);
    fields("_peddlerCoin", _peddlerCoin);
    fields("_adSkipTicket", _adSkipTicket);
    fields("_paint", _paint);
    fields("_flowerRed", _flowerRed);
    fields("_flowerYellow", _flowerYellow);
    fields("_flowerBlue", _flowerBlue);
    // Read from a currency object that still has it, and kept apart from both gem counts. Since it
    // is not written, it is gone from the text after the next save.
    fields.ReadOnly("_gem", _legacyGem);
}

void ProgressSaveDomain::Describe(JsonFields& fields) {
    fields("_level", _level);
    fields("_completedTutorialIndices", _completedTutorialIndices);
    fields("_isTutorialIndexShiftedAfterAdoptRemoval", _isTutorialIndexShiftedAfterAdoptRemoval);
    // A payment still owed is worth less than the level beside it.
    fields.Tolerant("_unpaidLevelClear", _unpaidLevelClear);
}

// ProgressSaveDomain reads this record with Tolerant, so damage in here must not cost the level
// stored beside it.
void UnpaidLevelClearSaveRecord::Describe(JsonFields& fields) {
    fields("Level", Level);
    fields("Coins", Coins);
    fields("CatInstanceId", CatInstanceId);
    fields("SeasonExp", SeasonExp);
    fields("Tokens", Tokens);
    fields("IsAdBoosted", IsAdBoosted);
}

// None of these fields is tolerant: one bad field in a single placed tile makes the whole domain
// unreadable, and the regions and builders start over with the tiles.
void TownSaveDomain::Describe(JsonFields& fields) {
    fields("_placedTiles", _placedTiles);
    fields("_unlockedRegionIndices", _unlockedRegionIndices);
    fields("_moleBuilderCount", _moleBuilderCount);
    fields("_ownTileObjectAtLeastOnce", _ownTileObjectAtLeastOnce);
    fields("_poopCount", _poopCount);
}

void TownTilePlacementSaveRecord::Describe(JsonFields& fields) {
    fields("InstanceId", InstanceId);
    fields("TileObjectId", TileObjectId);
    fields("CellX", CellX);
    fields("CellY", CellY);
    fields("IsFlipped", IsFlipped);
    fields("Level", Level);
    fields("State", State);
    fields("UpgradeEndAt", UpgradeEndAt);
    fields("PaletteId", PaletteId);
    fields("ColorRandomSeed", ColorRandomSeed);
    fields("ColorRandomChannels", ColorRandomChannels);
}

// "_cats" is the list inside the domain's object. The domain itself sits under "_catsData", which
// keeps the two layouts apart.
void CatsSaveDomain::Describe(JsonFields& fields) {
    fields("_cats", _cats);
    fields("_catSkin", _catSkin);
    fields("_adoptCatAtLeastOnce", _adoptCatAtLeastOnce);
}

void CatSaveRecord::Describe(JsonFields& fields) {
    fields("CatInstanceId", CatInstanceId);
    fields("CatId", CatId);
    fields("CatName", CatName);
    fields("CoinTotal", CoinTotal);
    fields("EquippedSkins", EquippedSkins);
    fields("HappinessValue", HappinessValue);
    fields("LastHappinessUpdateAt", LastHappinessUpdateAt);
    fields("BodyShape", BodyShape);
    fields("TailLength", TailLength);
    fields("IsFavorite", IsFavorite);
}

void CatEquippedSkinSaveRecord::Describe(JsonFields& fields) {
    fields("SlotType", SlotType);
    fields("CatSkinId", CatSkinId);
}

void ShopSaveDomain::Describe(JsonFields& fields) {
    fields("_shopSaveDataList", _shopSaveDataList);
}

void ShopSaveRecord::Describe(JsonFields& fields) {
    fields("ShopIndex", ShopIndex);
    fields("PurchaseCount", PurchaseCount);
}

void PassSaveDomain::Describe(JsonFields& fields) {
    fields("_passes", _passes);
    fields("_passBonusBanks", _passBonusBanks);
    // These keys fill the same two lists on reading, and the next save writes them under the keys
    // above. They are applied last if a text holds both. They belong to a text in domains; the
    // flat layout's keys of the same name go through RelocateLegacyFlatData.
    fields.ReadOnly("_seasons", _passes);
    fields.ReadOnly("_seasonBonusBanks", _passBonusBanks);
}

void PassSaveRecord::Describe(JsonFields& fields) {
    fields("SeasonIndex", SeasonIndex);
    fields("PeriodIndex", PeriodIndex);
    fields("Exp", Exp);
    fields("ClaimedFreeLevels", ClaimedFreeLevels);
    fields("ClaimedPaidLevels", ClaimedPaidLevels);
    fields("IsPaidPassPurchased", IsPaidPassPurchased);
    fields("BonusBankGems", BonusBankGems);
    fields("ActiveBuffIndexes", ActiveBuffIndexes);
}

void PassBonusBankSaveRecord::Describe(JsonFields& fields) {
    fields("SeasonIndex", SeasonIndex);
    fields("PeriodIndex", PeriodIndex);
    fields("AccumulatedGems", AccumulatedGems);
    fields("IsPaidPassPurchased", IsPaidPassPurchased);
    fields("ClaimedFreeLevels", ClaimedFreeLevels);
    fields("ClaimedPaidLevels", ClaimedPaidLevels);
    fields("MaxLevel", MaxLevel);
}

void LiveOpsSaveDomain::Describe(JsonFields& fields) {
    fields("_liveOpsEvents", _liveOpsEvents);
}

void LiveOpsSaveRecord::Describe(JsonFields& fields) {
    fields("EventIndex", EventIndex);
    fields("PeriodIndex", PeriodIndex);
    fields("TokenAmount", TokenAmount);
    fields("IsEventCompleted", IsEventCompleted);
    fields("HasParticipated", HasParticipated);
    fields("HasCompletedOnboarding", HasCompletedOnboarding);
    // The codec above handles this field: the class named by "$type" decides which further fields
    // the object has.
    fields("Progress", Progress);
}

// Each stage is a record with its own list of fields, which is read and written as part of this
// one.
void DungDigSaveRecord::Describe(JsonFields& fields) {
    fields("CurrentStage", CurrentStage);
    fields("CompletedStagesMask", CompletedStagesMask);
    fields("Stages", Stages);
}

void DungDigStageSaveRecord::Describe(JsonFields& fields) {
    fields("Stage", Stage);
    fields("DugCellIndices", DugCellIndices);
    fields("RevealedPoopSerials", RevealedPoopSerials);
}

// Has no fields beyond those of the mission board, so the two halves follow each other directly.
void BearFishSaveRecord::Describe(JsonFields& fields) {
    DescribeMissionBoardStages(fields, *this);
    DescribeMissionBoardBonus(fields, *this);
}

void OtterClapPartyProgress::Describe(JsonFields& fields) {
    DescribeMissionBoardStages(fields, *this);
    // Keeps its place between the halves of the board, after "Missions" and before
    // "BonusProgressAmount".
    fields("AlternativeSlotMissionIndexByStage", AlternativeSlotMissionIndexByStage);
    DescribeMissionBoardBonus(fields, *this);
}

void MissionSaveRecord::Describe(JsonFields& fields) {
    fields("MissionIndex", MissionIndex);
    fields("CurrentAmount", CurrentAmount);
    fields("IsClaimed", IsClaimed);
}

void FishMergeSaveRecord::Describe(JsonFields& fields) {
    fields("BoardCells", BoardCells);
    fields("ClaimedLevelsMask", ClaimedLevelsMask);
    fields("MaxLevelReached", MaxLevelReached);
}

void CardShowProgress::Describe(JsonFields& fields) {
    fields("CurrentStage", CurrentStage);
    fields("IsTargetCard", IsTargetCard);
    fields("CardStates", CardStates);
    fields("FoundInCurrentBoard", FoundInCurrentBoard);
    fields("TotalFoundInStage", TotalFoundInStage);
    fields("ClaimedStagesMask", ClaimedStagesMask);
    fields("GrandRewardClaimed", GrandRewardClaimed);
}

void SummerPinballProgress::Describe(JsonFields& fields) {
    fields("CumulativeShots", CumulativeShots);
    fields("ClaimedMilestonesMask", ClaimedMilestonesMask);
    fields("Milestone30GrantCount", Milestone30GrantCount);
    fields("BumperHitCounts", BumperHitCounts);
    fields("SeasonTokenBalance", SeasonTokenBalance);
    fields("LastDailyResetDate", LastDailyResetDate);
    fields("MissionProgress", MissionProgress);
    fields("MissionClaimedToday", MissionClaimedToday);
    fields("HasEnteredEvent", HasEnteredEvent);
    fields("AlternativeSlotMissionIndex", AlternativeSlotMissionIndex);
    fields("BeachPackagePurchased", BeachPackagePurchased);
    fields("ShopPurchaseCounts", ShopPurchaseCounts);
    // The waiting shots and NextShotId are in one object and thus come from the same write, which
    // keeps the stored ids in step with the next one.
    fields("PendingShots", PendingShots);
    fields("NextShotId", NextShotId);
}

void SummerPinballPendingShotSaveRecord::Describe(JsonFields& fields) {
    fields("ShotId", ShotId);
    fields("OutletIndex", OutletIndex);
}

// Many keys are the same as in SummerPinballProgress, such as SeasonTokenBalance and
// Milestone30GrantCount. They do not clash, as each event's object has its own "$type", but a
// change to one list does not reach the other.
void SpookyCatTownProgress::Describe(JsonFields& fields) {
    fields("SeasonTokenBalance", SeasonTokenBalance);
    fields("CurrentHouseIndex", CurrentHouseIndex);
    fields("CurrentEncounterType", CurrentEncounterType);
    fields("CurrentHouseTier", CurrentHouseTier);
    fields("AdSkipTreeKnockCounter", AdSkipTreeKnockCounter);
    fields("PassStreak", PassStreak);
    fields("PendingBoxSelection", PendingBoxSelection);
    fields("CumulativeKnocks", CumulativeKnocks);
    fields("ClaimedMilestonesMask", ClaimedMilestonesMask);
    fields("Milestone30GrantCount", Milestone30GrantCount);
    fields("HasEnteredEvent", HasEnteredEvent);
    fields("LastDailyResetDate", LastDailyResetDate);
    fields("MissionProgress", MissionProgress);
    fields("MissionClaimedToday", MissionClaimedToday);
    fields("AlternativeSlotMissionIndex", AlternativeSlotMissionIndex);
    fields("PackagePurchased", PackagePurchased);
    fields("ShopPurchaseCounts", ShopPurchaseCounts);
    fields("TutorialStep", TutorialStep);
}

void SpookyCatTownPendingBoxSaveRecord::Describe(JsonFields& fields) {
    fields("HouseIndex", HouseIndex);
    fields("HouseTier", HouseTier);
    fields("TopBoxIndex", TopBoxIndex);
    fields("TopBoxAmount", TopBoxAmount);
    fields("BaseBoxAmount", BaseBoxAmount);
}

void QuestSaveRecord::Describe(JsonFields& fields) {
    fields("Index", Index);
    fields("TargetValue", TargetValue);
    fields("CurrentProgress", CurrentProgress);
    fields("IsCompleted", IsCompleted);
    fields("IsRewarded", IsRewarded);
}

// The list is the whole domain, so an entry that cannot be read costs the other waiting rewards as
// well.
void PendingRewardsSaveDomain::Describe(JsonFields& fields) {
    fields("_pendingRewards", _pendingRewards);
}

void PendingRewardSaveRecord::Describe(JsonFields& fields) {
    fields("Type", Type);
    fields("Amount", Amount);
    fields("Index", Index);
    fields("CatInstanceId", CatInstanceId);
    fields("CatName", CatName);
    fields("CatCoinTotal", CatCoinTotal);
    fields("Level", Level);
    fields("PaletteId", PaletteId);
}

// The keys follow the stored texts and not the members: "_catPlayActionItemDict" fills _tickets.
// Renaming a member is free, while renaming a key loses what players have stored under it.
void CatPlayActionSaveDomain::Describe(JsonFields& fields) {
    fields("_catPlayActionItemDict", _tickets);
    fields("_catPlayActionAdWatchCountDict", _adWatchCounts);
}

void FeedSaveDomain::Describe(JsonFields& fields) {
    fields("Inventory", Inventory);
    // A null in the middle must stay a slot, or the stations after it would each take the place of
    // the one before.
    DescribeSlots(fields, "StationSlots", StationSlots);
    fields("UnlockedSlotCount", UnlockedSlotCount);
    fields("SpawnLastSpawnAt", SpawnLastSpawnAt);
    fields("SpawnOccupiedSlotIds", SpawnOccupiedSlotIds);
    fields("IsInitialSpawnRefillCompleted", IsInitialSpawnRefillCompleted);
}

void FeedingStationSlotSaveRecord::Describe(JsonFields& fields) {
    fields("FeedIndex", FeedIndex);
    fields("RemainingCount", RemainingCount);
}

// The unit is part of the key: a member that changed from seconds to another unit under the same
// key would misread every stored value.
void StrayFeedSaveDomain::Describe(JsonFields& fields) {
    fields("State", State);
    fields("WaitingEndAtEpochSeconds", WaitingEndAtEpochSeconds);
    fields("PoolCatIds", PoolCatIds);
    fields("ArrivedCatId", ArrivedCatId);
    fields("ArrivedBodyShape", ArrivedBodyShape);
    fields("ArrivedTailLength", ArrivedTailLength);
    fields("IsArrivalPaid", IsArrivalPaid);
}

void WinStreakSaveDomain::Describe(JsonFields& fields) {
    fields("IsActive", IsActive);
    fields("CurrentStreak", CurrentStreak);
    fields("StartedAtLocal", StartedAtLocal);
    fields("EndedAtLocal", EndedAtLocal);
    fields("HasClaimedReward", HasClaimedReward);
    fields("PendingAnimationQueue", PendingAnimationQueue);
}

void TownRankSaveDomain::Describe(JsonFields& fields) {
    fields("_townRankSeasons", _townRankSeasons);
}

void TownRankSeasonSaveRecord::Describe(JsonFields& fields) {
    fields("SeasonId", SeasonId);
    fields("WeeklyScore", WeeklyScore);
    fields("HappinessRaiseScore", HappinessRaiseScore);
    fields("PaintApplyScore", PaintApplyScore);
    fields("WinStreakEnterScore", WinStreakEnterScore);
    fields("TileObjectAcquireScore", TileObjectAcquireScore);
    fields("TileObjectLevelUpScore", TileObjectLevelUpScore);
    fields("CatAcquireScore", CatAcquireScore);
    fields("LevelProgressScore", LevelProgressScore);
    fields("CatBusDepartScore", CatBusDepartScore);
    fields("Participation", Participation);
    fields("RewardState", RewardState);
    fields("ClaimedRank", ClaimedRank);
    fields("FixedScoreSnapshot", FixedScoreSnapshot);
}

// This one field also keeps the stored object from being empty. A domain that listed no fields
// would be written as an empty object, and FindLostDomains would report it as lost on the next
// load.
void AnalyticsSaveDomain::Describe(JsonFields& fields) {
    fields("_adWatchCount", _adWatchCount);
}

// Makes each stamp later than the one before, even if the device's clock stands still or was set
// back. With a last stamp of 12:00:05 and a clock at 11:59:00, the new stamp is 12:00:05 plus
// TimeSpan(1). A stamp that is empty or cannot be parsed sets no lower limit.
void MetaSaveDomain::Restamp(DateTime now) {
    const auto last = DateTime::TryParseUtc(_savedAt);
    if (last && now <= *last) now = *last + TimeSpan(1);
    // Assigned directly, without SetValue, so that no change is raised. SaveModel notes the
    // revision before it calls this; a change raised here would count as unwritten, and the save
    // would be written again at the end of each frame.
    _savedAt = now.ToRoundTrip();
}

void MetaSaveDomain::Describe(JsonFields& fields) {
    // This key is also spelled out in FindLostDomains, in DeserializeByDomain and, together with
    // "_version", in Comparable, which leaves both out when it looks for repairs.
    fields("_schemaVersion", _schemaVersion);
    fields("_version", _version);
    fields("_savedAt", _savedAt);
    fields("_ownerUid", _ownerUid);
    fields("_lastSessionDate", _lastSessionDate);
    fields("_dailyFreeReviveLastUsedDate", _dailyFreeReviveLastUsedDate);
    // The short member names stand for long stored keys, which RelocateLegacyFlatData also looks
    // up at the root of a flat text.
    fields("_hasWatchedRewardedAdForPurchaseAdSkipTicketOffer", _hasWatchedAdForTicketOffer);
    fields("_hasShownPurchaseAdSkipTicketOfferFromLevelThirty", _hasShownTicketOfferFromLevelThirty);
    fields("_purchaseAdSkipTicketOfferLastShownDate", _ticketOfferLastShownDate);
    fields("_removeAdOfferLastShownDate", _removeAdOfferLastShownDate);
    fields("_removeAdOfferForcedAdWatchCount", _removeAdOfferForcedAdWatchCount);
    fields("_isAdSkipTicketPackageOfferOpen", _isAdSkipTicketPackageOfferOpen);
}

// A field added here is absent from older texts and keeps its default. As the next save would
// write it, KeepIfChanged sees a difference on the first load and keeps the text as it was read.
void ProfileSaveDomain::Describe(JsonFields& fields) {
    fields("_nickname", _nickname);
    fields("_nicknameTag", _nicknameTag);
    fields("_representativeCatInstanceId", _representativeCatInstanceId);
    fields("_frameId", _frameId);
    fields("_nicknameThemeId", _nicknameThemeId);
    fields("_ownedFrames", _ownedFrames);
    fields("_ownedNicknameThemes", _ownedNicknameThemes);
    fields("_hasUsedFreeNicknameChange", _hasUsedFreeNicknameChange);
}

void ProfileCosmeticSaveRecord::Describe(JsonFields& fields) {
    fields("Index", Index);
    fields("IsPermanent", IsPermanent);
    fields("ExpiryEpochSeconds", ExpiryEpochSeconds);
}

void PiggybankSaveDomain::Describe(JsonFields& fields) {
    fields("CurrentStage", CurrentStage);
    fields("AccumulatedCoin", AccumulatedCoin);
}

void PeddlerSaveDomain::Describe(JsonFields& fields) {
    fields("RotationRoundSeq", RotationRoundSeq);
    fields("RotationIssuedAtUtc", RotationIssuedAtUtc);
    fields("LastCountRoundKey", LastCountRoundKey);
    fields("ItemPurchaseCounts", ItemPurchaseCounts);
    fields("TutorialFreeItemTileObjectId", TutorialFreeItemTileObjectId);
    fields("ResellRegistrations", ResellRegistrations);
}

void PeddlerItemPurchaseRecord::Describe(JsonFields& fields) {
    fields("ItemPoolIndex", ItemPoolIndex);
    fields("Count", Count);
}

void PeddlerResellRegistrationRecord::Describe(JsonFields& fields) {
    fields("RegistrationId", RegistrationId);
    fields("TileObjectId", TileObjectId);
    fields("Level", Level);
    fields("RegisteredSessionKey", RegisteredSessionKey);
    fields("RegisteredAtLocal", RegisteredAtLocal);
    fields("PriceOverride", PriceOverride);
}

void InviteSaveDomain::Describe(JsonFields& fields) {
    fields("HasClaimedRefereeReward", HasClaimedRefereeReward);
    fields("HasSharedOnce", HasSharedOnce);
    fields("MissionClaimedFlags", MissionClaimedFlags);
}

void PromotionSaveDomain::Describe(JsonFields& fields) {
    fields("OfferStartedMilestoneLevel", OfferStartedMilestoneLevel);
    fields("LastPurchasedPaidMilestoneLevel", LastPurchasedPaidMilestoneLevel);
    fields("PaidOfferExpiresAtEpochSeconds", PaidOfferExpiresAtEpochSeconds);
}

// Slots, passengers and missing cats share one domain, so an unreadable field in one passenger
// makes all of them start fresh.
void CatBusSaveDomain::Describe(JsonFields& fields) {
    // Read by position like the feeding stations, so a null slot does not shift those behind it.
    DescribeSlots(fields, "_slots", _slots);
    fields("_missingCats", _missingCats);
    fields("_nextMissingSequence", _nextMissingSequence);
    fields("_packageExpiresAtEpochSeconds", _packageExpiresAtEpochSeconds);
}

void CatBusSlotSaveRecord::Describe(JsonFields& fields) {
    fields("SlotIndex", SlotIndex);
    fields("DepartedAtEpochSeconds", DepartedAtEpochSeconds);
    fields("ArrivesAtEpochSeconds", ArrivesAtEpochSeconds);
    // The nesting goes on from here: each passenger is described by its own list, which in turn
    // holds a cat.
    fields("Passengers", Passengers);
}

void CatBusPassengerSaveRecord::Describe(JsonFields& fields) {
    fields("SeatIndex", SeatIndex);
    fields("Cat", Cat);
    fields("IsReturned", IsReturned);
    fields("FlowerColor", FlowerColor);
    fields("FlowerAmount", FlowerAmount);
}

void MissingCatSaveRecord::Describe(JsonFields& fields) {
    fields("MissingSequence", MissingSequence);
    fields("MissingAtEpochSeconds", MissingAtEpochSeconds);
    fields("Cat", Cat);
}

}  // namespace qm
