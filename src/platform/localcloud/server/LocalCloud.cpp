#include "platform/localcloud/server/LocalCloud.h"

#include <algorithm>

namespace qm {
namespace {

/// Those that the documents, the accounts and the signing keys keep.
constexpr std::string_view CloudTables[] = {"accounts", "documents", "secrets"};

bool IsCloudTable(const SqlRow& row) {
    const auto* name = std::get_if<std::string>(&row.at(0));
    return name && std::ranges::find(CloudTables, *name) != std::end(CloudTables);
}

}  // namespace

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

std::optional<std::string> LocalCloud::RefusalOf(const std::filesystem::path& file) {
    std::error_code error;
    // A file that SQLite has yet to write in is where a database will be made.
    if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0) return std::nullopt;
    try {
        const auto tables = Database::ToRead(file).Run("SELECT name FROM sqlite_master WHERE type = 'table'");
        if (tables.empty() || std::ranges::any_of(tables, IsCloudTable)) return std::nullopt;
        return "it is another store's database, which holds none of the local cloud's tables";
    } catch (const DamagedDatabaseError&) {
        return "it is no database, or a damaged one";
    } catch (const IoError&) {
        // Whatever else keeps the file from being read now, as a lock held too long, is no sign of another store: the
        // cloud meets it as it meets a server that cannot be reached.
        return std::nullopt;
    }
}

}  // namespace qm
