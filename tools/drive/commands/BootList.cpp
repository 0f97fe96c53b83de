// A boot list of the script's own, for trying the runner and the splash apart from the game's start-up.

#include "core/Files.h"
#include "core/text/Strings.h"
#include "drive/Script.h"
#include "engine/Resources.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/boot/Boot.h"
#include "framework/boot/FrameworkTasks.h"

namespace qm {
namespace {

// A boot whose tasks come from its scene file and not from code. Bind fills the steps from the
// scene that SetBootList wrote, and GetSequentialTasks turns them into tasks in the order written;
// none of them are orderless.
class ScriptedBoot final : public Boot {
private:
    void Bind(Fields& fields) override { fields.Value("_steps", _steps); }
    OrderlessTasks GetOrderlessTasks() override { return {}; }

    SequentialTasks GetSequentialTasks() override {
        SequentialTasks tasks;
        for (const std::string& step : _steps) tasks.push_back(MakeTask(step));
        return tasks;
    }

    static std::shared_ptr<ISequentialBootTask> MakeTask(const std::string& step) {
        // The scene is what follows the last colon: load:Blank gives Blank. A step without a colon
        // gives itself, which does no harm, since only the prefixed steps use it.
        const std::string scene = Split(step, ':').back();
        if (step.starts_with("load:")) return std::make_shared<LoadScene>(scene);
        if (step.starts_with("unload:")) return std::make_shared<UnloadScene>(scene);
        if (step.starts_with("splash:")) return std::make_shared<WaitForSplashComplete>(scene);
        if (step == "network") return std::make_shared<ValidateNetworkConnection>();
        // A misspelt step is noticed only here, when the boot asks for its tasks, and not when the
        // script sets the list.
        throw ScriptError("there is no boot step " + step);
    }

    std::vector<std::string> _steps;
};
QM_COMPONENT(ScriptedBoot);

void SetBootList(Driver& driver, const Arguments& arguments) {
    // The list only matters while the game starts, so setting it after the boot is refused instead
    // of being passed over in silence.
    if (driver.HasBooted()) throw ScriptError("the game has booted already");
    const auto folder = Environment::Current().DataDir / "boot-list";
    // The words load:Blank and network become load:Blank|network, one attribute that holds the
    // whole list.
    const std::string steps = Join(arguments.Words(), "|");
    WriteFileAtomically(folder / "Scenes/Boot.xml",
                        fmt::format(R"(<Scene><ScriptedBoot name="Boot" steps="{}"/></Scene>)", steps));
    WriteFileAtomically(folder / "Scenes/Blank.xml", "<Scene/>");
    // Comes after both scenes are written, so the overlaid folder is complete by the time
    // resources are looked up in it.
    Resources::Overlay(folder);
}
QM_COMMAND("set boot",
           "load:SCENE|unload:SCENE|splash:SCENE|network...: boot through these; \"Blank\" is an empty scene",
           SetBootList);

Finding HasAlpha(Driver&, const Arguments& arguments) {
    const auto object = Scenes::FindObject(arguments.Text(0));
    // An inactive object is treated like a missing one, because its opacity says nothing about
    // what is on screen.
    const auto graphic = object && object->IsActive() ? object->GetComponent<Graphic>() : nullptr;
    if (!graphic) return {false, "no such graphic shows"};
    const float alpha = graphic->Alpha();
    // Both ends belong to the range, so the same number given twice asks for exactly that opacity.
    return {alpha >= arguments.Number(1) && alpha <= arguments.Number(2), fmt::format("{}", alpha)};
}
QM_CONDITION("alpha", "NAME MIN MAX: that graphic's own opacity lies between them", HasAlpha);

}  // namespace
}  // namespace qm
