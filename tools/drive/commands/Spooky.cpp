// Spooky Cat Town's street: which step of the walk it shows, so that a script waits for the road rather than counting
// on the chance of a seed.

#include "core/Enum.h"
#include "core/text/Strings.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "events/spooky/windows/SpookyCatTownGameTab.h"

namespace qm {
namespace {

Finding IsOnStreetStep(Driver&, const Arguments& arguments) {
    const auto tab = Scenes::FindComponent<SpookyCatTownGameTab>();
    if (!tab || !tab->GameView().IsActive()) return {false, "no street on screen"};
    const std::string phase = EnumName(tab->GameView().Phase());
    for (const std::string& wanted : Split(arguments.Text(0), '|')) {
        if (wanted == phase) return {true, phase};
    }
    return {false, phase};
}
QM_CONDITION("spooky-phase",
             "STEP[|STEP...]: Spooky Cat Town's street shows one of them, as AwaitingChoice|SurpriseExchange",
             IsOnStreetStep);

}  // namespace
}  // namespace qm
