// Devices that share an account, against the in-memory save backend and the real one on the local cloud.

#include "backend/documents/database/FirestoreWriteDenialNotifier.h"
#include "backend/documents/save/FirestoreSaveBackend.h"
#include "backend/fake/FakeSaveBackend.h"
#include "backend/fake/InMemorySave.h"
#include "backend/save/PublicProfileProjector.h"
#include "backend/save/SaveDomainProjector.h"
#include "backend/sync/RemoteSaveService.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/progress/TownBounds.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "support/CloudTest.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using enum BackupResult;
using Decision = ResolveDecision;

// Plays several devices of one account against one backend and checks what each local save, the
// bookkeeping and the cloud hold afterwards. A Device keeps its save and bookkeeping for as long
// as it lives, while Launch replaces its sync service, so a restart forgets the session but not
// what was stored. The fixture's constructor leaves the phone backed up and the tablet launched
// but unresolved, and the tests go on from there. A device must resolve against the server before
// it may back up. SaveSyncTest runs on both backends; DocumentSaveTest runs on the document store
// alone, where it edits single documents and fails single calls.
struct Device {
    PlayerSaveData& Save() const { return *Local->PlayerData(); }

    /// Writes the save, as the end of a frame does.
    void Stamp() const {
        // The clock moves before the stamp is taken, so two writes in a row carry different
        // stamps. Without the second in between, a later save could not be told from an earlier
        // one by its stamp.
        Clock::Advance(TimeSpan::FromSeconds(1));
        Save().Meta().Restamp(Clock::UtcNow());
    }
    void SetCoin(int coin) const {
        Save().SetCoin(coin);
        Stamp();
    }
    // Replaces the whole town rather than adding to it. Every tile record carries the level, so
    // towns of two levels differ in every piece, and Build(1, 0, 0) gives a town without pieces or
    // cats. The stamp comes last, once the contents are complete.
    void Build(int level, int tiles, int cats) const {
        Save().SetLevel(level);
        Save().PlacedTiles().clear();
        Save().Cats().clear();
        for (int i = 0; i < tiles; ++i) {
            Save().PlacedTiles().push_back(std::make_shared<TownTilePlacementSaveRecord>(1000, i, level, i % 2 == 1));
        }
        for (int i = 0; i < cats; ++i) Save().Cats().push_back(std::make_shared<CatSaveRecord>(1000));
        Save().MarkDirty();
        Save().InitializeRuntimeState();
        Stamp();
    }

    // Shared with the sync service that Launch makes. A test that plays a kill puts new objects
    // here before it launches again, so that the old service cannot write into the new run.
    std::shared_ptr<InMemoryLocalSaveAccess> Local = std::make_shared<InMemoryLocalSaveAccess>();
    std::shared_ptr<InMemoryBookkeepingStore> Books = std::make_shared<InMemoryBookkeepingStore>();
    // Null until Launch has run for this device.
    std::shared_ptr<RemoteSaveService> Sync;
};

/// The whole save but for its stamp.
std::string Contents(const PlayerSaveData& save) {
    // Works on a copy made through the save's own text, so the device's save keeps its stamp. Both
    // sides of a comparison go through the same steps, and equal texts then mean equal saves
    // whenever they were written.
    const auto copy = PlayerSaveData::Deserialize(save.Serialize());
    copy->InitializeRuntimeState();
    copy->Meta().SetSavedAt("");
    return copy->Serialize();
}

/// The phone has backed up a town; the tablet is new.
class SyncFixture : public WithCloud<SaveTest>, public Tracked {
protected:
    // Without the in-memory backend _fake stays null, and that is how the other helpers and tests
    // tell the two apart. Launch hands _backend to the service, so the backend has to be chosen
    // and initialized first. The checks are EXPECTs because a constructor cannot return out of an
    // ASSERT.
    explicit SyncFixture(bool isInMemory) : _fake(isInMemory ? std::make_shared<FakeSaveBackend>() : nullptr) {
        _backend = _fake ? std::shared_ptr<ISaveBackend>(_fake) : std::make_shared<FirestoreSaveBackend>();
        Await(_backend->InitializeAsync());
        Launch(_phone);
        Launch(_tablet);
        _phone.Build(8, 3, 2);
        EXPECT_EQ(Resolve(_phone), Decision::NoRemote);
        EXPECT_EQ(BackUp(_phone), Success);
    }

    /// A new run of the game: only the stored save and the bookkeeping are left.
    void Launch(Device& device) {
        // The save in memory is written as the stored one, so changes not yet backed up live
        // through the restart. To start from an older save, a test first overwrites the raw text
        // and resets, and Save() then gives that older state here.
        device.Local->OverwriteRawJson(device.Save().Serialize());
        device.Local->ResetForRestart();
        // A new service knows nothing of the last session: the device has to resolve again before
        // BackUp can succeed.
        device.Sync = std::make_shared<RemoteSaveService>(_backend, device.Books, device.Local);
        // The server's time, as the game's sync takes it.
        device.Sync->UtcNowProvider = [] { return CloudLink::Current().ServerNow(); };
        device.Sync->Player.IsSignedInProvider = [] { return true; };
        // Reads _uid at the time of the call, so a test that signs in another account only assigns
        // _uid and both devices follow.
        device.Sync->Player.UserIdProvider = [this] { return _uid; };
        // Gives scores that can be worked out by hand: the phone's town of level 8 has a fixed
        // score of 80, to which the season's weekly score is added.
        device.Sync->FixedScoreProvider = [](const PlayerSaveData& save) { return save.Level() * 10; };
        device.Sync->ReportNonFatalCallback = [this](const std::exception&) { ++_reports; };
        // Both devices write to the one list, in the order in which the questions are raised, and
        // to the one report counter above.
        device.Sync->OnConflictDetected.Subscribe(this, [this](auto kind, auto&) { _conflicts.push_back(kind); });
    }
    Decision Resolve(Device& device) { return Await(device.Sync->ResolveAsync()); }
    Decision Relaunch(Device& device) {
        Launch(device);
        return Resolve(device);
    }
    bool Restore(Device& device) { return Await(device.Sync->RestoreFromServerAsync()); }
    BackupResult BackUp(Device& device, BackupTrigger trigger = BackupTrigger::Critical) {
        return Await(device.Sync->RequestBackupAsync(trigger));
    }
    // The tablet has never seen this backup and holds a save of its own, so resolving gives Branch
    // and only the restore settles it. A failed ASSERT in here leaves this helper, not the test
    // that called it.
    void JoinWithTablet() {
        ASSERT_EQ(Resolve(_tablet), Decision::Branch);
        ASSERT_TRUE(Restore(_tablet));
    }

    // Throws if the account has no summary, so it is for tests in which a backup exists.
    SaveMetaDto Summary() { return Await(_backend->ReadMetaAsync(_uid)).Meta.value(); }
    std::string CloudContents() {
        // Restores into a reader of its own, so looking at the cloud changes neither device. The
        // result has passed through Contents and can be compared with Contents of a device's save.
        InMemoryLocalSaveAccess reader;
        SaveDomainProjector::TryRestore(reader, Await(_backend->DownloadSaveAsync(_uid)));
        return Contents(*reader.PlayerData());
    }
    // Writes through the backend and past the sync services, so no device's bookkeeping learns of
    // the change. Domains that are not passed stay in the backup as they were; with none passed,
    // only the summary is replaced.
    void EditBackup(SaveMetaDto meta, SaveDocuments domains = {}) {
        ASSERT_TRUE(Await(_backend->UploadSaveAsync(_uid, std::move(domains), std::move(meta))));
    }
    // Cuts off both backends in one call, so a test need not know which one it runs on. The
    // interceptor outlives this call and so holds the flag by value. It also replaces an
    // interceptor that a test had set before.
    void SetReachable(bool isReachable) {
        if (_fake) _fake->ForceFailure = !isReachable;
        CloudLink::Current().Intercept = [=](auto&) {
            return isReachable ? CloudFault::None : CloudFault::Unreachable;
        };
    }

    // Members are initialized in the order in which they are declared, so the sign-in happens
    // before a backend is made.
    std::string _uid = SignIn("ann");
    std::shared_ptr<FakeSaveBackend> _fake;
    std::shared_ptr<ISaveBackend> _backend;
    Device _phone, _tablet;
    std::vector<ConflictKind> _conflicts;
    int _reports = 0;
};

