/*
 * Opens the local cloud's document databases and holds the project's settings. A call on a
 * database is packed as work for CloudLink, which also gets the two errors to raise when the call
 * does not get through. Once run, the work finds the caller from the session token, asks
 * AccessRules, and only then hands out or changes what the DocumentStore holds. The constructor
 * builds the databases once, so opening an id twice gives the same object.
 */
#include "platform/localcloud/LocalCloudApp.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/text/Parse.h"

#include "platform/Ports.h"
#include "platform/localcloud/CloudLink.h"
#include "platform/localcloud/LocalAuthentication.h"
#include "platform/localcloud/server/AccessRules.h"

namespace qm {
namespace {

// Shares its status with Refused, so code that goes by the status treats both alike; only the
// message differs.
FirestoreException Unreachable() {
    return {DocumentStatus::Unavailable, "The server cannot be reached."};
}

FirestoreException Refused() {
    return {DocumentStatus::Unavailable, "The service is busy; try again later."};
}

void Demand(bool isAllowed) {
    if (!isAllowed) throw FirestoreException(DocumentStatus::PermissionDenied, "Missing or insufficient permissions.");
}

// A variable that is set but empty counts as unset. The result is a copy, since the text behind
// getenv may change with the environment.
std::string Setting(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    return std::string(value && *value ? value : fallback);
}

/// A whole number of bytes from the environment, or the fallback.
std::int64_t ByteSetting(const char* variable, std::int64_t fallback) {
    // The empty fallback tells an unset variable, which is passed over silently, from a bad one:
    // "0" or "-5" keeps the fallback too, but with a warning.
    const std::string text = Setting(variable, "");
    if (text.empty()) return fallback;
    const auto bytes = ParseInt64(text);
    if (bytes && *bytes > 0) return *bytes;
    Log::Warning("[LocalCloud] {} wants a number of bytes, not '{}'; the limit stays at {}.", variable, text, fallback);
    return fallback;
}

AccessRules::WriteLimits WriteLimitsSetting() {
    const AccessRules::WriteLimits fallback;
    return {.MaxDocumentBytes = ByteSetting("QUILTMOOR_CLOUD_DOCUMENT_BYTES", fallback.MaxDocumentBytes),
            .MaxPublicFieldBytes = ByteSetting("QUILTMOOR_CLOUD_PUBLIC_FIELD_BYTES", fallback.MaxPublicFieldBytes)};
}

/// A database of the local cloud behind its access rules.
class LocalDatabase final : public IDocumentDatabase {
    struct Request {
        LocalCloud& Cloud;
        DocumentStore Store;
        std::string Caller;
    };

    // The session token is read as the call is made, so signing out while it waits does not change
    // whose call it is. The work owns its id and token and needs nothing of this object later.
    template <class Work>
    auto Send(CloudCallKind kind, std::string target, Work work) {
        _isInUse = true;
        return CloudLink::Current().Send(
            {kind, std::move(target)}, Unreachable(),
            [id = _id, token = LocalAuthentication::CurrentSessionToken(), work = std::move(work)](LocalCloud& cloud) {
                return work(Request{cloud, cloud.Documents(id), AuthServer::CallerOf(cloud, TokenUse::Session, token)});
            },
            Refused());
    }

public:
    LocalDatabase(std::string_view id, AccessRules::WriteLimits limits) : _id(id), _limits(limits) {}

    /// This client has no cache to switch off.
    void DisablePersistence() override {
        if (_isInUse) throw InvalidOperationError("The settings of a database in use cannot change.");
    }

    Task<std::optional<Document>> GetAsync(DocumentPath path) override {
        return Send(CloudCallKind::Get, path.Text(), [path](Request request) {
            auto document = request.Store.Get(path);
            // The document is fetched first because the rule for friend edges looks at its users.
            // A missing one is judged as empty: a missing profile comes back as nullopt, a missing
            // friend edge is refused.
            Demand(AccessRules::MayRead(request.Caller, path, document ? document->Fields : Json()));
            return document;
        });
    }

    Task<std::vector<Document>> QueryAsync(DocumentQuery query) override {
        return Send(CloudCallKind::Query, query.Collection.Text(), [query](Request request) {
            // The rule judges the query alone, before anything is read; results are not filtered
            // afterwards.
            Demand(AccessRules::MayQuery(request.Caller, query));
            return request.Store.Query(query);
        });
    }

    Task<std::int64_t> CountAsync(DocumentQuery query) override {
        return Send(CloudCallKind::Count, query.Collection.Text(), [query](Request request) {
            Demand(AccessRules::MayQuery(request.Caller, query));
            return request.Store.Count(query);
        });
    }

    Task<> CommitAsync(WriteBatch batch) override {
        // Must be taken before the batch is moved into the work. An empty batch has no first write
        // to name.
        const std::string target = batch.Size() > 0 ? batch.Writes().front().Path.Text() : "";
        return Send(CloudCallKind::Commit, target, [batch = std::move(batch), limits = _limits](Request request) {
            request.Cloud.Transact([&] { Apply(batch, limits, request); });
        });
    }

private:
    // Judges and makes the writes in order, so a later write is judged against a store that holds
    // the earlier ones. If the third is refused, two have been made already, which is why the
    // whole loop runs inside one Transact.
    static void Apply(const WriteBatch& batch, const AccessRules::WriteLimits& limits, Request& request) {
        const bool isBanned = !request.Caller.empty() && AccessRules::IsBanned(request.Store, request.Caller);
        for (const WriteBatch::Write& write : batch.Writes()) {
            Demand(AccessRules::MayWrite(request.Caller, write, request.Store, isBanned, limits));
            write.Fields ? request.Store.Set(write.Path, *write.Fields) : request.Store.Delete(write.Path);
        }
    }

    std::string _id;
    AccessRules::WriteLimits _limits;
    bool _isInUse = false;
};

}  // namespace

QM_DESKTOP_PORT(ICloudApp, LocalCloudApp);

LocalCloudApp::LocalCloudApp()
    : _settings{Setting("QUILTMOOR_PROJECT_ID", "quiltmoor"), Setting("QUILTMOOR_FUNCTIONS_REGION", "local"),
                Setting("QUILTMOOR_FUNCTIONS_DOMAIN", LocalDomain)} {
    const AccessRules::WriteLimits limits = WriteLimitsSetting();
    // The empty id is the default database.
    for (const std::string_view id : {std::string_view(), LocalCloud::DevDatabaseId}) {
        _databases.Set(id, std::make_shared<LocalDatabase>(id, limits));
    }
}

LocalCloudApp& LocalCloudApp::Current() {
    return Ports::GetAs<ICloudApp, LocalCloudApp>();
}

std::shared_ptr<IDocumentDatabase> LocalCloudApp::OpenDatabase(std::string_view databaseId) {
    if (const auto* database = _databases.Find(databaseId)) return *database;
    throw FirestoreException(DocumentStatus::NotFound, "There is no such database.");
}

Task<JsonObject> LocalCloudApp::FetchRemoteValuesAsync() {
    const auto read = [](LocalCloud& cloud) {
        // No caller is looked up and no rule asked, so the values can be fetched before anybody
        // signs in.
        return JsonObject(cloud.Documents().FieldsOf(LocalCloud::RemoteValuesPath()).Members());
    };
    return CloudLink::Current().Send({CloudCallKind::RemoteConfig, "fetch"}, Unreachable(), read, Refused());
}

}  // namespace qm
