#pragma once

#include "core/Enum.h"
#include "engine/templates/Template.h"

namespace qm {

QM_ENUM(SceneLoaderLogLevel, None, Error, Warning, Info, Debug);

/// The resource "SceneLoaderSettings".
struct SceneLoaderSettings {
    /// The empty scene that holds the decorators while requests run.
    static constexpr const char* LoaderSceneName = "__SceneLoader__";

    static const SceneLoaderSettings& Instance();
    /// The next `Instance` looks for the resource again.
    static void Reset();

    void Bind(Fields& fields);

    /// For one busy period of the whole loader, in scaled time.
    float TimeoutSeconds = 60;
    TemplateRef DecoratorLoaderTemplate;
    bool AbortOnDecoratorFailure = true;
    /// For decorators that log. The loader itself follows `LogPolicy`.
    SceneLoaderLogLevel LogLevel = SceneLoaderLogLevel::Warning;
};

}  // namespace qm
