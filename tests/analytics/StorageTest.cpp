/*
 * Checks the queue snapshot from its text form to the decision to write it. The first tests fix
 * the JSON and how forgiving the reader is, the next work on real files with their backup, and the
 * last follow QueuePersistence over a store in memory that counts writes. That count tells a save
 * made from one skipped or retried. One small snapshot with a single pending event is shared by
 * all three groups.
 */
#include <gmock/gmock.h>

#include "analytics/storage/FileSystemStorage.h"
#include "analytics/storage/QueuePersistence.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using enum SnapshotSaveReason;

const QueueSnapshot Small{.Pending = {{"e", "P:1", "P", "analytics", {{"n", 5}}, 12, 7, 0}}, .PersistedAtUnixMs = 9};

TEST(SnapshotDocument, KeepsItsFormatAndEveryKindOfValue) {
    // The text is compared as a whole, so a change in key order or in a stored type name fails
    // here even if the result could still be read back.
    EXPECT_EQ(SerializeSnapshot(Small),
              R"({"version":"3.0.0","persistedAtUnixMs":9,"pending":[{"eventId":"e","dispatchId":"P:1","provider":"P",)"
              R"("channel":"analytics","parameters":[{"key":"n","value":5,"type":"System.Int32"}],"sizeBytes":12,)"
              R"("enqueuedMs":7,"heldMs":0}],"hold":[]})");

    // The event moves to the hold list so that this list is covered too. The values are ones whose
    // type the digits alone don't settle: 2.0 could come back as an integer, and 0.1f as a double.
    QueueSnapshot snapshot{.Hold = Small.Pending};
    snapshot.Hold[0].Parameters = {{"a", "고양이"}, {"b", std::int64_t{1} << 60}, {"c", 0.1f}, {"d", 2.0},
                                   {"e", false},    {"f", std::nullopt}};
    EXPECT_EQ(DeserializeSnapshot(SerializeSnapshot(snapshot)).Hold, snapshot.Hold);
}

TEST(SnapshotDocument, ReadsOlderAndSloppyDocuments) {
    // The version goes in as raw JSON, so a string brings its own quotes and null stays null.
    // Doubled braces are how fmt writes a single one.
    const auto first = [](std::string_view version) {
        return DeserializeSnapshot(fmt::format(R"({{"version":{},"pending":[{{"sizeBytes":99,"payload":"YWJj",)"
                                               R"("parameters":[{{"key":"n","value":5}},7]}}]}})",
                                               version))
            .Pending.at(0);
    };
    EXPECT_TRUE(first("null").Parameters.empty());
    // The bare 7 is no object, yet it keeps its place as an entry with no key and no value. A
    // number without a type is read as 64 bits wide.
    EXPECT_EQ(first("\"2.0.0\"").Parameters, (EventParams{{"n", std::int64_t{5}}, {"", std::nullopt}}));
    // Only from version 3.0.0 on is the stated size of 99 believed here; the older document gets
    // 3.
    EXPECT_EQ(first("\"2.0.0\"").SizeBytes, 3);
    EXPECT_EQ(first("\"3.0.0\"").SizeBytes, 99);
    EXPECT_TRUE(DeserializeSnapshot(R"({"pending":{"a":1}})").Pending.empty());
    EXPECT_TRUE(DeserializeSnapshot(" ").Pending.empty());
    EXPECT_THROW(DeserializeSnapshot("[]"), FormatError);
}

using FileStorageTest = EngineTest;

TEST_F(FileStorageTest, TheBackupServesOnlyWhenTheDocumentIsMissing) {
    const auto folder = TestFolder() / "queue";
    const auto storage = std::make_shared<FileSystemStorage>(folder);
    EXPECT_FALSE(Await(storage->LoadAsync({})).Snapshot);
    EXPECT_TRUE(Await(storage->SaveAsync(Small, {})).Ok);

    // A backup exists by now, but a damaged document is reported as an error and not quietly
    // replaced by it.
    WriteFileAtomically(folder / "queue_snapshot.json", "{oops");
    EXPECT_THAT(Await(storage->LoadAsync({})).Error, testing::StartsWith("load_error: "));
    EXPECT_TRUE(TestLog::TakeError("Failed to load snapshot"));

    std::filesystem::remove(folder / "queue_snapshot.json");
    EXPECT_EQ(Await(storage->LoadAsync({})).Snapshot.value().Pending, Small.Pending);

    // A folder can't be made beneath a plain file, so this save fails whatever rights the test
    // runs with.
    const auto underAFile = std::make_shared<FileSystemStorage>(folder / "queue_snapshot.bak" / "x");
    EXPECT_THAT(Await(underAFile->SaveAsync(Small, {})).Error, testing::StartsWith("io_error: "));
    EXPECT_TRUE(TestLog::TakeError("I/O error during save"));
}

class PersistenceTest : public EngineTest {
protected:
    struct Disk final : IStorage {
        Task<StorageResult> SaveAsync(QueueSnapshot, CancellationToken) override {
            ++Writes;
            // Runs inside the save, so a test can change the queue while the write is under way.
            if (OnWrite) OnWrite();
            return TaskFromResult(StorageResult{.Ok = !IsFull});
        }
        Task<LoadResult> LoadAsync(CancellationToken) override { return TaskFromResult(LoadResult{}); }

        int Writes = 0;
        bool IsFull = false;
        std::function<void()> OnWrite;
    };

    /// Saves after a change, and gives how many writes that took.
    int Persist(SnapshotSaveReason reason) {
        Storage->Writes = 0;
        // The queue is dirty before each save, so a count of 0 means that the write was put off or
        // found needless.
        Persistence->MarkDirty();
        Await(Persistence->PersistAsync([] { return Small; }, reason, {}));
        return Storage->Writes;
    }

    std::shared_ptr<Disk> Storage = std::make_shared<Disk>();
    std::shared_ptr<QueuePersistence> Persistence =
        std::make_shared<QueuePersistence>(Storage, std::make_shared<SystemClock>());
};

TEST_F(PersistenceTest, OnlyAForcedSaveIsWrittenSoonOrUnchanged) {
    EXPECT_EQ(Persist(FlushCompleted), 1);
    RunFor(10);
    // Ten seconds after the last write is too soon, and the flag has to stay or the change would
    // be forgotten.
    EXPECT_EQ(Persist(FlushCompleted), 0);
    EXPECT_TRUE(Persistence->IsDirty());
    EXPECT_EQ(Persist(Background), 1);
    RunFor(16);
    // Now enough time has passed, but the content equals what was last written, so the flag is
    // cleared without a write.
    EXPECT_EQ(Persist(FlushCompleted), 0);
    EXPECT_FALSE(Persistence->IsDirty());
}

TEST_F(PersistenceTest, StaysDirtyAfterAChangeDuringTheWriteOrThreeFailures) {
    Storage->OnWrite = [this] { Persistence->MarkDirty(); };
    EXPECT_EQ(Persist(Manual), 1);
    EXPECT_TRUE(Persistence->IsDirty());

    Storage->OnWrite = nullptr;
    Storage->IsFull = true;
    EXPECT_EQ(Persist(Manual), 3);
    // The pauses between the three attempts add up to about 1.25 seconds on the test's clock.
    EXPECT_NEAR(Clock::Monotonic().TotalSeconds(), 1.25, 0.06);
    EXPECT_TRUE(Persistence->IsDirty());
}

}  // namespace
}  // namespace qm
