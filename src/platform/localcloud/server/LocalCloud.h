#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Database.h"
#include "platform/localcloud/server/Accounts.h"
#include "platform/localcloud/server/DocumentStore.h"

namespace qm {

/// The file that stands in for the hosted services, made on first use. Several processes may have it open at once;
/// each such object is used by one thread at a time. Whoever holds one is the server, and bound by no access rule.
class LocalCloud {
public:
    /// The one named database, which the functions ending in "Dev" work on.
    static constexpr std::string_view DevDatabaseId = "dev";

    LocalCloud(const std::filesystem::path& file, DateTime now);

    /// Why `file` cannot be the local cloud, which would write its tables into it: it is no file (a folder, a pipe, a
    /// device), no database, or another store's, holding none of the cloud's tables or one of them with other columns.
    /// A file not made yet, an empty one and a database with any of them (an older or a newer build's, or one that
    /// several games share) can be. A file is only read, and only a plain one.
    static std::optional<std::string> RefusalOf(const std::filesystem::path& file);

    /// What a failure of the file means for whoever runs the cloud: locked by another process for longer than a call
    /// waits, read-only, damaged, or as the database tells it.
    static std::string ReasonOf(const IoError& failure);

    /// The remote configuration: one field a value.
    static DocumentPath RemoteValuesPath() { return {"remoteConfig", "values"}; }

    /// The time of the request that is being served.
    DateTime Now() const { return _now; }
    void SetNow(DateTime now) { _now = now; }

    DocumentStore Documents(std::string_view databaseId = "") { return {_file, std::string(databaseId), _now}; }
    Accounts Players() { return Accounts(_file); }
    const TokenSigner& Tokens() const { return *_tokens; }

    /// All of `work` holds, or none of it, and nobody else writes meanwhile.
    void Transact(const std::function<void()>& work) { _file.Transact(work); }

private:
    Database _file;
    std::optional<TokenSigner> _tokens;
    DateTime _now;
};

}  // namespace qm
