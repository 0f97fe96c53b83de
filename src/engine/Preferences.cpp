#include "engine/Preferences.h"

#include <cerrno>
#include <map>
#include <optional>
#include <set>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "platform/Database.h"
#include "platform/Environment.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class Store {
public:
    /// Holds the settings in memory only.
    struct InMemory {};
    explicit Store(InMemory) {}

    Store() {
        if (Environment::Current().DataDir.empty()) return;
        _file = Environment::Current().DataDir / "preferences.db";
        try {
            Open();
        } catch (const DamagedDatabaseError& error) {
            const auto rows = Salvage();
            Rebuild(rows);
            const fs::path aside = SetAside();
            if (_hasLostSome) {
                Log::Error(
                    "[Preferences] The store is damaged ({}) and was set aside as {}; {} keys could still be read",
                    error.what(), aside.string(), rows.size());
            } else {
                Log::Warning("[Preferences] The store was damaged ({}) and set aside as {}; all its {} keys were read",
                             error.what(), aside.string(), rows.size());
            }
            Open();
        }
    }

    /// Something that the file held could not be read when it was opened.
    bool HasLostSome() const { return _hasLostSome; }

    const SqlValue* Find(std::string_view key) const {
        const auto found = _values.find(key);
        return found == _values.end() ? nullptr : &found->second;
    }

    /// Null deletes.
    void Set(std::string_view key, SqlValue value) {
        const SqlValue* current = Find(key);
        if (current ? *current == value : value == SqlValue()) return;
        const std::string& name = *_changed.emplace(key).first;
        if (value == SqlValue()) {
            _values.erase(name);
        } else {
            _values.insert_or_assign(name, std::move(value));
        }
    }

    /// What the file holds for the key: the value of the last flush, not one that waits in memory.
    std::optional<SqlValue> ReadFlushed(std::string_view key) {
        if (!_database) return std::nullopt;
        auto rows = _database->Run("SELECT value FROM preferences WHERE key = ?", {std::string(key)});
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front().front());
    }

    /// A file found damaged on the way is replaced by one written from memory, which holds the newest of every key.
    void Flush() {
        if (_changed.empty() || !_database) return;
        try {
            Write();
        } catch (const DamagedDatabaseError& error) {
            RebuildFromMemory(error);
        }
        _changed.clear();
    }

