#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"

namespace qm {

class Image;

/// Fades a logo in, holds it and fades it out. The fades take real time and the hold takes game time.
class Splash : public Component {
public:
    /// Raised just before `IsCompleted` turns true.
    Event<> OnComplete;

    bool IsCompleted() const { return _isCompleted; }

protected:
    void Bind(Fields& fields) override;

    /// Work before and after the logo; a frame's wait unless overridden.
    virtual Routine PreProcessCoroutine();
    virtual Routine PostProcessCoroutine();

    Routine DisplayCoroutine(Handle<Image> image, float fadeInSec, float displaySec, float fadeOutSec);
    Routine TweenAlphaCoroutine(Handle<Image> image, float startAlpha, float endAlpha, float durationSec);

private:
    void Start() override { Run(); }
    void OnDestroy() override;
    Routine Run();

    Handle<Image> _logoImg;
    float _fadeInDurationSec = 0.4f;
    float _displayDurationSec = 1.25f;
    float _fadeOutDurationSec = 0.4f;
    bool _isCompleted = false;
};

}  // namespace qm
