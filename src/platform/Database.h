#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Error.h"

struct sqlite3;

namespace qm {

/// Null, an integer, a real number or text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

QM_ERROR(DamagedDatabaseError, IoError);
/// The disk, or this app's share of it, has no room for what was written.
QM_ERROR(DiskFullError, IoError);
/// Another connection, most likely another process's, held the file for longer than a statement waits for it.
QM_ERROR(LockedDatabaseError, IoError);
/// The file, its folder or their file system is read-only, so what a statement would write cannot be.
QM_ERROR(ReadOnlyDatabaseError, IoError);

/// A connection to an SQLite file that only its owner can read. Failures are `IoError`s: `DamagedDatabaseError` for a
/// damaged file, `DiskFullError` where there is no room, `LockedDatabaseError` and `ReadOnlyDatabaseError` where
/// another process or the file system keeps it from being written. One thread uses it at a time.
class Database {
public:
    /// Makes the file, and its folder, when there is none.
    explicit Database(const std::filesystem::path& file);
    /// A connection that only reads: it makes no file, and a statement that would write fails.
    static Database ToRead(const std::filesystem::path& file);

    /// Runs one statement, with a parameter for each "?", and gives its rows.
    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters = {});
    /// Runs a query and hands over each row as it comes, so that a failure part of the way keeps those before it.
    void Each(std::string_view sql, const std::function<void(SqlRow&&)>& onRow);
    /// Commits what `work` ran, or nothing of it if that or the commit throws. Other writers wait meanwhile.
    void Transact(const std::function<void()>& work);
    /// Throws `DamagedDatabaseError` unless every page is sound and every index holds what its table does.
    void CheckIntegrity();

private:
    Database();
    /// `name` is a path, or a URI where the flags say so.
    void Open(const std::string& name, int flags);
    void Step(std::string_view sql, const std::vector<SqlValue>& parameters,
              const std::function<void(SqlRow&&)>& onRow);
    void Check(int status) const;
    static bool IsOutOfRoom(int status, int systemReason);
    bool IsReadOnly(int status) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
};

}  // namespace qm