// Each test here runs once per backend and so states what both must do alike. Where they differ,
// the test asks GetParam() or _fake.
class SaveSyncTest : public testing::WithParamInterface<bool>, public SyncFixture {
protected:
    SaveSyncTest() : SyncFixture(GetParam()) {}
};

// Bool() gives false and then true: false names the run on the document store, true the one in
// memory.
INSTANTIATE_TEST_SUITE_P(Backends, SaveSyncTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "InMemory" : "Documents"; });

TEST_P(SaveSyncTest, ATownTravelsBetweenDevices) {
    // The fixture's constructor has already uploaded this very save, so there is nothing to send.
    EXPECT_EQ(BackUp(_phone), SkippedNoChange);
    EXPECT_EQ(BackUp(_tablet), Failed) << "not resolved yet";
    JoinWithTablet();
    EXPECT_EQ(Contents(_tablet.Save()), Contents(_phone.Save()));
    EXPECT_EQ(BackUp(_tablet), SkippedNoChange);

    // A page holds 400 tiles, so 801 of them take three pages of 400, 400 and 1. On the document
    // store this covers full pages as well as a last one with a single entry.
    _tablet.Build(9, 801, 3);
    EXPECT_EQ(BackUp(_tablet), Success);
    // The second backup changes only the coins. The phone has seen neither of the two, and must
    // end up with the tiles of the first and the coins of the second.
    _tablet.SetCoin(55);
    EXPECT_EQ(BackUp(_tablet), Success);
    // The phone has changed nothing since its own backup, so the newer one is taken without a
    // question. The next start finds its bookkeeping level with the server and stays with the
    // local save.
    EXPECT_EQ(Relaunch(_phone), Decision::FastForward);
    EXPECT_EQ(Contents(_phone.Save()), Contents(_tablet.Save()));
    EXPECT_EQ(Relaunch(_phone), Decision::LocalOnly);
    EXPECT_TRUE(_conflicts.empty());
}

TEST_P(SaveSyncTest, AnUnreadSummaryIsNotAMissingOne) {
    // A summary that could not be read must not count as NoRemote. The new tablet would then be
    // free to back up, and its empty town would replace the phone's.
    SetReachable(false);
    Resolve(_tablet);
    EXPECT_FALSE(_tablet.Sync->HasResolvedThisSession());
    Await(_tablet.Sync->ResolveExplicitOptInAsync());
    EXPECT_FALSE(_tablet.Sync->HasResolvedThisSession());
    // The open question is kept in the bookkeeping, which a restart leaves in place, and not only
    // in the session.
    EXPECT_TRUE(_tablet.Books->OptInResolvePending());

    SetReachable(true);
    // The server being back is not enough: until a resolve has read the summary, the tablet's
    // backup is refused and the cloud stays as it was.
    EXPECT_EQ(BackUp(_tablet), Failed);
    EXPECT_EQ(CloudContents(), Contents(_phone.Save()));
}

TEST_P(SaveSyncTest, ASignInOpensTheQuestionAgain) {
    // The stamps still agree with the server's, so only the open question stands between a blank save and the backup.
    _phone.Build(1, 0, 0);
    const std::string backup = CloudContents();
    // An explicit opt-in does not take the shortcut of matching stamps. It gives Branch, and
    // backups are refused until the player has chosen.
    ASSERT_EQ(Await(_phone.Sync->ResolveExplicitOptInAsync()), Decision::Branch);
    EXPECT_EQ(BackUp(_phone), Failed);
    EXPECT_EQ(CloudContents(), backup);
}

TEST_P(SaveSyncTest, OverwritingOrKeepingTheLocalSaveMixesNothing) {
    JoinWithTablet();
    _tablet.Build(9, 5, 3);
    ASSERT_EQ(BackUp(_tablet), Success);

    // Phone and tablet have now both moved on from the backup they shared, so neither save
    // contains the other and the phone's backup stops at a conflict.
    _phone.SetCoin(1);
    EXPECT_EQ(BackUp(_phone), Conflict);
    // Cancel leaves the conflict standing. The next automatic backup runs into it again but does
    // not ask again, while a manual one does, which makes the second entry in _conflicts.
    _phone.Sync->ResolveConflict(ConflictResolution::Cancel);
    EXPECT_EQ(BackUp(_phone), Conflict);
    EXPECT_EQ(_conflicts, std::vector{ConflictKind::OtherDevice}) << "asked once";
    EXPECT_EQ(BackUp(_phone, BackupTrigger::Manual), Conflict);
    EXPECT_EQ(_conflicts.size(), 2u);
    EXPECT_EQ(CloudContents(), Contents(_tablet.Save()));

    _phone.Sync->ResolveConflict(ConflictResolution::OverwriteWithLocal);
    // ResolveConflict starts the upload and returns at once, so the test waits for the service to
    // finish before it looks at the cloud.
    RunUntil([&] { return !_phone.Sync->IsBusy(); });
    EXPECT_EQ(CloudContents(), Contents(_phone.Save()));

    // The tablet's backup has been overwritten by the phone, and the tablet has a change of its
    // own, hence Branch. Accepting the local save uploads nothing by itself; it lets the next
    // backup replace the cloud's.
    _tablet.SetCoin(2);
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);
    _tablet.Sync->AcceptLocalAfterResolve();
    EXPECT_EQ(BackUp(_tablet), Success);
    EXPECT_EQ(CloudContents(), Contents(_tablet.Save()));
}

TEST_P(SaveSyncTest, ChangesOfAnEarlierRunReachTheCloud) {
    _phone.Build(9, 5, 3);
    // The level, tiles and cats changed in the run before, and this run changes only the coins. An
    // upload of nothing but this run's changes would leave the cloud with the town of level 8, so
    // the whole contents are compared.
    ASSERT_EQ(Relaunch(_phone), Decision::LocalOnly);
    _phone.SetCoin(1);
    EXPECT_EQ(BackUp(_phone), Success);
    EXPECT_EQ(CloudContents(), Contents(_phone.Save()));
}

TEST_P(SaveSyncTest, ABackupThatNeverHeardBackIsStillThisDevicesOwn) {
    const std::string recorded = _phone.Books->LastSeenServerSavedAt();
    const std::string synced = _phone.Books->LastSyncPointAt();
    _phone.SetCoin(1);
    ASSERT_EQ(BackUp(_phone), Success);
    // Killed before the answer was recorded: the cloud holds this very save, and the device does not know it.
    const auto forget = [&] {
        // Both values are set back, as they stood before the upload. The local save and the cloud
        // are left alone, so only the device's memory of the upload is gone.
        _phone.Books->SetLastSeenServerSavedAt(recorded);
        _phone.Books->SetLastSyncPointAt(synced);
    };
    forget();
    EXPECT_EQ(Relaunch(_phone), Decision::LocalOnly);
    // Recognizing its own upload also repairs the bookkeeping: the server's stamp is recorded, and
    // the backup that follows finds nothing new.
    EXPECT_EQ(_phone.Books->LastSeenServerSavedAt(), Summary().SavedAt);
    EXPECT_EQ(BackUp(_phone), SkippedNoChange);
    EXPECT_TRUE(_conflicts.empty());

    // So it is when the start writes the save again before it asks the server, and the next backup takes the change.
    forget();
    // This time the save gets a later stamp before the resolve, so it no longer equals the one in
    // the cloud. It must still pass as this device's own, and the new coins must go up.
    Launch(_phone);
    _phone.SetCoin(2);
    EXPECT_EQ(Resolve(_phone), Decision::LocalOnly);
    EXPECT_EQ(BackUp(_phone), Success);
    EXPECT_TRUE(_conflicts.empty());
    EXPECT_EQ(CloudContents(), Contents(_phone.Save()));

    // Killed before the save that it sent reached the disk: the cloud holds a later state of the stored save, which
    // the start takes without asking.
    const std::string stored = _phone.Save().Serialize();
    _phone.SetCoin(3);
    ASSERT_EQ(BackUp(_phone), Success);
    forget();
    // The older text has to be in place and the state in memory dropped before Relaunch, since
    // Launch stores again whatever Save() gives. The start then holds 2 coins against the cloud's
    // 3.
    _phone.Local->OverwriteRawJson(stored);
    _phone.Local->ResetForRestart();
    EXPECT_EQ(Relaunch(_phone), Decision::FastForward);
    EXPECT_EQ(_phone.Save().Coin(), 3);
    EXPECT_EQ(_phone.Books->LastSeenServerSavedAt(), Summary().SavedAt);
    EXPECT_EQ(BackUp(_phone), SkippedNoChange);
    EXPECT_TRUE(_conflicts.empty());

    // The same stamp from another device, or under a revision of customer service, is no upload of this one.
    SaveMetaDto meta = Summary();
    // The stamp stays the same and only the device id differs, so a device that went by the stamp
    // alone would take another device's upload for its own.
    meta.LastBackupDeviceId = "tablet";
    EditBackup(meta);
    forget();
    EXPECT_EQ(Relaunch(_phone), Decision::Branch);
    meta.LastBackupDeviceId = "";
    meta.CsRevision = "cs-1";
    EditBackup(meta);
    forget();
    EXPECT_EQ(Relaunch(_phone), Decision::CsForced);
}

