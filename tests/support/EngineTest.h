#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "core/Files.h"
#include "core/Random.h"
#include "core/async/Task.h"
#include "core/time/Clock.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "support/TestSupport.h"

namespace qm {

/// A running engine with an empty data folder, one empty scene, a fixed seed and a virtual clock at 60 frames a second.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameTime = 1.f / 60;

    EngineTest() {
        Clock::UseVirtual(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
        Random::SeedProcess(1);
        StartEngine();
    }
    ~EngineTest() override {
        _engine.reset();
        Clock::UseSystem();
    }

    /// Quits in good order and starts again on the same data folder.
    void RestartEngine() {
        _engine.reset();
        StartEngine();
    }
    Engine& TheEngine() { return *_engine; }

    /// Frames of another length stand for a machine too busy to keep up.
    void Tick(int frames = 1, Seconds frameTime = FrameTime) {
        for (int i = 0; i < frames; ++i) {
            Clock::Advance(TimeSpan::FromSeconds(frameTime));
            _engine->Tick(frameTime);
        }
    }
    void RunFor(Seconds duration) { Tick(CeilToInt(duration / FrameTime - 0.001f)); }
    /// Whether the condition came true within the limit.
    bool RunUntil(const std::function<bool()>& condition, Seconds limit = 60) {
        for (int left = CeilToInt(limit / FrameTime); left > 0 && !condition(); --left) Tick();
        return condition();
    }
    /// Runs frames until the task is done; throws its error, or that it never finished.
    template <class T>
    T Await(const Task<T>& task, Seconds limit = 60) {
        RunUntil([&] { return task.IsDone(); }, limit);
        return task.Result();
    }

    static Handle<SceneObject> Make(std::string_view xml, ObjectRef parent = {}) {
        return Template::Parse(xml)->Instantiate(parent);
    }
    /// The scenes of that name that are loaded now: a window shown beside the town keeps one at most.
    static long LoadedScenes(std::string_view name) {
        return std::ranges::count_if(Scenes::All(), [name](const Handle<Scene>& scene) {
            return scene && scene->Name() == name && scene->IsLoaded();
        });
    }
    /// Adds or replaces a resource until the engine stops: `AddResource("Scenes/Test.xml", "<Scene/>")`.
    static void AddResource(std::string_view file, std::string_view contents) {
        WriteFileAtomically(TestFolder() / "resources" / file, contents);
        Resources::Overlay(TestFolder() / "resources");
    }

private:
    void StartEngine() {
        _engine.emplace(Environment{.DataDir = TestFolder() / "data", .Language = "en"});
        Scenes::CreateEmpty("Test");
    }

    std::optional<Engine> _engine;
};

}  // namespace qm
