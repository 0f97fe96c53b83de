#pragma once

#include <filesystem>
#include <optional>

#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"

namespace qm {

/// A running engine with one empty scene, on a data folder that goes with it.
class BenchEngine {
public:
    BenchEngine() {
        std::filesystem::create_directories(_folder);
        _engine.emplace(Environment{.DataDir = _folder, .Language = "en"});
        Scenes::CreateEmpty("Bench");
    }
    ~BenchEngine() {
        _engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    void Tick(float seconds = 1.f / 60) { _engine->Tick(seconds); }

private:
    std::filesystem::path _folder = std::filesystem::temp_directory_path() / ("quiltmoor-bench-" + NewId());
    std::optional<Engine> _engine;
};

}  // namespace qm