TEST_P(SaveSyncTest, CustomerServiceWinsAndBackupsGoOn) {
    SaveMetaDto meta = Summary();
    meta.CsRevision = "cs-1";
    // Only the currency is replaced, and the revision in the summary marks the edit. The phone's
    // next backup reports a conflict of its own kind, CustomerService, where a plain newer backup
    // gives OtherDevice.
    EditBackup(meta, {{SaveDomain::Currency, 33, R"({"_coin":900})"}});
    _phone.SetCoin(1);
    EXPECT_EQ(BackUp(_phone), Conflict);
    EXPECT_EQ(_conflicts, std::vector{ConflictKind::CustomerService});
    EXPECT_TRUE(Restore(_phone));
    EXPECT_EQ(_phone.Save().Coin(), 900);

    _phone.SetCoin(901);
    EXPECT_EQ(BackUp(_phone), Success);
    // The phone's own backup carries the revision on in the summary and does not blank it.
    EXPECT_EQ(Summary().CsRevision, "cs-1");
}

TEST_P(SaveSyncTest, ABadBackupLeavesTheLocalSaveAsItWas) {
    _tablet.Build(2, 1, 1);
    const std::string before = Contents(_tablet.Save());
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);

    // Version 34 is newer than this build takes, while 33 is accepted in the cases below. The
    // refusal raises the schema flag and is not counted in _reports.
    EditBackup(Summary(), {{SaveDomain::Cats, 34, "{}"}});
    EXPECT_FALSE(Restore(_tablet));
    EXPECT_TRUE(_tablet.Sync->IsRestoreBlockedBySchema());

    // The document store's download already refuses cats of no kind, as pages that no upload of a town writes.
    const bool isPaged = !_fake;
    const std::string_view ofNoKind = R"({"_cats":[null,null]})";
    for (const auto& [cats, error] : {std::pair{std::string_view(R"({"_catSkin":{}})"), "샤드 도메인 유실"},
                                      {ofNoKind, "Cats 페이로드엔 _cats 2건"}}) {
        EditBackup(Summary(), {{SaveDomain::Cats, 33, std::string(cats)}});
        EXPECT_FALSE(Restore(_tablet));
        // On the document store the download itself gives up on such cats, with a warning and
        // without a report. In memory the payload gets as far as the restore, which logs an error
        // and reports it.
        if (isPaged && cats == ofNoKind) {
            EXPECT_EQ(TestLog::Count(LogLevel::Warning, "cats: 페이지 0에 0보다 큰 정수 CatId가 없는 항목이 있다"), 1);
        } else {
            EXPECT_TRUE(TestLog::TakeError(error));
        }
        // The flag belongs to the last attempt: a damaged payload of a known version must not
        // leave the player with the message for a version too new.
        EXPECT_FALSE(_tablet.Sync->IsRestoreBlockedBySchema());
        EXPECT_EQ(Contents(_tablet.Save()), before);
    }
    // The payload without _cats is reported on both backends, the one with two nulls only in
    // memory: 2 reports there and 1 on the documents.
    EXPECT_EQ(_reports, isPaged ? 1 : 2);
    EXPECT_FALSE(_tablet.Sync->HasResolvedThisSession());
}

/// A value that the game cannot read would cost the backup's whole domain, and with it the town that this device holds.
TEST_P(SaveSyncTest, ABackupThatCannotBeReadWholeLeavesTheLocalSaveAsItWas) {
    // Coins and gems are values that neither the backup nor a fresh save would bring, so the end
    // of the test can tell whose currency survived.
    _tablet.Save().Currency().SetFreeGem(7);
    _tablet.SetCoin(500);
    const std::string before = Contents(_tablet.Save());
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);

    // One value of the wrong type and one number far past the range of an int. The gems beside
    // them can be read, yet the whole restore is refused, so the tablet keeps its 7 gems and does
    // not get the 300.
    for (const std::string coin : {R"("abc")", "1e308"}) {
        const std::string currency = R"({"_coin":)" + coin + R"(,"_freeGem":300})";
        EditBackup(Summary(), {{SaveDomain::Currency, 33, currency}});
        EXPECT_FALSE(Restore(_tablet)) << coin;
        EXPECT_TRUE(TestLog::TakeError("내려받은 도메인을 읽을 수 없습니다: Currency(")) << coin;
        EXPECT_EQ(Contents(_tablet.Save()), before) << coin;
        ASSERT_FALSE(_tablet.Local->KeptUnreadable.empty()) << coin;
        // What was refused is kept aside and not thrown away. Both texts are parsed and dumped
        // again, so that spacing does not count in the comparison.
        EXPECT_EQ(Json::Parse(_tablet.Local->KeptUnreadable.back())["_currency"].Dump(), Json::Parse(currency).Dump());
    }
    EXPECT_EQ(_reports, 2);
    EXPECT_EQ(_tablet.Save().Coin(), 500);
    EXPECT_EQ(_tablet.Save().Gem(), 7);
    EXPECT_FALSE(_tablet.Sync->HasResolvedThisSession());
}

/// No build writes a domain as nothing: each goes up to the cloud whole and comes down so.
TEST_P(SaveSyncTest, EveryDomainTravelsWhole) {
    // Gives the names of the domains that are unreadable, no object or an object without members,
    // so a failure says which domain it was and not just that there was one.
    const auto domainsOfNothing = [](const SaveDocuments& documents) {
        std::string found;
        for (const SaveDomainDocumentDto& document : documents) {
            const auto stored = Json::TryParse(document.Json);
            if (!stored || !stored->IsObject() || stored->Members().empty()) found += " " + EnumName(document.Domain);
        }
        return found;
    };
    const SaveDocuments uploaded = SaveDomainProjector::Project(_phone.Save(), SaveDomainFlags::All);
    const SaveDocuments downloaded = Await(_backend->DownloadSaveAsync(_uid));
    // One document for each domain: a domain that went missing altogether would not show up in the
    // check for empty ones.
    EXPECT_EQ(std::ssize(downloaded), SaveDomainCount);
    EXPECT_EQ(domainsOfNothing(uploaded), "");
    EXPECT_EQ(domainsOfNothing(downloaded), "");
}

