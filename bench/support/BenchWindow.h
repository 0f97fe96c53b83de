#pragma once

#include <string_view>

#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"

namespace qm {

/// One window by itself, shown on a long-time player's save.
class BenchWindow : public BenchSave {
public:
    explicit BenchWindow(std::string_view templatePath) {
        GameLogic::Initialize();
        Window = Template::Load(templatePath)->Instantiate(nullptr)->GetComponent<UIWindow>();
        Window->Show(false);
        Tick();
    }
    ~BenchWindow() { GameLogic::Dispose(); }

    /// Hides and shows it again, and runs the frame of the show.
    void Reopen() {
        Window->Hide(false);
        Window->Show(false);
        Tick();
    }

    Handle<UIWindow> Window;
};

}  // namespace qm
