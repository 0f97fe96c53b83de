#include "platform/localcloud/server/LocalCloud.h"

#include <algorithm>

#include "core/Files.h"

namespace qm {
namespace {

/// Those that the documents, the accounts and the signing keys keep.
constexpr std::string_view CloudTables[] = {"accounts", "documents", "secrets"};

bool IsCloudTable(const SqlRow& row) {
    const auto* name = std::get_if<std::string>(&row.at(0));
    return name && std::ranges::find(CloudTables, *name) != std::end(CloudTables);
}

constexpr std::string_view NoDatabase = "it is no database, or a damaged one";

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
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (size == 0) return std::nullopt;
    // SQLite takes a file of one byte for an empty database too, and would write over it: the byte of its own, where
    // it makes such a file, is the first of its header.
    if (size == 1 && TryReadFile(file).value_or("S") != "S") return std::string(NoDatabase);
    try {
        const auto tables = Database::ToRead(file).Run("SELECT name FROM sqlite_master WHERE type = 'table'");
        if (tables.empty() || std::ranges::any_of(tables, IsCloudTable)) return std::nullopt;
        return "it is another store's database, which holds none of the local cloud's tables";
    } catch (const DamagedDatabaseError&) {
        return std::string(NoDatabase);
    } catch (const IoError&) {
        // Whatever else keeps the file from being read now, as a lock held too long, is no sign of another store: the
        // cloud meets it as it meets a server that cannot be reached.
        return std::nullopt;
    }
}

}  // namespace qm