/// A domain that the backup holds as nothing would come to this device as a fresh one, and the town's own be lost. On
/// the documents, a domain's document that holds nothing but its bookkeeping comes down as nothing: a page list of no
/// pages is no more.
TEST_P(SaveSyncTest, ABackupWithADomainOfNothingLeavesTheLocalSaveAsItWas) {
    _tablet.Build(2, 1, 1);
    _tablet.SetCoin(500);
    const std::string before = Contents(_tablet.Save());
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);

    const std::pair<SaveDomain, std::string_view> damages[] = {
        {SaveDomain::Cats, "null"},   {SaveDomain::Cats, "{}"}, {SaveDomain::Currency, "null"},
        {SaveDomain::Town, "null"},   {SaveDomain::Town, "{}"}, {SaveDomain::Progress, "null"},
        {SaveDomain::Progress, "{}"},
    };
    for (const auto& [domain, stored] : damages) {
        const std::string name = fmt::format("{} as '{}'", EnumName(domain), stored);
        EditBackup(Summary(), {{domain, 33, std::string(stored)}});
        EXPECT_FALSE(Restore(_tablet)) << name;
        // The in-memory backend gives back the text "null" as it was stored. The document store
        // has only a document without content for it, which comes down as empty, so its error
        // reads the same for "null" and "{}".
        const bool isNull = GetParam() && stored == "null";
        EXPECT_TRUE(TestLog::TakeError(fmt::format("내려받은 도메인을 읽을 수 없습니다: {}(it is {})", EnumName(domain),
                                                   isNull ? "null" : "empty")))
            << name;
        EXPECT_EQ(Contents(_tablet.Save()), before) << name;
        EXPECT_EQ(_tablet.Local->KeptUnreadable.size(), 1u) << name;
        // Cleared in each round, so that the size of 1 checked above means this round's refusal
        // and not an earlier one.
        _tablet.Local->KeptUnreadable.clear();
        // The phone's own text of the domain goes back into the backup, so each round has one
        // damaged domain. After the last round the backup is whole again and the restore below
        // must succeed.
        EditBackup(Summary(), {{domain, 33, _phone.Save().SerializeDomain(domain)}});
    }
    EXPECT_EQ(_reports, std::ssize(damages));
    EXPECT_TRUE(Restore(_tablet));
    EXPECT_EQ(Contents(_tablet.Save()), Contents(_phone.Save()));
}

TEST_P(SaveSyncTest, ARestoredLevelPastAnyTownIsCapped) {
    // The largest 32-bit int can be read, so unlike 1e308 it does not spoil the restore: the level
    // is taken and cut down to the highest one a save may store.
    EditBackup(Summary(), {{SaveDomain::Progress, 33, R"({"_level":2147483647})"}});
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);
    EXPECT_TRUE(Restore(_tablet));
    EXPECT_EQ(_tablet.Save().Level(), ProgressSaveDomain::MaxStoredLevel);
}

TEST_P(SaveSyncTest, ADeletedBackupIsMadeAgainThoughNothingChanged) {
    JoinWithTablet();
    EXPECT_TRUE(Await(_tablet.Sync->DeleteAllServerDataAsync()));
    // With the stamp still recorded, the unchanged save would be skipped as already backed up, and
    // the account would be left without a backup.
    EXPECT_EQ(_tablet.Books->LastSeenServerSavedAt(), "");
    EXPECT_TRUE(Await(_backend->DownloadSaveAsync(_uid)).empty());
    EXPECT_FALSE(Await(_backend->ReadVisitDataAsync(_uid)));

    EXPECT_EQ(BackUp(_tablet), Success);
    EXPECT_EQ(CloudContents(), Contents(_tablet.Save()));
}

TEST_P(SaveSyncTest, RankingIsThrottledAndCached) {
    const std::string week = TownRankSeasonLogic::GetSeasonId(Clock::UtcNow());
    const auto enter = [&](const std::string& name, int score) {
        // The score goes in under another account, which must be signed in for the write. Signing
        // in ann again afterwards matters, since the phone's later calls are made as the user who
        // is signed in.
        Await(_backend->UploadSeasonScoreAsync(SignIn(name), {.SeasonId = week, .Score = score}));
        SignIn("ann");
    };
    const auto scores = [&](bool isForced) {
        std::vector<int> found;
        for (const auto& row : Await(_phone.Sync->GetLeaderboardAsync(isForced)).value_or(Leaderboard()))
            found.push_back(row.Score);
        return found;
    };
    enter("bea", 200);
    // A town that has not entered the season publishes no row, so bea is the only participant
    // counted. After EnterSeasonAsync ann stands with 80: level 8 times 10 and no weekly score
    // yet.
    Await(_phone.Sync->UploadRankScoreAsync(false));
    EXPECT_EQ(Await(_phone.Sync->CountSeasonParticipantsAsync(week)), 1) << "not entered yet";
    Await(_phone.Sync->EnterSeasonAsync());
    EXPECT_EQ(scores(true), (std::vector{200, 80}));

    enter("cy", 80);
    // Equal scores share a rank: only bea's 200 is above 80, so ann and cy are both second.
    EXPECT_EQ(Await(_phone.Sync->GetMyRankAsync()), 2) << "shared";
    // Even a forced list comes from the cache while the last one is less than a minute old, so
    // cy's row is not in it yet.
    EXPECT_EQ(scores(true), (std::vector{200, 80}));
    _phone.Save().TownRank().FindTownRankSeason(week)->WeeklyScore = 500;
    // Too soon after the upload that came with the entry, so the score of 580 is not sent. That
    // shows two lines on, where the fresh list still has 80 for ann.
    Await(_phone.Sync->UploadRankScoreAsync(false));
    Clock::Advance(TimeSpan::FromSeconds(61));
    EXPECT_EQ(scores(false), (std::vector{200, 80}));
    EXPECT_EQ(scores(true), (std::vector{200, 80, 80}));

    // More than a minute has passed, so the upload goes out: 80 fixed and 500 of the week make
    // 580. The list that is not forced shows it once the cache has run out.
    Await(_phone.Sync->UploadRankScoreAsync(false));
    Clock::Advance(RemoteSaveService::LeaderboardCacheTtl);
    EXPECT_EQ(scores(false), (std::vector{580, 200, 80}));

    // The cached text is JSON but its entries are no list. With the server out of reach as well,
    // the result is no leaderboard at all and a rank of -1, not an empty list or a rank of 0.
    _phone.Books->SetLeaderboardCache(R"({"Entries":7})");
    SetReachable(false);
    EXPECT_FALSE(Await(_phone.Sync->GetLeaderboardAsync(false)));
    EXPECT_EQ(Await(_phone.Sync->GetMyRankAsync()), -1);
}

TEST_P(SaveSyncTest, AClosedWeekKeepsItsScore) {
    const std::string week = TownRankSeasonLogic::GetSeasonId(Clock::UtcNow());
    Await(_phone.Sync->EnterSeasonAsync());
    // Moves the clock to one hour after the week's end, wherever in the week the test began.
    Clock::Advance(TownRankSeasonLogic::GetSeasonEndUtc(week).AddHours(1) - Clock::UtcNow());
    // Level 20 would be worth 200 points. The backup succeeds, but the week that has ended keeps
    // the 80 it was closed with.
    _phone.Build(20, 3, 2);
    ASSERT_EQ(BackUp(_phone), Success);
    EXPECT_EQ(Await(_phone.Sync->GetSeasonLeaderboardAsync(week)).value().at(0).Score, 80);
    EXPECT_EQ(Await(_phone.Sync->GetSeasonRankAsync(week)), 1);
}

TEST_P(SaveSyncTest, VisitorsSeeTheTownUnlessItsOwnerIsBanned) {
    // The last value needs more than 32 bits, so it would come out changed if any step between
    // save and visit data narrowed it.
    _phone.Save().PlacedTiles()[1]->SetColorRef({PaintPaletteIds::Random, 7, std::int64_t{1} << 40});
    _phone.Save().Cats()[0]->BodyShape = CatBodyShape::Fat;
    // The lines above edit records directly, without a stamp. SetCoin gives the save a new one, so
    // that the backup sees it as changed.
    _phone.SetCoin(1);
    ASSERT_EQ(BackUp(_phone), Success);
    const VisitDataDto town = PublicProfileProjector::ProjectVisitData(_phone.Save());

    // A banned owner's save is still backed up, but the public town is no longer updated: visitors
    // see the one of level 8, not the new one of level 9.
    _phone.Sync->IsBannedProvider = [] { return true; };
    _phone.Build(9, 1, 1);
    EXPECT_EQ(BackUp(_phone), Success);
    // This read also fills the tablet's cache, from which the next one is answered when the server
    // is out of reach.
    EXPECT_EQ(Await(_tablet.Sync->GetVisitDataAsync(_uid)), town);
    SetReachable(false);
    EXPECT_EQ(Await(_tablet.Sync->GetVisitDataAsync(_uid)), town) << "kept for the run";
}

class DocumentSaveTest : public SyncFixture {
protected:
    DocumentSaveTest() : SyncFixture(false) {}

