#include "drive/Script.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {
namespace {

/// Lets a script play a feature that the tables still keep closed; the tables are not touched.
void Unlock(Driver& driver, const Arguments& arguments) {
    const auto feature = ParseEnum<FeatureType>(arguments.Text(0));
    if (!feature) throw ScriptError("there is no feature " + arguments.Text(0));
    driver.AtEveryBoot([feature = *feature] { FeatureUnlockLogic::OpenForRun(feature); });
}
QM_COMMAND("unlock", "FEATURE: open it for the rest of the script, restarts included, whatever the tables say", Unlock);

}  // namespace
}  // namespace qm
