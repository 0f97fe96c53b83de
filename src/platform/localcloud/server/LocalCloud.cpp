#include "platform/localcloud/server/LocalCloud.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/Files.h"

namespace qm {
namespace {

struct CloudTable {
    std::string_view Name;
    std::vector<std::string_view> Columns;
};

/// Those that the documents, the accounts and the signing keys keep, with their columns in the order in which they
/// are made: the cloud writes rows by that order.
const CloudTable CloudTables[] = {
    {"accounts", {"uid", "name", "disabled", "bypass", "deleted"}},
    {"documents", {"db", "path", "collection", "kind", "fields"}},
    {"secrets", {"name", "value"}},
};

constexpr std::string_view NoDatabase = "it is no database, or a damaged one";

/// Only a plain file is opened: a pipe or a device would be read for ever, or give what no file holds.
std::optional<std::string> KindRefusalOf(std::filesystem::file_type kind) {
    using enum std::filesystem::file_type;
    switch (kind) {
        case not_found:
        case regular: return std::nullopt;
        case directory: return "it is a folder, not a file";
        case fifo: return "it is a named pipe, not a file";
        case character:
        case block: return "it is a device, not a file";
        case socket: return "it is a socket, not a file";
        default: return "it is no file that can be read";
    }
}

/// Where one of the cloud's names is made otherwise, the cloud would fail on it or write into another store's rows.
std::optional<std::string> TableRefusalOf(Database& file, const CloudTable& table, const SqlValue& kind) {
    const auto columns = file.Run(fmt::format("SELECT name FROM pragma_table_info('{}')", table.Name));
    const bool isTheCloudsOwn =
        kind == SqlValue("table") && std::ranges::equal(columns, table.Columns, [](const SqlRow& row, auto name) {
            return row.at(0) == SqlValue(std::string(name));
        });
    if (isTheCloudsOwn) return std::nullopt;
    if (kind != SqlValue("table"))
        return fmt::format("it is another store's database, in which '{}' is a view", table.Name);
    return fmt::format("it is another store's database, whose table '{}' has other columns than the local cloud's",
                       table.Name);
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
    // Told by the file's entry alone, which opens nothing. A file that SQLite has yet to write in is where a database
    // will be made.
    const auto kind = std::filesystem::status(file, error).type();
    if (const auto refusal = KindRefusalOf(kind)) return refusal;
    if (kind == std::filesystem::file_type::not_found) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (size == 0) return std::nullopt;
    // SQLite takes a file of one byte for an empty database too, and would write over it: the byte of its own, where
    // it makes such a file, is the first of its header.
    if (size == 1 && TryReadFile(file).value_or("S") != "S") return std::string(NoDatabase);
    try {
        Database reader = Database::ToRead(file);
        const auto names = reader.Run("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')");
        bool holdsAny = names.empty();
        for (const CloudTable& table : CloudTables) {
            const auto named = std::ranges::find(names, SqlValue(std::string(table.Name)),
                                                 [](const SqlRow& row) { return row.at(0); });
            if (named == names.end()) continue;
            if (auto refusal = TableRefusalOf(reader, table, named->at(1))) return refusal;
            holdsAny = true;
        }
        if (holdsAny) return std::nullopt;
        return "it is another store's database, which holds none of the local cloud's tables";
    } catch (const DamagedDatabaseError&) {
        return std::string(NoDatabase);
    } catch (const IoError&) {
        // Whatever else keeps the file from being read now, as a lock held too long, is no sign of another store: the
        // cloud meets it as it meets a server that cannot be reached.
        return std::nullopt;
    }
}

std::string LocalCloud::ReasonOf(const IoError& failure) {
    if (dynamic_cast<const LockedDatabaseError*>(&failure)) return "another process keeps it locked";
    if (dynamic_cast<const ReadOnlyDatabaseError*>(&failure)) return "it, its folder or its file system is read-only";
    if (dynamic_cast<const DamagedDatabaseError*>(&failure)) return std::string(NoDatabase);
    return failure.what();
}

}  // namespace qm