    // Pages are numbered from 0 and take 400 tiles each: a town of 401 tiles has page 0 full and
    // one tile in page 1.
    DocumentPath TownPage(int index) const { return CloudPaths::Save(_uid) / "town" / "tiles" / std::to_string(index); }
    /// How many calls `action` makes.
    static int CallsOf(const std::function<void()>& action) {
        // A difference of the link's running count. It includes what other work does in the
        // meantime, so the action has to await everything that it means to count.
        const int before = CloudLink::Current().CallCount();
        action();
        return CloudLink::Current().CallCount() - before;
    }
};

TEST_F(DocumentSaveTest, ABackupRewritesTheClosedWeeksThatTheServerTakesAndPublishesTheRestWhateverItRefuses) {
    const DateTime now = Clock::UtcNow();
    // A week of the save whose scores have closed, the score that the server holds of it, and whether the backup
    // writes it again. The town scores 150 in each: its fixed score when the week closed, 120, and 30 of the week.
    const std::tuple<std::string, std::optional<int>, bool> closedWeeks[] = {
        {TownRankSeasonLogic::GetSeasonId(now.AddDays(-7)), std::nullopt, false},
        {TownRankSeasonLogic::GetSeasonId(now.AddDays(-14)), 100, false},
        {TownRankSeasonLogic::GetSeasonId(now.AddDays(-21)), 150, true},
        {TownRankSeasonLogic::GetSeasonId(now.AddDays(-28)), 400, true}};
    const std::string open = TownRankSeasonLogic::GetSeasonId(now);
    // 120 fixed and 30 of the week make the 150 that the backup offers for every week, open or
    // closed.
    const auto enter = [&](const std::string& week) {
        const auto season = _phone.Save().TownRank().GetOrCreateTownRankSeason(week);
        season->Participation = RankParticipationState::Entered;
        season->WeeklyScore = 30;
        season->FixedScoreSnapshot = 120;
    };
    for (const auto& [week, held, isWritten] : closedWeeks) {
        enter(week);
        if (held) {
            // Puts the entry straight on the server, with a name and level that the phone's town
            // does not have, so a rewritten entry can be told from an untouched one.
            Server().Set(CloudPaths::RankEntries(_uid) / week,
                         Json::Object({{"seasonId", week}, {"score", *held}, {"nickname", "Ann"}, {"level", 3}}));
        }
    }
    enter(open);
    _phone.Save().Profile().SetNickname("Nabi");
    _phone.Build(12, 3, 2);
    ASSERT_EQ(BackUp(_phone), Success);

    EXPECT_EQ(Server().Get(CloudPaths::Profile(_uid)).value().Fields["nickname"], Json("Nabi"));
    EXPECT_EQ(Server().Get(CloudPaths::Visit(_uid)).value().Fields["nickname"], Json("Nabi"));
    EXPECT_EQ(Server().Get(CloudPaths::RankEntries(_uid) / open).value().Fields["score"], Json(150));
    for (const auto& [week, held, isWritten] : closedWeeks) {
        const auto entry = Server().Get(CloudPaths::RankEntries(_uid) / week);
        // The server takes an equal or a lower score for a closed week but no higher one and no
        // new entry. So 400 goes down to 150 and 150 is written again, while 100 stays and the
        // week without an entry stays without.
        ASSERT_EQ(entry.has_value(), held.has_value()) << week;
        if (!entry) continue;
        // An entry is replaced whole or not at all: a refused one keeps its old name and level
        // together with its old score.
        EXPECT_EQ(entry->Fields["nickname"], Json(isWritten ? "Nabi" : "Ann")) << week;
        EXPECT_EQ(entry->Fields["level"], Json(isWritten ? 12 : 3)) << week;
        EXPECT_EQ(entry->Fields["score"], Json(isWritten ? 150 : *held)) << week;
    }
}

TEST_F(DocumentSaveTest, ATownSignedInUnderAnotherAccountPublishesThatAccountsTag) {
    const std::string anns = AuthAccountLogic::BuildDisplayTag(_uid);
    _phone.Save().Profile().SetNicknameTag(anns);
    _phone.Stamp();
    ASSERT_EQ(BackUp(_phone), Success);
    EXPECT_EQ(Server().Get(CloudPaths::Profile(_uid)).value().Fields["nicknameTag"], Json(anns));

    // The same device and the same save now belong to bob, for whom the server has no backup. The
    // save still carries ann's tag at this point.
    _uid = SignIn("bob");
    const std::string bobs = AuthAccountLogic::BuildDisplayTag(_uid);
    Launch(_phone);
    ASSERT_EQ(Resolve(_phone), Decision::NoRemote);
    Await(_phone.Sync->EnterSeasonAsync());
    ASSERT_EQ(BackUp(_phone), Success);
    // The tag in the save itself is corrected too, not only the published copies, so later uploads
    // start from bob's tag.
    EXPECT_EQ(_phone.Save().Profile().NicknameTag(), bobs);
    const std::string week = TownRankSeasonLogic::GetSeasonId(Clock::UtcNow());
    for (const DocumentPath& path :
         {CloudPaths::Profile(_uid), CloudPaths::Visit(_uid), CloudPaths::RankEntries(_uid) / week}) {
        EXPECT_EQ(Server().Get(path).value().Fields["nicknameTag"], Json(bobs)) << path.Text();
    }
    // The server holds to the rule as well: a profile with another account's tag is refused, and
    // the one already published stays.
    EXPECT_FALSE(Await(_backend->UploadPublicProfileAsync(_uid, {.NicknameTag = anns})));
    EXPECT_EQ(Server().Get(CloudPaths::Profile(_uid)).value().Fields["nicknameTag"], Json(bobs));
}

TEST_F(DocumentSaveTest, OpeningTheRankingAgainWithinAMinuteCostsNoServerCall) {
    // What the ranking does on each opening: upload the score and force a fresh list, side by side.
    Await(_phone.Sync->EnterSeasonAsync());
    // Entering has just uploaded a score, so the throttle must run out before the first opening
    // can be counted in full.
    Clock::Advance(TimeSpan::FromSeconds(61));
    const auto open = [&] {
        // The upload is started but not awaited until the list has been asked for, so the two
        // overlap as they do on the screen. Each costs one call, which makes the 2 below.
        const Task<> upload = _phone.Sync->UploadRankScoreAsync(false);
        EXPECT_TRUE(Await(_phone.Sync->GetLeaderboardAsync(true)));
        Await(upload);
    };
    EXPECT_EQ(CallsOf(open), 2);
    // At 59 seconds both the throttle and the cache still hold. Two more seconds make 61, and both
    // calls are made again.
    Clock::Advance(TimeSpan::FromSeconds(59));
    EXPECT_EQ(CallsOf(open), 0) << "the upload is throttled and the list comes from the cache";
    Clock::Advance(TimeSpan::FromSeconds(2));
    EXPECT_EQ(CallsOf(open), 2);
}

TEST_F(DocumentSaveTest, AFailureAtAnyCallOfABackupLeavesTheOldSaveOrTheNew) {
    // The town shrinks by a page, so that there is one to clean up.
    const auto prepare = [&] {
        // 401 tiles fill two pages and the town of 2 tiles needs one, so the backup under test has
        // page 1 to remove. A conflict left over from the round before is settled first, so each
        // round starts from the same backup.
        _phone.Build(8, 401, 2);
        if (BackUp(_phone) == Conflict) _phone.Sync->ResolveConflict(ConflictResolution::OverwriteWithLocal);
        RunUntil([&] { return !_phone.Sync->IsBusy(); });
        _phone.Build(9, 2, 3);
    };
    prepare();
    // Counts the calls of a backup that goes well; the loops below then fail each of these calls
    // in turn.
    const int calls = CallsOf([&] { ASSERT_EQ(BackUp(_phone), Success); });
    EXPECT_FALSE(Server().Get(TownPage(1)));

    // With Unreachable the call has no effect on the server. With LostReply it takes effect and
    // only the answer is lost.
    for (const CloudFault fault : {CloudFault::Unreachable, CloudFault::LostReply}) {
        for (int call = 0; call < calls; ++call) {
            SCOPED_TRACE(fmt::format("{} at call {}", fault, call));
            prepare();
            const std::string old = CloudContents(), fresh = Contents(_phone.Save());
            ASSERT_NE(old, fresh);
            CloudLink::Current().FailCall(call, fault);
            // The summary is read, then everything is committed; what follows cannot fail the backup.
            EXPECT_EQ(BackUp(_phone), call < 2 ? Failed : Success);
            // The one case in which the backup reports Failed although the cloud already holds the
            // new save.
            const bool isCommitUnheard = call == 1 && fault == CloudFault::LostReply;
            // Compared as a bool, so a failure does not print two whole saves.
            EXPECT_TRUE(CloudContents() == (call >= 2 || isCommitUnheard ? fresh : old));

            // A commit that went through unheard is this device's own: the next backup goes over it unasked.
            _phone.SetCoin(_phone.Save().Coin() + 1);
            EXPECT_EQ(BackUp(_phone), Success);
            EXPECT_TRUE(CloudContents() == Contents(_phone.Save()));
        }
    }
}