private:
    void Write() {
        _database->Transact([this] {
            for (const std::string& key : _changed) {
                if (const SqlValue* value = Find(key)) {
                    _database->Run("REPLACE INTO preferences (key, value) VALUES (?, ?)", {key, *value});
                } else {
                    _database->Run("DELETE FROM preferences WHERE key = ?", {key});
                }
            }
        });
    }

    /// Until the new file is in place, the damaged one stays open for the next flush to try again.
    void RebuildFromMemory(const Error& reason) {
        _database.reset();
        try {
            Rebuild(_values);
            const fs::path aside = SetAside();
            Log::Warning(
                "[Preferences] The store was damaged ({}) when it was written and set aside as {}; its {} keys "
                "were written anew",
                reason.what(), aside.string(), _values.size());
        } catch (...) {
            _database.emplace(_file);
            throw;
        }
        _database.emplace(_file);
    }

    void Open() {
        _database.emplace(_file);
        _database->CheckIntegrity();
        _database->Run(CreateTable);
        CheckShape();
        CheckKeysAreDistinct();
        for (SqlRow& row : _database->Run("SELECT CAST(key AS TEXT), value FROM preferences WHERE key NOT NULL")) {
            _values.emplace(std::get<std::string>(row[0]), std::move(row[1]));
        }
    }

    /// A table that another program made may take writes that it does not read back as they were, or none at all: it
    /// must be a table of a key of text and a value, with one row for each key and nothing else to fill in.
    void CheckShape() {
        constexpr std::string_view IsFit = R"(
            SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences')
                AND (SELECT count(*) FROM pragma_table_info('preferences') WHERE name IN ('key', 'value')) = 2
                AND NOT EXISTS (SELECT 1 FROM pragma_table_info('preferences')
                                WHERE name NOT IN ('key', 'value') AND "notnull" AND dflt_value IS NULL)
                AND NOT EXISTS (SELECT 1 FROM pragma_table_info('preferences')
                                WHERE name = 'key' AND pk AND upper(type) = 'INTEGER')
                AND ((SELECT group_concat(name) FROM pragma_table_info('preferences') WHERE pk) = 'key'
                     OR EXISTS (SELECT 1 FROM pragma_index_list('preferences') AS i
                                WHERE i."unique" AND (SELECT group_concat(name) FROM pragma_index_info(i.name)) = 'key')))";
        if (_database->Run(IsFit).at(0).at(0) != SqlValue(int64_t{1})) {
            throw IoError("its table is not one that this game can keep its settings in");
        }
    }

    /// A damaged key index lets a write add a second row of a key where it should replace the first. The rows are
    /// counted without the index, which may not see them.
    void CheckKeysAreDistinct() {
        constexpr std::string_view AreDistinct =
            "SELECT count(key) = count(DISTINCT CAST(key AS TEXT)) FROM preferences NOT INDEXED";
        if (_database->Run(AreDistinct).at(0).at(0) != SqlValue(int64_t{1})) {
            throw DamagedDatabaseError("two of its rows hold one key");
        }
    }

    /// Every row of a damaged file that still reads. The rows are found without the key index, from both ends, and
    /// then read one by one, so that a bad page loses only the rows on it; a file cut short is read as far as it goes.
    std::map<std::string, SqlValue, std::less<>> Salvage() {
        _database.reset();
        _values.clear();
        std::set<int64_t> found;
        bool hasFoundAll = false;
        try {
            Database damaged = OpenDamaged();
            const auto keep = [&](SqlRow&& row) { found.insert(std::get<int64_t>(row[0])); };
            constexpr std::string_view Scan = "SELECT rowid FROM preferences NOT INDEXED ORDER BY rowid ";
            try {
                damaged.Each(fmt::format("{} ASC", Scan), keep);
                hasFoundAll = true;
            } catch (const IoError&) {
                damaged.Each(fmt::format("{} DESC", Scan), keep);
            }
        } catch (const IoError&) {
            // What was not found by now is lost.
        }

        std::map<std::string, SqlValue, std::less<>> rows;
        size_t unread = found.size();
        try {
            Database damaged = OpenDamaged();
            for (const int64_t id : found) {
                try {
                    auto read = damaged.Run("SELECT CAST(key AS TEXT), value FROM preferences WHERE rowid = ?", {id});
                    if (auto* key = read.empty() ? nullptr : std::get_if<std::string>(&read[0][0])) {
                        // Of two rows of one key, the one written last, which comes later, holds its value.
                        rows.insert_or_assign(std::move(*key), std::move(read[0][1]));
                    }
                    --unread;
                } catch (const IoError&) {
                    // Only this row is lost.
                }
            }
        } catch (const IoError&) {
            rows.clear();
        }
        _hasLostSome = !hasFoundAll || unread > 0;
        return rows;
    }

    /// Reads as far as it can, even a file shorter than its header says.
    Database OpenDamaged() const {
        Database damaged(_file);
        damaged.Run("PRAGMA writable_schema = ON");
        return damaged;
    }

    /// Writes what was salvaged into a new file beside the damaged one. Until that is whole, the damaged file stays
    /// where it is, so that a crash or a full disk on the way loses nothing that the next start cannot salvage again.
    void Rebuild(const std::map<std::string, SqlValue, std::less<>>& rows) const {
        const auto removeRebuilt = [this] {
            std::error_code ignored;
            fs::remove(Rebuilt(), ignored);
            fs::remove(Rebuilt().string() + "-journal", ignored);
        };
        removeRebuilt();
        try {
            Database rebuilt(Rebuilt());
            rebuilt.Transact([&] {
                rebuilt.Run(CreateTable);
                for (const auto& [key, value] : rows) {
                    rebuilt.Run("INSERT INTO preferences (key, value) VALUES (?, ?)", {key, value});
                }
            });
        } catch (const IoError&) {
            removeRebuilt();
            throw;
        }
    }

    /// Keeps the damaged file under another name and puts the rebuilt one in its place, in one step. Gives the name.
    fs::path SetAside() {
        fs::path aside;
        for (int n = 1; aside.empty() || fs::exists(aside); ++n)
            aside = fmt::format("{}.damaged-{}", _file.string(), n);
        std::error_code noLink;
        fs::create_hard_link(_file, aside, noLink);
        if (noLink) fs::copy_file(_file, aside);
        // A journal left beside the damaged file belongs to it, not to the new one.
        const fs::path journal = _file.string() + "-journal";
        const fs::path asideJournal = aside.string() + "-journal";
        try {
            if (fs::exists(journal)) fs::rename(journal, asideJournal);
            fs::rename(Rebuilt(), _file);
        } catch (const fs::filesystem_error&) {
            // The damaged file is still in place, whole, for the next try; its copies go.
            std::error_code ignored;
            if (fs::exists(asideJournal)) fs::rename(asideJournal, journal, ignored);
            fs::remove(aside, ignored);
            fs::remove(Rebuilt(), ignored);
            throw;
        }
        return aside;
    }

    static constexpr std::string_view CreateTable =
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value)";

    fs::path Rebuilt() const { return _file.string() + ".rebuilt"; }

    fs::path _file;
    std::optional<Database> _database;
    std::map<std::string, SqlValue, std::less<>> _values;
    std::set<std::string> _changed;
    bool _hasLostSome = false;
};

