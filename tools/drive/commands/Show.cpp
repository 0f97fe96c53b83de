// Looking at a template on its own, while drawing it.

#include "drive/Driver.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

namespace qm {
namespace {

void Show(Driver& driver, const Arguments& arguments) {
    driver.Tick();
    const TemplateRef shown = Template::Load(arguments.Text(0));
    // Checked before the old showcase is destroyed, so a mistyped name leaves the last template in
    // place.
    if (!shown) throw ScriptError("there is no template " + arguments.Text(0));
    // The last showcase is found by name alone, so this has to stay the same as the name given to
    // Parse below.
    if (const auto previous = Scenes::FindObject("Showcase")) previous->Destroy();
    const auto showcase = Template::Parse(R"(<Object><Canvas order="30000"/></Object>)", "Showcase")->Instantiate({});
    shown->Instantiate(showcase);
    driver.Tick();
}
QM_COMMAND("show", "TEMPLATE: lay a canvas template over the game, in place of the last one shown", Show);

}  // namespace
}  // namespace qm