TEST_F(DocumentSaveTest, AChangeSavedDuringABackupReachesTheCloudAfterAKillAtAnyStep) {
    // What a kill leaves: the stored save and the bookkeeping, as they were last written.
    struct Files {
        std::string Save;
        InMemoryBookkeepingStore Books;
    };
    const auto coinsIn = [](const std::string& save) { return PlayerSaveData::Deserialize(save)->Coin(); };
    // A purchase, and its backup, during whose upload the next purchase is saved, killed at a call: the call is made
    // with `fault`, and none after it. Gives whether the backup was over before that call.
    const auto killAt = [&](int kill, CloudFault fault, bool isChangeOnDisk, bool isClockSetBack) {
        _phone.SetCoin(_phone.Save().Coin() + 10);
        // The stamp under which the first purchase is sent, kept for setting the clock back later.
        const DateTime sent = DateTime::TryParseUtc(_phone.Save().SavedAt()).value();
        std::optional<Files> files;
        std::string unchanged;
        int call = 0;
        CloudLink::Current().Intercept = [&](const CloudCall& made) {
            const bool isSaveCommit =
                made.Kind == CloudCallKind::Commit && made.Target.find("/save/") != std::string::npos;
            // The first commit of the save is the moment at which the upload is under way. The
            // second purchase is made there, once, even if more such commits follow. From 100
            // coins, 110 are being sent while the save in memory goes on to 120.
            if (isSaveCommit && unchanged.empty()) {
                unchanged = _phone.Save().Serialize();
                _phone.SetCoin(_phone.Save().Coin() + 10);
            }
            if (call == kill) {
                // Takes the files as they are at the kill. If the second purchase had not reached
                // the disk, the save from just before it is kept, with 110 coins in the example
                // and not 120.
                files = {isChangeOnDisk || unchanged.empty() ? _phone.Save().Serialize() : unchanged, *_phone.Books};
            }
            const int at = call++;
            return at < kill ? CloudFault::None : at == kill ? fault : CloudFault::Unreachable;
        };
        BackUp(_phone);
        // The interceptor refers to locals of this function, so it has to go before they do. The
        // next run also needs its server back.
        CloudLink::Current().Intercept = nullptr;
        // No files were taken, so the backup ended before it came to the call to be killed. The
        // loop below then has no further step to try.
        const bool isOver = !files;
        if (isOver) files = {_phone.Save().Serialize(), *_phone.Books};

        // The game starts again from its files, perhaps with the clock where the run before began, as every run of a
        // script begins at one instant, and writes the save before it asks the server.
        _phone.Local = std::make_shared<InMemoryLocalSaveAccess>();
        _phone.Local->OverwriteRawJson(files->Save);
        _phone.Local->ResetForRestart();
        // A copy in a new object: whatever the service of the killed run still writes lands in the
        // old one.
        _phone.Books = std::make_shared<InMemoryBookkeepingStore>(files->Books);
        Launch(_phone);
        // One second before the upload's stamp, and Stamp adds that second again. The new run's
        // save thus carries exactly the stamp of the upload, though it may hold other coins, so an
        // equal stamp must not pass for equal contents.
        if (isClockSetBack) Clock::SetUtcNow(sent - TimeSpan::FromSeconds(1));
        _phone.Stamp();
        // Asked which town to keep, the player keeps this one.
        if (Resolve(_phone) == Decision::Branch) _phone.Sync->AcceptLocalAfterResolve();
        EXPECT_TRUE(IsBackedUp(BackUp(_phone)));
        // The restart's own save is the measure: what was on the disk must still be there, and the
        // cloud must come to hold the same.
        EXPECT_EQ(_phone.Save().Coin(), coinsIn(files->Save)) << "nothing saved is lost";
        const std::string cloud = CloudContents();
        EXPECT_TRUE(cloud == Contents(_phone.Save())) << "the cloud's coins: " << coinsIn(cloud);
        return isOver;
    };

    // The server's clock runs a minute ahead of the device's, as a phone's may.
    CloudLink::Current().ServerClockOffset = TimeSpan::FromMinutes(1);
    for (const CloudFault fault : {CloudFault::Unreachable, CloudFault::LostReply}) {
        for (const bool isChangeOnDisk : {true, false}) {
            for (const bool isClockSetBack : {false, true}) {
                // Has no fixed end, since the number of calls depends on the case: it goes on
                // until a backup is over before the chosen call.
                for (int kill = 0;; ++kill) {
                    SCOPED_TRACE(fmt::format("{} at call {}, the change {}on the disk, the clock {}", fault, kill,
                                             isChangeOnDisk ? "" : "not ", isClockSetBack ? "set back" : "going on"));
                    if (killAt(kill, fault, isChangeOnDisk, isClockSetBack)) break;
                }
            }
        }
    }
}

TEST_F(DocumentSaveTest, ABackupCutOffBetweenItsCommitsKeepsTheSummaryOfTheLastWholeOne) {
    // Batches of ten writes, so that this town takes several commits.
    const auto backend = std::make_shared<FirestoreSaveBackend>("", 10);
    ASSERT_TRUE(Await(backend->InitializeAsync()));
    const std::string before = Summary().SavedAt;
    _phone.Build(9, 4001, 2);
    SaveMetaDto meta = SaveDomainProjector::CreateMeta(_phone.Save(), "", "phone", "Phone", "en");
    // A stamp chosen by hand, so that the old summary and the new one can be told apart.
    meta.SavedAt = "2026-06-10T13:00:00.0000000Z";
    const SaveDocuments domains = SaveDomainProjector::Project(_phone.Save(), SaveDomainFlags::All);

    int cut = 0;
    for (;; ++cut) {
        int commit = 0;
        CloudLink::Current().Intercept = [&](const CloudCall& call) {
            // Counts commits only; other calls pass without moving the count. Each round starts at
            // 0 and cuts one commit later than the round before.
            return call.Kind == CloudCallKind::Commit && commit++ == cut ? CloudFault::Unreachable : CloudFault::None;
        };
        // The first upload that succeeds had fewer commits than would reach the cut, so `cut` is
        // then the number of commits that a whole upload takes.
        if (Await(backend->UploadSaveAsync(_uid, domains, meta))) break;
        // The summary may only change with the last commit. If it came earlier, other devices
        // would take a half-written town for a finished backup.
        EXPECT_EQ(Summary().SavedAt, before) << "cut at commit " << cut;
    }
    EXPECT_GE(cut, 3);
    EXPECT_EQ(Summary().SavedAt, meta.SavedAt);
    EXPECT_EQ(Summary().Level, 9);
}

TEST_F(DocumentSaveTest, AProfileThatCouldNotBePublishedGoesAgainWhenTheSaveHasNothingNew) {
    const auto level = [&] { return Server().FieldsOf(CloudPaths::Profile(_uid))["level"].IntOr(0); };
    _phone.Build(9, 3, 2);
    // Lets the commits of the save through and stops only those of the public profile, so the
    // backup itself counts as a success.
    CloudLink::Current().Intercept = [](const CloudCall& call) {
        const bool isProfile = call.Kind == CloudCallKind::Commit && call.Target.starts_with("publicProfiles/");
        return isProfile ? CloudFault::Unreachable : CloudFault::None;
    };
    EXPECT_EQ(BackUp(_phone), Success);
    EXPECT_EQ(level(), 8);

    CloudLink::Current().Intercept = nullptr;
    // Skipping concerns the save alone. The profile that is still owed goes out on this occasion,
    // and its level moves from 8 to 9.
    EXPECT_EQ(BackUp(_phone), SkippedNoChange);
    EXPECT_EQ(level(), 9);
}

