/*
 * Loads the settings on first use and shares one object until Reset drops it.
 */
#include "framework/scenes/SceneLoaderSettings.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

ProcessState<std::shared_ptr<const SceneLoaderSettings>> instance;

}  // namespace

const SceneLoaderSettings& SceneLoaderSettings::Instance() {
    if (!*instance) *instance = LoadSettings<SceneLoaderSettings>("SceneLoaderSettings");
    if (!*instance) {
        // The defaults are stored like a loaded resource, so the warning is not repeated until a
        // Reset.
        Log::Warning("[SceneLoaderSettings] Using code-based defaults (no Resources asset found)");
        *instance = std::make_shared<SceneLoaderSettings>();
    }
    return **instance;
}

void SceneLoaderSettings::Reset() {
    // A reference taken from Instance must not be kept across this call, as the object may go with
    // it.
    instance.Reset();
}

void SceneLoaderSettings::Bind(Fields& fields) {
    fields.Value("_timeoutSeconds", TimeoutSeconds);
    fields.Value("_decoratorLoaderTemplate", DecoratorLoaderTemplate);
    fields.Value("_abortOnDecoratorFailure", AbortOnDecoratorFailure);
    fields.Value("_logLevel", LogLevel);
}

}  // namespace qm