ProcessState<std::optional<Store>> store;
/// Why the store in use could not open its file.
ProcessState<std::exception_ptr> openingFailure;
ProcessState<FlushFailure> lastFlushFailure;

FlushFailure FailureOf(const std::exception& error) {
    if (dynamic_cast<const DiskFullError*>(&error)) return FlushFailure::DiskFull;
    if (const auto* files = dynamic_cast<const fs::filesystem_error*>(&error)) {
        const std::error_condition reason = files->code().default_error_condition();
        if (reason == std::errc::no_space_on_device || reason == std::errc::file_too_large ||
            reason == std::error_condition(EDQUOT, std::generic_category())) {
            return FlushFailure::DiskFull;
        }
    }
    return FlushFailure::CannotWrite;
}

FlushFailure FailureOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return FailureOf(error);
    } catch (...) {
        return FlushFailure::CannotWrite;
    }
}

Store& TheStore() {
    if (*store) return **store;
    try {
        return store->emplace();
    } catch (const std::exception&) {
        *openingFailure = std::current_exception();
        return store->emplace(Store::InMemory());
    }
}

template <class T>
const T* Get(std::string_view key) {
    return std::get_if<T>(TheStore().Find(key));
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    return TheStore().Find(key) != nullptr;
}

int Preferences::GetInt(std::string_view key, int fallback) {
    const auto* value = Get<int64_t>(key);
    return value ? static_cast<int>(*value) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    const auto* value = Get<double>(key);
    return value ? static_cast<float>(*value) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    const auto* value = Get<std::string>(key);
    return value ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    TheStore().Set(key, int64_t{value});
}

void Preferences::SetFloat(std::string_view key, float value) {
    TheStore().Set(key, double{value});
}

void Preferences::SetString(std::string_view key, std::string value) {
    TheStore().Set(key, std::move(value));
}

void Preferences::DeleteKey(std::string_view key) {
    TheStore().Set(key, {});
}

std::optional<std::string> Preferences::ReadFlushedString(std::string_view key) {
    std::optional<SqlValue> value = TheStore().ReadFlushed(key);
    std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::optional(std::move(*text)) : std::nullopt;
}

bool Preferences::HasLostSomeOnOpening() {
    return TheStore().HasLostSome();
}

void Preferences::Open() {
    if (*store && !*openingFailure) return;
    store->reset();
    *openingFailure = nullptr;
    TheStore();
    if (!*openingFailure) return;
    try {
        std::rethrow_exception(*openingFailure);
    } catch (const std::exception& error) {
        const fs::path file = Environment::Current().DataDir / "preferences.db";
        throw IoError(fmt::format("the settings in {} cannot be read: {}", file.string(), error.what()));
    }
}

bool Preferences::Flush() {
    // Nothing reaches a file that never opened.
    if (*openingFailure) {
        *lastFlushFailure = FailureOf(*openingFailure);
        return false;
    }
    try {
        if (*store) TheStore().Flush();
        *lastFlushFailure = FlushFailure::None;
        return true;
    } catch (const IoError& error) {
        Log::Error("[Preferences] Nothing was saved: {}", error.what());
        *lastFlushFailure = FailureOf(error);
    } catch (const fs::filesystem_error& error) {
        // Setting a damaged file aside failed.
        Log::Error("[Preferences] Nothing was saved: {}", error.what());
        *lastFlushFailure = FailureOf(error);
    }
    return false;
}

FlushFailure Preferences::LastFlushFailure() {
    return *lastFlushFailure;
}

}  // namespace qm
