/*
 * Hands out one shared, time-limited database client for each id. A backend's first initialization
 * goes to Acquire, which opens the database, turns its persistence off, wraps it and keeps it in a
 * process-wide map; later requests for that id get the held one. Calls made through the wrapper
 * then end in the inner result, the inner error or an Unavailable failure.
 */
#include "backend/documents/database/FirestoreBackend.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/tasks/Timeout.h"
#include "platform/Ports.h"
#include "platform/cloud/CloudApp.h"

namespace qm {
namespace {

ProcessState<OrderedMap<std::string, DatabaseRef>> instances;

// A failure is logged and goes no further: the database is still handed out, with the persistence
// setting it already had.
void ApplySettingsOnce(IDocumentDatabase& database, std::string_view key) {
    try {
        database.DisablePersistence();
    } catch (const std::exception& error) {
        Log::Warning(
            "[FirestoreInstanceProvider] '{}' 설정 적용 실패 — 이미 사용 중인 인스턴스라 동결된 것으로 보인다"
            "(지속성 설정이 의도와 다를 수 있음): {}",
            key.empty() ? "(default)" : key, error.what());
    }
}

/// A database whose calls end, one way or another, within the game's time limit: a call left waiting fails as if the
/// server could not be reached, though it may still arrive.
class TimedDatabase final : public IDocumentDatabase {
public:
    explicit TimedDatabase(DatabaseRef inner) : _inner(std::move(inner)) {}

    void DisablePersistence() override { _inner->DisablePersistence(); }
    Task<std::optional<Document>> GetAsync(DocumentPath path) override {
        return Timed(_inner->GetAsync(std::move(path)));
    }
    Task<std::vector<Document>> QueryAsync(DocumentQuery query) override {
        return Timed(_inner->QueryAsync(std::move(query)));
    }
    Task<std::int64_t> CountAsync(DocumentQuery query) override { return Timed(_inner->CountAsync(std::move(query))); }
    Task<> CommitAsync(WriteBatch batch) override { return Timed(_inner->CommitAsync(std::move(batch))); }

private:
    template <class T>
    static Task<T> Timed(Task<T> call) {
        try {
            co_return co_await WithTimeout(std::move(call), CloudCallTimeoutSeconds);
        } catch (const TimeoutError&) {
        }
        // Reached only after a TimeoutError: a result has left by co_return, and other errors pass
        // to the caller unchanged. Callers thus see a timeout as one more FirestoreException.
        throw FirestoreException(DocumentStatus::Unavailable, "The server did not answer in time.");
    }

    DatabaseRef _inner;
};

}  // namespace

DatabaseRef FirestoreInstanceProvider::Acquire(std::string_view databaseId) {
    if (const auto* held = instances->Find(databaseId)) return *held;
    auto database = Ports::Get<ICloudApp>().OpenDatabase(databaseId);
    // Comes before the client enters the map, so no backend can make a call through it first. If
    // OpenDatabase throws, nothing is stored and the next request tries again.
    ApplySettingsOnce(*database, databaseId);
    return instances->Set(databaseId, std::make_shared<TimedDatabase>(std::move(database)));
}

void FirestoreBackend::LogBackendFailure(std::string_view context, const std::exception& error) const {
    Log::Warning("[{}] {} 실패: {}", _name, context, error.what());
}

void FirestoreBackend::EnsureInitialized() {
    // When Acquire throws, _db stays null, so a later call tries again.
    if (!_db) _db = FirestoreInstanceProvider::Acquire(_databaseId);
}

bool FirestoreBackend::TryInitialize() {
    try {
        EnsureInitialized();
        return true;
    } catch (const std::exception& error) {
        LogBackendFailure("Firestore 초기화", error);
        return false;
    }
}

}  // namespace qm