TEST_F(DocumentSaveTest, AFailureAtAnyCallOfARestoreChangesNeitherSide) {
    _tablet.Build(2, 1, 1);
    const std::string local = Contents(_tablet.Save()), cloud = CloudContents();
    // A third device measures how many calls a restore takes, so the tablet's town is not replaced
    // before the test proper begins.
    Device spare;
    Launch(spare);
    const int calls = CallsOf([&] { ASSERT_TRUE(Restore(spare)); });
    for (int call = 0; call < calls; ++call) {
        // A new session for every round, so nothing that an earlier attempt left in the service
        // can help or hinder this one.
        Launch(_tablet);
        CloudLink::Current().FailCall(call);
        EXPECT_FALSE(Restore(_tablet)) << call;
        // A failed restore settles nothing, so the tablet may not back up either. Otherwise its
        // small town would go over the phone's backup.
        EXPECT_EQ(BackUp(_tablet), Failed);
        EXPECT_TRUE(Contents(_tablet.Save()) == local && CloudContents() == cloud) << call;
    }
    EXPECT_TRUE(Restore(_tablet));
    EXPECT_EQ(Contents(_tablet.Save()), cloud);
}

TEST_F(DocumentSaveTest, AMissingPageSpoilsTheDownloadAndAStrangeDocumentDoesNot) {
    _phone.Build(9, 401, 2);
    ASSERT_EQ(BackUp(_phone), Success);
    EXPECT_EQ(Server().FieldsOf(TownPage(1))["entries"].Items().size(), 1u);
    // A document that is none of the domains is passed over, and its coins do not get into the
    // save.
    Server().Set(CloudPaths::Save(_uid) / "legacyRoot", Json::Object({{"_coin", 1}}));
    EXPECT_EQ(std::ssize(Await(_backend->DownloadSaveAsync(_uid))), SaveDomainCount);

    // The list now promises three pages and two are there. The download comes back empty as a
    // whole, so a town with a part missing is never handed out.
    Server().SetField(CloudPaths::Save(_uid) / "town", "_shardCount", 3);
    EXPECT_TRUE(Await(_backend->DownloadSaveAsync(_uid)).empty());
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "town: _shardCount=3이지만 실제로 읽힌 페이지는 2개다"), 1);
}

TEST_F(DocumentSaveTest, APageInUseWithoutItsListSpoilsTheDownloadAndAnEmptyListDoesNot) {
    _phone.Build(9, 401, 2);
    ASSERT_EQ(BackUp(_phone), Success);
    // A page that only a longer list left behind is no part of the backup, whatever it holds.
    Server().Set(TownPage(2), Json::Object({{"index", 2}, {"entries", "x"}}));
    // Neither page counts: the list has two pages, so index 2 lies past its end, and page 7 has no
    // index at all. Their unreadable entries do no harm for that reason.
    Server().Set(TownPage(7), Json::Object({{"entries", "x"}}));
    ASSERT_EQ(std::ssize(Await(_backend->DownloadSaveAsync(_uid))), SaveDomainCount);

    const DocumentPath catsPage = CloudPaths::Save(_uid) / "cats" / "entries" / "0";
    // Entries as a string, as null, as an object and not there at all. In each case the page
    // counts as not read, which the message shows by one page fewer.
    const std::vector<std::optional<Json>> damages = {Json("x"), Json(), Json::Object({{"a", 1}}), std::nullopt};
    for (const auto& [page, damage] : {std::pair(TownPage(1), "town: _shardCount=2이지만 실제로 읽힌 페이지는 1개다"),
                                       std::pair(catsPage, "cats: _shardCount=1이지만 실제로 읽힌 페이지는 0개다")}) {
        const Json whole = Server().FieldsOf(page);
        int reported = 0;
        for (const auto& entries : damages) {
            Json damaged = whole;
            entries ? damaged.Set("entries", *entries) : damaged.Remove("entries");
            Server().Set(page, std::move(damaged));
            EXPECT_TRUE(Await(_backend->DownloadSaveAsync(_uid)).empty()) << damage << " with " << entries.has_value();
            // The log is not emptied between the rounds, so the expected count goes up by one with
            // each damage.
            EXPECT_EQ(TestLog::Count(LogLevel::Warning, damage), ++reported);
        }
        Json emptied = whole;
        // An empty list is a valid page and the count of pages still agrees, so only entries that
        // are no list are damage.
        emptied.Set("entries", Json::Array());
        Server().Set(page, std::move(emptied));
        EXPECT_EQ(std::ssize(Await(_backend->DownloadSaveAsync(_uid))), SaveDomainCount) << damage;
        Server().Set(page, whole);
    }
}

