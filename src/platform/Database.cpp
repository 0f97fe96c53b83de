#include "platform/Database.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace qm {
namespace {

constexpr int BusyTimeoutMilliseconds = 5000;

int BindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return sqlite3_bind_null(statement, index);
}

SqlValue ReadColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text ? text : "", sqlite3_column_bytes(statement, column));
        }
    }
}

/// SQLite reads a URI's parameters, and takes "%", "?" and "#" in its path as escapes and their start.
std::string UriOf(const std::filesystem::path& file) {
    std::string uri = "file://";
    for (const char c : std::filesystem::absolute(file).string()) {
        uri += c == '%' || c == '?' || c == '#' ? fmt::format("%{:02X}", c) : std::string(1, c);
    }
    return uri;
}

}  // namespace

Database::Database() : _connection(nullptr, sqlite3_close) {}

Database::Database(const std::filesystem::path& file) : Database() {
    std::error_code reportedOnOpening;
    std::filesystem::create_directories(file.parent_path(), reportedOnOpening);
    if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); created >= 0) {
        close(created);
    } else if (const int refusal = errno; (refusal == EROFS || refusal == EACCES || refusal == EPERM) &&
                                          !std::filesystem::exists(file, reportedOnOpening)) {
        // SQLite would fail to make it too, but tell only that it cannot open it.
        throw ReadOnlyDatabaseError(
            fmt::format("{} cannot be made: {}", file.filename().string(), std::strerror(refusal)));
    }
    Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database Database::ToRead(const std::filesystem::path& file) {
    // Even to read, SQLite would make a log and its index beside a file left in write-ahead mode, unless told that
    // the file cannot change. While another connection has it open in that mode the log is there, and holds what has
    // been written lately.
    std::error_code error;
    const bool isLogged = std::filesystem::exists(file.string() + "-wal", error);
    Database reader;
    reader.Open(UriOf(file) + (isLogged ? "" : "?immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return reader;
}

void Database::Open(const std::string& name, int flags) {
    sqlite3* connection = nullptr;
    errno = 0;
    const int status = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    _connection.reset(connection);
    Check(status);
    sqlite3_busy_timeout(connection, BusyTimeoutMilliseconds);
}

std::vector<SqlRow> Database::Run(std::string_view sql, const std::vector<SqlValue>& parameters) {
    std::vector<SqlRow> rows;
    Step(sql, parameters, [&](SqlRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

void Database::Each(std::string_view sql, const std::function<void(SqlRow&&)>& onRow) {
    Step(sql, {}, onRow);
}

void Database::Step(std::string_view sql, const std::vector<SqlValue>& parameters,
                    const std::function<void(SqlRow&&)>& onRow) {
    sqlite3_stmt* statement = nullptr;
    // What the system last refused within this statement tells why it failed; see IsOutOfRoom.
    errno = 0;
    Check(sqlite3_prepare_v2(_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    for (size_t i = 0; i < parameters.size(); ++i) Check(BindValue(statement, static_cast<int>(i) + 1, parameters[i]));

    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        SqlRow row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) row.push_back(ReadColumn(statement, i));
        onRow(std::move(row));
    }
    Check(status);
}

void Database::Transact(const std::function<void()>& work) {
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // Some failures have rolled back already, and then this one does not matter.
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::CheckIntegrity() {
    if (Run("PRAGMA integrity_check(1)").at(0).at(0) != SqlValue("ok"))
        throw DamagedDatabaseError("it fails its check");
}

void Database::Check(int status) const {
    const int systemReason = errno;
    if (status == SQLITE_OK || status == SQLITE_DONE) return;
    const std::string message = sqlite3_errmsg(_connection.get());
    if (status == SQLITE_CORRUPT || status == SQLITE_NOTADB) throw DamagedDatabaseError(message);
    if (IsOutOfRoom(status, systemReason)) throw DiskFullError(message);
    const int primary = status & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw LockedDatabaseError(message);
    if (IsReadOnly(status)) throw ReadOnlyDatabaseError(message);
    throw IoError(message);
}

/// SQLite says so itself only where a write fell short. A write, a sync or a new file that the system refused for
/// want of room, for a quota or a file size limit comes as an I/O error like any other, and SQLite keeps the system's
/// reason for few of them: the reason that the system gave last within the statement tells them apart.
bool Database::IsOutOfRoom(int status, int systemReason) {
    const int primary = status & 0xff;
    if (primary == SQLITE_FULL) return true;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN) return false;
    return systemReason == ENOSPC || systemReason == EDQUOT || systemReason == EFBIG;
}

/// SQLite opens a file that it cannot write for reading alone and refuses each write; where it cannot even make the log
/// beside a file in write-ahead mode, it says only that it cannot open the file, and the system's last word is that
/// there is no log.
bool Database::IsReadOnly(int status) const {
    const int primary = status & 0xff;
    if (primary == SQLITE_READONLY) return true;
    const char* name = _connection ? sqlite3_db_filename(_connection.get(), "main") : nullptr;
    if (primary != SQLITE_CANTOPEN || !name || !*name) return false;
    const auto isShut = [](const std::filesystem::path& path) {
        return access(path.c_str(), W_OK) != 0 && errno != ENOENT;
    };
    const std::filesystem::path file(name);
    return isShut(file) || isShut(file.parent_path());
}

}  // namespace qm
