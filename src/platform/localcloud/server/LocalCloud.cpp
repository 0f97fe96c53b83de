#include "platform/localcloud/server/LocalCloud.h"

namespace qm {

LocalCloud::LocalCloud(const std::filesystem::path& file, DateTime now) : _file(file), _now(now) {
    // With a write-ahead log, one game's reads do not wait for another's writes.
    _file.Run("PRAGMA journal_mode = WAL");
    _file.Run("PRAGMA synchronous = NORMAL");
    _file.Run("PRAGMA cache_size = -32768");
    _file.Transact([this] {
        DocumentStore::CreateTables(_file);
        Accounts::CreateTables(_file);
        _tokens.emplace(_file);
    });
}

}  // namespace qm
