/*
 * Counts document reads, writes and deletes for the running session and over all sessions, and
 * keeps a bounded list of the newest accesses. Each access goes through `Add`, which updates both
 * sets of counters and the list under one lock and then rewrites the file. `BeginSession` sets the
 * file's path and loads what earlier runs stored; until then the counting happens in memory alone.
 * The session's own counters are not stored.
 */
#include "backend/BackendAccessRecorder.h"

#include <algorithm>
#include <mutex>

#include "core/Files.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/json/Json.h"
#include "core/time/Clock.h"
#include "platform/Environment.h"

namespace qm::BackendAccessRecorder {
namespace {

struct State {
    std::vector<BackendAccessRecord> Records;
    BackendAccessTotals Totals;
    BackendAccessCurrentSession Session;
    // Set by the first access of a session, so that a session without any adds nothing to
    // `SessionCount`.
    bool IsSessionCounted = false;
    /// Empty until the first session.
    std::filesystem::path StoragePath;
};

// Guards `state`. The public functions and `Add` take it; the other helpers expect it to be held
// already and must not lock it again, as it is not recursive.
std::mutex mutex;
ProcessState<State> state;

// Replaces the totals and records with the stored ones. A missing field takes its default, so a
// file without some of them still loads.
void Load(const Json& stored) {
    BackendAccessTotals& totals = state->Totals;
    totals.StartUtc = DateTime::TryParseUtc(stored["AccumulationStartUtc"].StringOr());
    totals.SessionCount = stored["SessionCount"].IntOr(0);
    totals.ReadOps = stored["ReadOps"].IntOr(0);
    totals.WriteOps = stored["WriteOps"].IntOr(0);
    totals.DeleteOps = stored["DeleteOps"].IntOr(0);
    totals.DocsRead = stored["DocsRead"].Int64Or(0);
    totals.DocsWritten = stored["DocsWritten"].Int64Or(0);
    totals.DocsDeleted = stored["DocsDeleted"].Int64Or(0);

    state->Records.clear();
    for (const Json& record : stored["Records"].Items()) {
        if (record.IsNull()) continue;
        // A record whose time cannot be read gets the time of loading.
        state->Records.push_back({DateTime::TryParseUtc(record["T"].StringOr()).value_or(Clock::UtcNow()),
                                  static_cast<BackendAccessKind>(record["K"].IntOr(0)), record["Op"].StringOr("?"),
                                  record["Docs"].IntOr(0), record["Detail"].StringOr()});
    }
}

// The keys must match those in `Load`. Kinds are stored by number, so reordering
// `BackendAccessKind` would give the records of existing files another meaning.
Json StoredForm() {
    Json records = Json::Array();
    for (const BackendAccessRecord& record : state->Records) {
        records.Add(Json::Object({{"T", record.TimestampUtc.ToRoundTrip()},
                                  {"K", static_cast<int>(record.Kind)},
                                  {"Op", record.Operation},
                                  {"Docs", record.DocumentCount},
                                  {"Detail", record.Detail}}));
    }
    const BackendAccessTotals& totals = state->Totals;
    return Json::Object({{"AccumulationStartUtc", totals.StartUtc ? Json(totals.StartUtc->ToRoundTrip()) : Json()},
                         {"SessionCount", totals.SessionCount},
                         {"ReadOps", totals.ReadOps},
                         {"WriteOps", totals.WriteOps},
                         {"DeleteOps", totals.DeleteOps},
                         {"DocsRead", totals.DocsRead},
                         {"DocsWritten", totals.DocsWritten},
                         {"DocsDeleted", totals.DocsDeleted},
                         {"Records", std::move(records)}});
}

/// The meter carries on in memory whatever happens to its file.
void WithFile(std::string_view what, void (*action)(const std::filesystem::path&)) {
    try {
        // Without a path there is no session yet, and the disk is left alone.
        if (!state->StoragePath.empty()) action(state->StoragePath);
    } catch (const std::exception& error) {
        Log::Warning("[BackendAccessRecorder] 저장 로그 {} 실패: {}", what, error.what());
    }
}

void EnsureInitialized() {
    if (!state->StoragePath.empty()) return;
    // Set before the load, so a file that fails to load is not tried again; the next access
    // overwrites it.
    state->StoragePath = Environment::Current().DataDir / StorageFileName;
    WithFile("로드", [](const std::filesystem::path& file) {
        // A missing file yields a null value, which leaves the state as it is.
        const Json stored = exists(file) ? Json::Parse(ReadFile(file)) : Json();
        if (!stored.IsNull()) Load(stored.AsObject());
    });
}

void StartSession() {
    state->Session = {.StartUtc = Clock::UtcNow()};
    state->IsSessionCounted = false;
}

// Serves the totals and the session alike. A read of 12 documents adds 1 to `ReadOps` and 12 to
// `DocsRead`.
void Count(BackendAccessCounters& counters, const BackendAccessRecord& record) {
    const auto add = [&](int& operations, std::int64_t& documents) {
        ++operations;
        documents += record.DocumentCount;
    };
    switch (record.Kind) {
        case BackendAccessKind::Read: return add(counters.ReadOps, counters.DocsRead);
        case BackendAccessKind::Write: return add(counters.WriteOps, counters.DocsWritten);
        case BackendAccessKind::Delete: return add(counters.DeleteOps, counters.DocsDeleted);
    }
}

void Add(BackendAccessKind kind, std::string_view operation, int documentCount, std::string_view detail) {
    // Built before the lock is taken, to hold it for less time. A negative document count becomes
    // 0, so it cannot lower the sums.
    const BackendAccessRecord record{Clock::UtcNow(), kind, std::string(operation.empty() ? "?" : operation),
                                     std::max(0, documentCount), std::string(detail)};
    const std::scoped_lock lock(mutex);
    // The accumulation begins with the first access, not with the first session.
    if (!state->Totals.StartUtc) state->Totals.StartUtc = record.TimestampUtc;
    // The exchange returns the old flag, so the session is counted at its first access and not
    // again.
    if (!std::exchange(state->IsSessionCounted, true)) ++state->Totals.SessionCount;
    Count(state->Totals, record);
    Count(state->Session, record);

    auto& records = state->Records;
    records.push_back(record);
    // Drops the oldest from the front: with 501 records, the first one goes and 500 remain.
    if (records.size() > MaxRecords) records.erase(records.begin(), records.end() - MaxRecords);
    // Written while the lock is held, so that files appear in the order of the accesses. Other
    // threads that record wait for the disk meanwhile.
    WithFile("기록", [](const std::filesystem::path& file) { WriteFileAtomically(file, StoredForm().Dump()); });
}

}  // namespace

void BeginSession() {
    const std::scoped_lock lock(mutex);
    // Reads the file the first time alone; later calls just start another session.
    EnsureInitialized();
    StartSession();
}

void RecordRead(std::string_view operation, int documentCount, std::string_view detail) {
    Add(BackendAccessKind::Read, operation, documentCount, detail);
}

void RecordWrite(std::string_view operation, int documentCount, std::string_view detail) {
    Add(BackendAccessKind::Write, operation, documentCount, detail);
}

void RecordDelete(std::string_view operation, int documentCount, std::string_view detail) {
    Add(BackendAccessKind::Delete, operation, documentCount, detail);
}

void ResetAll() {
    const std::scoped_lock lock(mutex);
    state->Records.clear();
    // This also clears the start time, which the next access sets anew. That access creates the
    // file again, since the path is kept.
    state->Totals = {};
    StartSession();
    WithFile("삭제", [](const std::filesystem::path& file) { remove(file); });
}

BackendAccessTotals GetTotals() {
    const std::scoped_lock lock(mutex);
    return state->Totals;
}

BackendAccessCurrentSession GetCurrentSession() {
    const std::scoped_lock lock(mutex);
    return state->Session;
}

std::vector<BackendAccessRecord> Snapshot() {
    const std::scoped_lock lock(mutex);
    // A copy, so the caller can walk it without the lock while other threads go on recording.
    return state->Records;
}

}  // namespace qm::BackendAccessRecorder