TEST_F(DocumentSaveTest, PagesThatNoUploadWritesAreDamageAndTheTownOnTheDeviceStays) {
    const DocumentPath townPages = TownPage(0).Parent(), catPages = CloudPaths::Save(_uid) / "cats" / "entries";
    const Json tiles = Server().FieldsOf(townPages / "0"), cats = Server().FieldsOf(catPages / "0");
    const auto page = [](int index, const Json& of) {
        return Json::Object({{"index", index}, {"entries", of["entries"]}});
    };
    // Changes one field of the first record and leaves the rest of the page whole, so the refusal
    // can only come from that field.
    const auto firstWith = [](const Json& of, std::string_view field, Json value) {
        Json edited = of;
        edited.Find("entries")->AsArray().front().Set(field, std::move(value));
        return edited;
    };
    Json withoutId = cats;
    withoutId.Find("entries")->AsArray().front().Remove("CatId");
    // One record twice, or a second given the first's instance id: the town would hold one cat or piece twice.
    const auto doubled = [](const Json& of, bool isWhole) {
        Json edited = of;
        JsonArray& entries = edited.Find("entries")->AsArray();
        // Either the first record stands in the page twice, or the second keeps its own contents
        // and takes over just the first one's instance id. Both must be refused, so the id alone
        // decides.
        if (isWhole) {
            entries.insert(entries.begin() + 1, entries.front());
        } else {
            for (const auto field : {"CatInstanceId", "InstanceId"}) {
                if (entries.front().Find(field)) entries.at(1).Set(field, entries.front()[field]);
            }
        }
        return edited;
    };
    const auto secondPageWithFirst = [&](const Json& of) {
        Json second = page(1, of);
        JsonArray& entries = second.Find("entries")->AsArray();
        // Leaves only the first record, which page 0 holds too. The double then shows only when
        // instance ids are compared across pages.
        entries.erase(entries.begin() + 1, entries.end());
        return second;
    };
    struct Damage {
        DocumentPath Page;
        Json Fields;
        std::string Logged;
        // The number of pages that the list is made to claim. Damage in an added page needs 2, or
        // the claim and the pages would already disagree for another reason.
        int PageCount = 1;
    };
    const Damage damages[] = {
        // Each list counted as two pages: before, a second page of one index passed for the missing one.
        {catPages / "0b", cats, "cats: index 0인 페이지가 둘 이상이다", 2},
        {townPages / "0b", tiles, "town: index 0인 페이지가 둘 이상이다", 2},
        {townPages / "0", page(0, cats), "town: 페이지 0에 0보다 큰 정수 TileObjectId"},
        {catPages / "0", page(0, tiles), "cats: 페이지 0에 0보다 큰 정수 CatId"},
        {catPages / "m1", page(-1, cats), "cats: 페이지 m1의 index가 음수다", 2},
        {townPages / "0", firstWith(tiles, "TileObjectId", 0), "town: 페이지 0에 0보다 큰 정수 TileObjectId"},
        {townPages / "0", firstWith(tiles, "TileObjectId", "1000"), "town: 페이지 0에 0보다 큰 정수 TileObjectId"},
        {catPages / "0", firstWith(cats, "CatId", -1000), "cats: 페이지 0에 0보다 큰 정수 CatId"},
        {catPages / "0", withoutId, "cats: 페이지 0에 0보다 큰 정수 CatId"},
        {catPages / "0", doubled(cats, true), "cats: CatInstanceId ", 1},
        {catPages / "0", doubled(cats, false), "cats: CatInstanceId ", 1},
        {townPages / "0", doubled(tiles, true), "town: InstanceId ", 1},
        {townPages / "0", doubled(tiles, false), "town: InstanceId ", 1},
        // Across the pages of a list.
        {catPages / "1", secondPageWithFirst(cats), "cats: CatInstanceId ", 2},
        {townPages / "1", secondPageWithFirst(tiles), "town: InstanceId ", 2},
    };
    _tablet.Build(2, 1, 1);
    const std::string tablet = Contents(_tablet.Save());
    std::map<std::string, int> logged;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.Logged);
        // Null when the damage adds a page that was not there. The clean-up below then deletes the
        // page instead of writing it back.
        const Json whole = Server().FieldsOf(damage.Page);
        Server().Set(damage.Page, damage.Fields);
        // From the page up to its collection, and from there to the domain's document, which holds
        // the page count.
        const DocumentPath list = damage.Page.Parent().Parent();
        Server().SetField(list, "_shardCount", damage.PageCount);
        Launch(_tablet);
        ASSERT_EQ(Resolve(_tablet), Decision::Branch);
        EXPECT_FALSE(Restore(_tablet));
        // Several damages share one message and the log runs on, so the expected count is kept for
        // each message.
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, damage.Logged), ++logged[damage.Logged]);
        EXPECT_EQ(Contents(_tablet.Save()), tablet);
        whole.IsNull() ? Server().Delete(damage.Page) : Server().Set(damage.Page, whole);
        Server().SetField(list, "_shardCount", 1);
    }

    // Instance ids that differ only in case are two.
    Json cased = cats;
    cased.Find("entries")->AsArray().at(0).Set("CatInstanceId", "ash");
    cased.Find("entries")->AsArray().at(1).Set("CatInstanceId", "Ash");
    Server().Set(catPages / "0", std::move(cased));
    EXPECT_EQ(std::ssize(Await(_backend->DownloadSaveAsync(_uid))), SaveDomainCount);

    // A cat without its instance id is a whole cat still, and is given one.
    Json unnamed = cats;
    // A missing instance id is no damage, unlike a missing CatId. The restore makes up an id of 32
    // characters, different from that of the other cat.
    unnamed.Find("entries")->AsArray().front().Remove("CatInstanceId");
    Server().Set(catPages / "0", std::move(unnamed));
    Launch(_tablet);
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);
    ASSERT_TRUE(Restore(_tablet));
    ASSERT_EQ(_tablet.Save().Cats().size(), 2u);
    EXPECT_EQ(_tablet.Save().Cats()[0]->CatInstanceId.size(), 32u);
    EXPECT_NE(_tablet.Save().Cats()[0]->CatInstanceId, _tablet.Save().Cats()[1]->CatInstanceId);
    // Two cats of one kind, and pieces of one kind, are a town's own.
    EXPECT_EQ(_tablet.Save().Cats()[1]->CatId, _tablet.Save().Cats()[0]->CatId);
    ASSERT_EQ(_tablet.Save().PlacedTiles().size(), 3u);
    EXPECT_EQ(_tablet.Save().PlacedTiles()[1]->TileObjectId, _tablet.Save().PlacedTiles()[0]->TileObjectId);
}

TEST_F(DocumentSaveTest, TheNextBackupTakesAwayThePagesThatSpoilTheDownload) {
    const DocumentPath townPages = TownPage(0).Parent(), catPages = CloudPaths::Save(_uid) / "cats" / "entries";
    // A second page of index 0 under another name, and one below the first.
    Server().Set(catPages / "0b", Server().FieldsOf(catPages / "0"));
    Server().Set(townPages / "m1",
                 Json::Object({{"index", -1}, {"entries", Server().FieldsOf(TownPage(0))["entries"]}}));
    ASSERT_TRUE(Await(_backend->DownloadSaveAsync(_uid)).empty());

    // The phone backs its town up again: the backup holds that town, and nothing more.
    _phone.Build(9, 4, 3);
    // The backup removes both strays along with writing its own pages. Without that, the download
    // would stay spoiled however often the phone backed up.
    ASSERT_EQ(BackUp(_phone), Success);
    EXPECT_TRUE(Server().FieldsOf(catPages / "0b").IsNull());
    EXPECT_TRUE(Server().FieldsOf(townPages / "m1").IsNull());
    ASSERT_EQ(Resolve(_tablet), Decision::Branch);
    ASSERT_TRUE(Restore(_tablet));
    EXPECT_EQ(Contents(_tablet.Save()), Contents(_phone.Save()));
}

TEST_F(DocumentSaveTest, MoreCatsOrPiecesThanATownCanHoldAreDamage) {
    const auto pageOf = [this](const DocumentPath& page, int count) {
        Json entries = Json::Array();
        Json item = Server().FieldsOf(page)["entries"].Items().front();
        for (int i = 0; i < count; ++i) {
            // Each a record of its own.
            for (const auto field : {"CatInstanceId", "InstanceId"}) {
                if (item.Find(field)) item.Set(field, fmt::format("{}", i));
            }
            entries.Add(item);
        }
        return Json::Object({{"index", 0}, {"entries", std::move(entries)}});
    };
    // The message checked at the end names 80 and 81, so the bound is pinned here for a change of
    // it to be noticed at once.
    ASSERT_EQ(TownBounds::MostCats(), 80);
    const std::tuple<DocumentPath, int, bool> pages[] = {
        {CloudPaths::Save(_uid) / "cats" / "entries" / "0", TownBounds::MostCats(), true},
        {CloudPaths::Save(_uid) / "cats" / "entries" / "0", TownBounds::MostCats() + 1, false},
        {CloudPaths::Save(_uid) / "cats" / "entries" / "0", 5002, false},
        {TownPage(0), TownBounds::MostPlacements(), true},
        {TownPage(0), TownBounds::MostPlacements() + 1, false},
    };
    // Exactly the bound is still taken and one more is refused. The page is put back after each
    // case, so the cases do not add up.
    for (const auto& [page, count, isTaken] : pages) {
        const Json whole = Server().FieldsOf(page);
        Server().Set(page, pageOf(page, count));
        EXPECT_EQ(Await(_backend->DownloadSaveAsync(_uid)).empty(), !isTaken) << page.Parent().Parent().Id() << count;
        Server().Set(page, whole);
    }
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "cats: 항목 81개는 한 마을이 가질 수 있는 80개보다 많다"), 1);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "town: 항목"), 1);
}

TEST_F(DocumentSaveTest, BackupsRunOneAtATimeAndARefusalIsAnnounced) {
    std::vector<std::string> denied;
    FirestoreWriteDenialNotifier::OnWritePermissionDenied().Subscribe(
        this, [&](const std::string& context) { denied.push_back(context); });
    // The ban stands on the server, while the device knows nothing of it and tries to publish as
    // usual.
    Server().Set(CloudPaths::Ban(_uid), Json::Object({{"active", true}}));
    _phone.SetCoin(1);
    // Started but not awaited, so the next request arrives while this one is running and is turned
    // away, not queued.
    const auto first = _phone.Sync->RequestBackupAsync(BackupTrigger::Manual);
    EXPECT_EQ(BackUp(_phone), Failed);
    EXPECT_EQ(Await(first), Success);
    // Only the public profile was refused, and that is announced once. The save itself was
    // written, hence the Success of the first backup.
    EXPECT_EQ(denied, std::vector<std::string>{"publicProfiles"});
}

TEST(SaveJsonFieldShuffleTest, PutsEveryTypeTagLast) {
    // The tag moves behind the other fields at each depth, also in objects inside arrays, while
    // the other fields keep their order.
    EXPECT_EQ(SaveJsonFieldShuffle::MoveTypeMetadataLast(R"({"$type":"a","x":[{"$type":"b","y":1}]})"),
              R"({"x":[{"y":1,"$type":"b"}],"$type":"a"})");
}

}  // namespace
}  // namespace qm
