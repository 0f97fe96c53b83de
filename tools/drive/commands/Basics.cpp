// Time, the device, scenes and the log.

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/time/Clock.h"
#include "drive/Script.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "platform/desktop/DesktopDevice.h"

namespace qm {
namespace {

void Run(Driver& driver, const Arguments& arguments) {
    driver.Run(arguments.Number(0));
}
QM_COMMAND("run", "SECONDS: play on", Run);

void Skip(Driver& driver, const Arguments& arguments) {
    driver.Skip(TimeSpan::FromSeconds(arguments.Number(0)));
}
QM_COMMAND("skip", "SECONDS: pause, move every clock, resume", Skip);

/// For a later run to go on at the same instant, as with `--clock`.
void DumpClock(Driver&, const Arguments&) {
    Script::Print(Json::Object({{"clock", Clock::UtcNow().ToRoundTrip()}}));
}
QM_COMMAND("dump clock", "print the device's date to the tenth of a microsecond, as --clock reads it", DumpClock);

void Print(Driver&, const Arguments& arguments) {
    // As a Json value the text is printed quoted and escaped, so quotes inside it cannot break the
    // line for whoever parses the output.
    Script::Print(Json(arguments.Rest(0)));
}
QM_COMMAND("print", "TEXT: print it as a JSON string, to mark what the lines after it print", Print);

void Restart(Driver& driver, const Arguments& arguments) {
    Environment& launch = driver.Options().Launch;
    // The running game's cloud file is carried over, so the next launch meets the same cloud even
    // with another data-dir. The link is cleared, or one given to an earlier restart would be
    // opened again. The data folder and the language keep their last launch values unless named
    // below.
    launch.CloudFile = Environment::Current().CloudFile;
    launch.Link.clear();
    // Words come in pairs of a key and its value: in "language ja link URL" the keys stand at 0
    // and 2, their values at 1 and 3. Pairs may come in any order, and a later one for the same
    // key wins.
    for (size_t i = 0; i < arguments.Count(); i += 2) {
        const std::string& value = arguments.Text(i + 1);
        switch (arguments.Choice(i, {"data-dir", "language", "link"})) {
            // Made absolute now, so the path no longer depends on the working directory at the
            // time of the launch.
            case 0: launch.DataDir = std::filesystem::absolute(value); break;
            case 1: launch.Language = value; break;
            default: launch.Link = value;
        }
    }
    driver.Restart();
}
QM_COMMAND("restart", "[data-dir DIR] [language CODE] [link URL]: quit; the next frame starts the game again", Restart);

void Network(Driver&, const Arguments& arguments) {
    // Choice gives the place of the word in its list, so off is 0 and becomes false, on is 1 and
    // becomes true. Swapping the two words would turn the command round.
    const bool isOn = arguments.Choice(0, {"off", "on"});
    DesktopDevice::Current().SetReachability(isOn ? Reachability::LocalNetwork : Reachability::NotReachable);
}
QM_COMMAND("network", "on|off", Network);

void Resize(Driver& driver, const Arguments& arguments) {
    // The size goes into the driver's options and to the screen in one statement, so the two
    // cannot drift apart.
    Screen::SetSize(driver.Options().ScreenSize = {arguments.Integer(0), arguments.Integer(1)});
}
QM_COMMAND("resize", "WIDTH HEIGHT: change the screen", Resize);

void Screenshot(Driver& driver, const Arguments& arguments) {
    // A game that has not booted yet gets a frame first, before its language is read and its
    // picture taken.
    if (!driver.HasBooted()) driver.Tick();
    const std::string_view language = Localization::CodeOf(Localization::CurrentLanguage());
    // With Japanese shown, menu-{language}.png is saved as menu-ja.png, so one script can serve
    // several languages without overwriting its pictures.
    Display::SaveScreenshot(ReplaceAll(arguments.Text(0), "{language}", std::string(language)));
}
QM_COMMAND("screenshot", "FILE.png: {language} in the name is the code of the language shown, as ja", Screenshot);

void SetPreference(Driver&, const Arguments& arguments) {
    const std::string& key = arguments.Text(0);
    // The first word of the value decides how it is stored: 12 parses and goes in as an integer,
    // while "hello there" does not and goes in as a string with all its words.
    const auto number = ParseInt(arguments.Text(1));
    number ? Preferences::SetInt(key, *number) : Preferences::SetString(key, arguments.Rest(1));
}
QM_COMMAND("set preference", "KEY VALUE", SetPreference);

Finding HoldsPreference(Driver&, const Arguments& arguments) {
    const std::string& key = arguments.Text(0);
    // Asked first, so that a missing key is reported as such and not compared by whatever the
    // store gives in its place.
    if (!Preferences::HasKey(key)) return {false, "no such key"};
    // Has to choose between integer and string just as SetPreference does, or a value written by
    // that command would be looked up as the wrong kind.
    const auto number = ParseInt(arguments.Text(1));
    if (number) {
        const int held = Preferences::GetInt(key);
        return {held == *number, std::to_string(held)};
    }
    std::string held = Preferences::GetString(key);
    return {held == arguments.Rest(1), held};
}
QM_CONDITION("preference", "KEY VALUE: the local store holds that value", HoldsPreference);

void ExpectError(Driver& driver, const Arguments& arguments) {
    driver.ExpectError(arguments.Rest());
}
QM_COMMAND("expect error", "TEXT: such an error is to be logged between here and the script's end", ExpectError);

void AllowError(Driver& driver, const Arguments& arguments) {
    // The flag is the only difference from 'expect error': the error is then permitted but not
    // required by the script's end.
    driver.ExpectError(arguments.Rest(), true);
}
QM_COMMAND("allow error", "TEXT: such an error may be logged between here and the script's end", AllowError);

Finding WasLogged(Driver& driver, const Arguments& arguments) {
    return driver.HasLogged(arguments.Rest());
}
QM_CONDITION("log", "TEXT: a recent line of the log contains it", WasLogged);

Finding IsSceneLoaded(Driver&, const Arguments& arguments) {
    // A scene that cannot be found counts as not loaded, so the condition can be asked before the
    // scene exists.
    const auto scene = Scenes::Find(arguments.Text(0));
    return scene && scene->IsLoaded();
}
QM_CONDITION("scene", "NAME: it is loaded", IsSceneLoaded);

Finding IsObjectActive(Driver&, const Arguments& arguments) {
    // A name that matches nothing is an ordinary false and not an error, so a script can also
    // check that an object is gone.
    const auto object = Scenes::FindObject(arguments.Text(0));
    return object && object->IsActive();
}
QM_CONDITION("object", "NAME or PARENT/NAME: it exists and is active", IsObjectActive);

Finding HasQuit(Driver&, const Arguments&) {
    return Application::IsQuitRequested();
}
QM_CONDITION("quit", "(the game has asked to be closed)", HasQuit);

}  // namespace
}  // namespace qm
