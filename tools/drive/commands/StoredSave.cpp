// The save document as it is stored. A path is keys and list indexes apart by dots, where "#" is a list's length and
// KEY=JSON the first item of a list whose KEY holds that value.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "data/savedata/SaveDataController.h"
#include "drive/Script.h"
#include "engine/Preferences.h"

namespace qm {
namespace {

constexpr std::string_view SaveKey = SaveDataController::SaveKey;

Json StoredSave() {
    return Json::Parse(Preferences::GetString(SaveKey, "null"));
}

/// What `set save` edits where nothing is stored yet: a new game's save, whole, as the game reads one that lacks a
/// domain that every save holds as damaged.
Json StoredOrNewSave() {
    if (Preferences::HasKey(SaveKey)) return StoredSave();
    PlayerSaveData save;
    save.Meta().SetSchemaVersion(PlayerSaveData::SaveSchemaVersion);
    return Json::Parse(save.Serialize());
}

/// JSON where it is that, and otherwise plain text.
Json ValueOf(const std::string& text) {
    return Json::TryParse(text).value_or(Json(text));
}

/// The first item of a list whose field holds the value, as EventIndex=3; one is appended with only that field where
/// none does.
Json& Select(Json& list, const std::string& key, const Json& value) {
    for (Json& item : list.AsArray()) {
        const Json* field = item.IsObject() ? item.Find(key) : nullptr;
        if (field && *field == value) return item;
    }
    Json& added = list.Add(nullptr);
    added.Set(key, value);
    return added;
}

/// Makes what is missing along the way; the index just past a list's end appends to it.
Json& Reach(Json& root, std::string_view path) {
    Json* node = &root;
    for (const std::string& step : Split(path, '.')) {
        const auto index = ParseInt(step);
        if (step == "#") return *node = Json(node->Items().size());
        if (const size_t equals = step.find('='); equals != std::string::npos && node->IsArray()) {
            node = &Select(*node, step.substr(0, equals), ValueOf(step.substr(equals + 1)));
            continue;
        }
        if (index && !node->IsObject()) {
            const bool isNext = *index == std::ssize(node->Items());
            node = isNext ? &node->Add(nullptr) : &node->AsArray().at(*index);
        } else {
            node = node->Contains(step) ? node->Find(step) : &node->Set(step, nullptr);
        }
    }
    return *node;
}

/// The value at a path, or none; unlike `Reach` it makes nothing.
const Json* Look(const Json& root, std::string_view path) {
    const Json* node = &root;
    for (const std::string& step : Split(path, '.')) {
        if (step == "#") return nullptr;
        if (const size_t equals = step.find('='); equals != std::string::npos && node->IsArray()) {
            const std::string key = step.substr(0, equals);
            const Json value = ValueOf(step.substr(equals + 1));
            const auto& items = node->Items();
            const auto found = std::ranges::find_if(items, [&](const Json& item) {
                const Json* field = item.IsObject() ? item.Find(key) : nullptr;
                return field && *field == value;
            });
            if (found == items.end()) return nullptr;
            node = &*found;
        } else if (const auto index = ParseInt(step); index && node->IsArray()) {
            if (*index < 0 || *index >= std::ssize(node->Items())) return nullptr;
            node = &node->Items()[*index];
        } else {
            node = node->Find(step);
        }
        if (!node) return nullptr;
    }
    return node;
}

struct Difference {
    std::string Path;
    std::string Text;
};

/// Where the game holds other than the script wrote. A field that the game adds is no difference; one that it drops or
/// changes, and a list that it lengthens or shortens, is.
void Compare(const Json& written, const Json* loaded, const std::string& path, std::vector<Difference>& differences) {
    const auto differ = [&] {
        differences.push_back(
            {path, fmt::format("{}: wrote {}, loaded {}", path, written.Dump(), loaded ? loaded->Dump() : "nothing")});
    };
    if (!loaded || loaded->IsNull()) {
        if (!written.IsNull()) differ();
    } else if (written.IsObject() && loaded->IsObject()) {
        for (const auto& [key, value] : written.Members())
            Compare(value, loaded->Find(key), path + "." + key, differences);
    } else if (written.IsArray() && loaded->IsArray() && written.Items().size() == loaded->Items().size()) {
        for (size_t i = 0; i < written.Items().size(); ++i)
            Compare(written.Items()[i], &loaded->Items()[i], fmt::format("{}.{}", path, i), differences);
    } else if (written.IsNumber() && loaded->IsNumber() ? written.AsDouble() != loaded->AsDouble()
                                                        : written != *loaded) {
        differ();
    }
}

/// What the script wrote into the stored save before the next boot, to be found again in the save that the game loads.
struct SaveEdits {
    std::vector<std::string> Paths;
    /// Where the game is to change what was written, as its repair of a stored save does.
    std::vector<std::string> Repaired;
    Json Written;
};

SaveEdits& PendingEdits() {
    static SaveEdits edits;
    return edits;
}

void CheckEdits() {
    const SaveEdits edits = std::exchange(PendingEdits(), {});
    const Json loaded = Json::Parse(SaveDataController::Find()->PlayerData().Serialize());
    std::vector<Difference> differences;
    for (const std::string& path : edits.Paths) {
        if (const Json* written = Look(edits.Written, path)) Compare(*written, Look(loaded, path), path, differences);
    }
    const auto isUnder = [](const std::string& root) {
        return [&root](const Difference& difference) {
            const std::string_view path = difference.Path;
            return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '.');
        };
    };
    std::vector<std::string> unexpected;
    for (const Difference& difference : differences) {
        const bool isRepair =
            std::ranges::any_of(edits.Repaired, [&](const std::string& root) { return isUnder(root)(difference); });
        // A path written twice is compared twice.
        if (!isRepair && std::ranges::find(unexpected, difference.Text) == unexpected.end())
            unexpected.push_back(difference.Text);
    }
    if (!unexpected.empty()) {
        throw ScriptError(
            "the game did not load what `set save` wrote (if it is to repair it, say `expect repaired PATH` before the "
            "boot): " +
            Join(unexpected, "; "));
    }
    for (const std::string& root : edits.Repaired) {
        if (!Look(edits.Written, root))
            throw ScriptError("`expect repaired " + root + "`, where the script wrote nothing");
        if (std::ranges::none_of(differences, isUnder(root)))
            throw ScriptError("the game loaded " + root + " as written, where the script expected a repair");
    }
}

/// Has the next boot compare what the script wrote with what the game loaded.
SaveEdits& EditsForNextBoot(Driver& driver) {
    if (driver.HasBooted()) throw ScriptError("the save can only be edited before the game boots; restart first");
    SaveEdits& edits = PendingEdits();
    if (edits.Paths.empty() && edits.Repaired.empty()) driver.WhenSaveLoaded(CheckEdits);
    return edits;
}

void DumpSave(Driver&, const Arguments& arguments) {
    Json save = StoredSave();
    Script::Print(arguments.Count() > 0 ? Reach(save, arguments.Text(0)) : save);
}
QM_COMMAND("dump save", "[PATH]: print the save document as stored", DumpSave);

void SetSave(Driver& driver, const Arguments& arguments) {
    SaveEdits& edits = EditsForNextBoot(driver);
    Json save = StoredOrNewSave();
    Reach(save, arguments.Text(0)) = ValueOf(arguments.Rest(1));
    Preferences::SetString(SaveKey, save.Dump());
    edits.Paths.push_back(arguments.Text(0));
    edits.Written = std::move(save);
}
QM_COMMAND("set save",
           "PATH JSON: edit the stored save, before the game boots; the boot fails unless the game loads it as written",
           SetSave);

void RemoveFromSave(Driver& driver, const Arguments& arguments) {
    SaveEdits& edits = EditsForNextBoot(driver);
    Json save = StoredOrNewSave();
    const std::string path = arguments.Text(0);
    const size_t dot = path.rfind('.');
    Json& parent = dot == std::string::npos ? save : Reach(save, std::string_view(path).substr(0, dot));
    const std::string key = dot == std::string::npos ? path : path.substr(dot + 1);
    if (!parent.IsObject() || !parent.Remove(key)) throw ScriptError("remove save: the save holds no " + path);
    Preferences::SetString(SaveKey, save.Dump());
    edits.Written = std::move(save);
}
QM_COMMAND("remove save", "PATH: take a field out of the stored save, before the game boots", RemoveFromSave);

void ExpectRepaired(Driver& driver, const Arguments& arguments) {
    EditsForNextBoot(driver).Repaired.push_back(arguments.Text(0));
}
QM_COMMAND("expect repaired",
           "PATH: the game is to load what `set save` wrote at or beneath PATH otherwise, as its repair of a stored "
           "save does",
           ExpectRepaired);

void LoadSave(Driver& driver, const Arguments& arguments) {
    if (driver.HasBooted()) throw ScriptError("a save can only be put in place before the game boots; restart first");
    std::ifstream file(Script::FromScript(arguments.Text(0)));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const auto save = Json::TryParse(text);
    if (!file || !save || !save->IsObject()) throw ScriptError("cannot read a save from " + arguments.Text(0));
    Preferences::SetString(SaveKey, save->Dump());
    if (!PendingEdits().Paths.empty()) PendingEdits().Written = *save;
}
QM_COMMAND("load save",
           "FILE.json: put a whole save document in place, before the game boots; named from the script's folder",
           LoadSave);

Finding Compare(Json save, const Arguments& arguments) {
    const Json& found = Reach(save, arguments.Text(0));
    const Json wanted = ValueOf(arguments.Rest(2));
    const auto order = found.IsNumber() && wanted.IsNumber() ? found.AsDouble() <=> wanted.AsDouble()
                       : found == wanted                     ? std::partial_ordering::equivalent
                                                             : std::partial_ordering::unordered;
    const bool results[] = {order == 0, order != 0, order < 0, order <= 0, order > 0, order >= 0};
    return {results[arguments.Choice(1, {"==", "!=", "<", "<=", ">", ">="})], found.Dump()};
}
Finding CompareSave(Driver&, const Arguments& arguments) {
    return Compare(StoredSave(), arguments);
}

/// Values of the save noted by the script, kept across restarts, for those that the second of a tap decides.
std::map<std::string, Json>& NotedValues() {
    static std::map<std::string, Json> values;
    return values;
}

void NoteSave(Driver&, const Arguments& arguments) {
    Json save = StoredSave();
    const Json& value = Reach(save, arguments.Text(0));
    NotedValues()[arguments.Text(0)] = value;
    Script::Print(Json::Object({{arguments.Text(0), value}}));
}
QM_COMMAND("note-save", "PATH: remember what the stored save holds there, for 'noted-save'", NoteSave);

Finding HoldsNotedValue(Driver&, const Arguments& arguments) {
    const auto noted = NotedValues().find(arguments.Text(0));
    if (noted == NotedValues().end()) throw ScriptError("no 'note-save' of that path came before");
    Json save = StoredSave();
    const Json& found = Reach(save, arguments.Text(0));
    return {found == noted->second, fmt::format("{}, noted as {}", found.Dump(), noted->second.Dump())};
}
QM_CONDITION("noted-save", "PATH: the stored save holds there what 'note-save' remembered", HoldsNotedValue);
QM_CONDITION("save",
             "PATH ==|!=|<|<=|>|>= JSON: as in _catsData.Cats.# >= 2, a.list.0.key == true or a.list.key=3.b > 0",
             CompareSave);

Finding CompareOnDisk(Driver&, const Arguments& arguments) {
    return Compare(SaveDataController::ReadFlushedSave(), arguments);
}
QM_CONDITION("disk",
             "PATH ==|!=|<|<=|>|>= JSON: as save, in what the disk holds, which a kill now would leave to the next "
             "start",
             CompareOnDisk);

Finding CompareLoaded(Driver&, const Arguments& arguments) {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) throw ScriptError("no save is loaded yet");
    return Compare(Json::Parse(save->Serialize()), arguments);
}
QM_CONDITION("loaded",
             "PATH ==|!=|<|<=|>|>= JSON: as save, in the save that the game holds, which it has not yet written where "
             "nothing changed since a damaged one was read",
             CompareLoaded);

}  // namespace
}  // namespace qm
