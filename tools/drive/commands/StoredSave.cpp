// The save document as it is stored. A path is keys and list indexes apart by dots, where "#" is a list's length and
// KEY=JSON the first item of a list whose KEY holds that value.

#include <fstream>
#include <iterator>

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "drive/Script.h"
#include "engine/Preferences.h"

namespace qm {
namespace {

constexpr std::string_view SaveKey = "Quiltmoor_SaveData";

Json StoredSave() {
    return Json::Parse(Preferences::GetString(SaveKey, "null"));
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

void DumpSave(Driver&, const Arguments& arguments) {
    Json save = StoredSave();
    Script::Print(arguments.Count() > 0 ? Reach(save, arguments.Text(0)) : save);
}
QM_COMMAND("dump save", "[PATH]: print the save document as stored", DumpSave);

void SetSave(Driver& driver, const Arguments& arguments) {
    if (driver.HasBooted()) throw ScriptError("the save can only be edited before the game boots; restart first");
    Json save = StoredSave();
    Reach(save, arguments.Text(0)) = ValueOf(arguments.Rest(1));
    Preferences::SetString(SaveKey, save.Dump());
}
QM_COMMAND("set save", "PATH JSON: edit the stored save, before the game boots", SetSave);

void LoadSave(Driver& driver, const Arguments& arguments) {
    if (driver.HasBooted()) throw ScriptError("a save can only be put in place before the game boots; restart first");
    std::ifstream file(Script::FromScript(arguments.Text(0)));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const auto save = Json::TryParse(text);
    if (!file || !save || !save->IsObject()) throw ScriptError("cannot read a save from " + arguments.Text(0));
    Preferences::SetString(SaveKey, save->Dump());
}
QM_COMMAND("load save",
           "FILE.json: put a whole save document in place, before the game boots; named from the script's folder",
           LoadSave);

Finding CompareSave(Driver&, const Arguments& arguments) {
    Json save = StoredSave();
    const Json& found = Reach(save, arguments.Text(0));
    const Json wanted = ValueOf(arguments.Rest(2));
    const auto order = found.IsNumber() && wanted.IsNumber() ? found.AsDouble() <=> wanted.AsDouble()
                       : found == wanted                     ? std::partial_ordering::equivalent
                                                             : std::partial_ordering::unordered;
    const bool results[] = {order == 0, order != 0, order < 0, order <= 0, order > 0, order >= 0};
    return {results[arguments.Choice(1, {"==", "!=", "<", "<=", ">", ">="})], found.Dump()};
}
QM_CONDITION("save",
             "PATH ==|!=|<|<=|>|>= JSON: as in _catsData.Cats.# >= 2, a.list.0.key == true or a.list.key=3.b > 0",
             CompareSave);

}  // namespace
}  // namespace qm
