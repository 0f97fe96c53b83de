// Places that look ready and take no press, for seeing that the random player's watch notices them.

#include "drive/Script.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

// Takes the window's id from the first argument for both commands below. Asking HasInstance first
// means that a script run before the UI manager exists gets the same "is not open" error as one
// naming a closed window, so callers never see a null handle.
Handle<UIWindow> OpenWindow(const Arguments& arguments) {
    const auto window = UIManager::HasInstance() ? UIManager::Instance()->GetWindowInStack(arguments.Text(0)) : nullptr;
    if (!window) throw ScriptError(arguments.Text(0) + " is not open");
    return window;
}

void Deafen(Driver&, const Arguments& arguments) {
    const Handle<CanvasGroup> group = OpenWindow(arguments)->WindowGroup();
    const std::string& what = arguments.Text(1);
    // Each match returns at once, so the throw below is reached only by a word that is neither of
    // the two, and one call changes one switch: "input" leaves raycasts as they were.
    if (what == "input") return group->SetInteractable(false);
    if (what == "raycasts") return group->SetBlocksRaycasts(false);
    throw ScriptError("deafen takes input or raycasts, not " + what);
}
QM_COMMAND("deafen",
           "WINDOW_ID input|raycasts: the window's group takes no input, or lets every finger through to what is "
           "behind, while the window keeps its look",
           Deafen);

void Veil(Driver& driver, const Arguments& arguments) {
    const auto sheet = SceneObject::Create("Veil", &OpenWindow(arguments)->Object());
    const auto image = sheet->AddComponent<Image>();
    image->SetColor(Colors::Clear);
    image->Rect().Stretch();
    driver.Tick();
}
QM_COMMAND("veil", "WINDOW_ID: lays a sheet drawn clear over the whole window, which catches every finger", Veil);

}  // namespace
}  // namespace qm
