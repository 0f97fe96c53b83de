#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/Handle.h"
#include "core/async/Task.h"
#include "platform/cloud/DocumentDatabase.h"

namespace qm {

using DatabaseRef = std::shared_ptr<IDocumentDatabase>;

/// How long the game waits on any one call to its hosted services before it takes the call for lost.
inline constexpr float CloudCallTimeoutSeconds = 15;

/// One client for each database, shared by all backends.
namespace FirestoreInstanceProvider {

/// The empty id is the default database, each call of which fails as unavailable once it has waited its time.
/// Throws when it cannot be had.
DatabaseRef Acquire(std::string_view databaseId);

}  // namespace FirestoreInstanceProvider

/// What the backends on the hosted services have in common: a database, and one way to report a failure.
class FirestoreBackend : public Shared {
public:
    /// The tag of its log lines.
    std::string_view Name() const { return _name; }
    const std::string& DatabaseId() const { return _databaseId; }
    void LogBackendFailure(std::string_view context, const std::exception& error) const;

protected:
    FirestoreBackend(std::string_view name, std::string databaseId) : _name(name), _databaseId(std::move(databaseId)) {}

    /// Acquires the database unless it is held already; throws when it cannot.
    void EnsureInitialized();
    /// The same, logging a failure.
    bool TryInitialize();
    /// Whether the database is held and there is something to look for in it.
    bool IsReady(std::string_view key) const { return _db && !key.empty(); }
    IDocumentDatabase& Db() const { return *_db; }
    DatabaseRef ShareDb() const { return _db; }

    /// The result of `work`; if that fails, a warning and `neutral`.
    template <class T>
    Task<T> OrNeutral(Task<T> work, const char* context, std::type_identity_t<T> neutral = {}) {
        try {
            co_return co_await work;
        } catch (const std::exception& error) {
            LogBackendFailure(context, error);
        }
        co_return neutral;
    }

private:
    std::string_view _name;
    std::string _databaseId;
    DatabaseRef _db;
};

}  // namespace qm
