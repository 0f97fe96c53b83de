#include "engine/Preferences.h"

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
            auto rows = Salvage();
            SetAside(error, rows.size());
            Open();
            CarryOver(std::move(rows));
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

    void Clear() {
        for (const auto& entry : std::exchange(_values, {})) _changed.insert(entry.first);
    }

    void Flush() {
        if (_changed.empty() || !_database) return;
        _database->Transact([this] {
            for (const std::string& key : _changed) {
                if (const SqlValue* value = Find(key)) {
                    _database->Run("REPLACE INTO preferences VALUES (?, ?)", {key, *value});
                } else {
                    _database->Run("DELETE FROM preferences WHERE key = ?", {key});
                }
            }
        });
        _changed.clear();
    }

private:
    void Open() {
        _database.emplace(_file);
        _database->CheckIntegrity();
        _database->Run("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value)");
        for (SqlRow& row : _database->Run("SELECT CAST(key AS TEXT), value FROM preferences WHERE key NOT NULL")) {
            _values.emplace(std::get<std::string>(row[0]), std::move(row[1]));
        }
    }

    /// Every row of a damaged file that still reads. The table is read without its index, from both ends, so that one
    /// bad page loses only the rows on it.
    std::map<std::string, SqlValue, std::less<>> Salvage() {
        _database.reset();
        _values.clear();
        std::map<std::string, SqlValue, std::less<>> rows;
        const auto keep = [&](SqlRow&& row) {
            if (auto* key = std::get_if<std::string>(&row[0])) rows.emplace(std::move(*key), std::move(row[1]));
        };
        constexpr std::string_view Scan =
            "SELECT CAST(key AS TEXT), value FROM preferences NOT INDEXED WHERE key NOT NULL ORDER BY rowid ";
        _hasLostSome = true;
        try {
            Database damaged(_file);
            try {
                damaged.Each(fmt::format("{} ASC", Scan), keep);
                _hasLostSome = false;
            } catch (const IoError&) {
                damaged.Each(fmt::format("{} DESC", Scan), keep);
            }
        } catch (const IoError&) {
            // What was not read by now is lost.
        }
        return rows;
    }

    /// Writes what was salvaged into the new file at once.
    void CarryOver(std::map<std::string, SqlValue, std::less<>> rows) {
        for (auto& [key, value] : rows) Set(key, std::move(value));
        try {
            Flush();
        } catch (const IoError& error) {
            Log::Error("[Preferences] Nothing was saved: {}", error.what());
        }
    }

    void SetAside(const Error& reason, size_t carried) {
        _database.reset();
        fs::path aside;
        for (int n = 1; aside.empty() || fs::exists(aside); ++n)
            aside = fmt::format("{}.damaged-{}", _file.string(), n);
        fs::rename(_file, aside);
        if (_hasLostSome) {
            Log::Error("[Preferences] The store is damaged ({}) and was set aside as {}; {} keys could still be read",
                       reason.what(), aside.string(), carried);
        } else {
            Log::Warning("[Preferences] The store was damaged ({}) and set aside as {}; all its {} keys were read",
                         reason.what(), aside.string(), carried);
        }
    }

    fs::path _file;
    std::optional<Database> _database;
    std::map<std::string, SqlValue, std::less<>> _values;
    std::set<std::string> _changed;
    bool _hasLostSome = false;
};

ProcessState<std::optional<Store>> store;
/// Why the store in use could not open its file.
ProcessState<std::exception_ptr> openingFailure;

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

void Preferences::DeleteAll() {
    TheStore().Clear();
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
    if (*openingFailure) return false;
    try {
        if (*store) TheStore().Flush();
        return true;
    } catch (const IoError& error) {
        Log::Error("[Preferences] Nothing was saved: {}", error.what());
        return false;
    }
}

}  // namespace qm
