#pragma once

#include "core/Color.h"
#include "engine/scene/Component.h"

namespace qm {

class ICatPoopQuery;
struct CatPoopRemovedInfo;

/// Speaks up when the player cleans poop in the town: the poop guide on the first cleaning, and "all clear" whenever
/// the last poop goes and the guide did not just open. It listens from the first frame in which the poop is there.
class CatPoopGuidePresenter final : public Component {
public:
    static constexpr const char* GuideTemplate = "CatPoopGuideWindow";
    static constexpr const char* GuideShownKey = "HasShownCatPoopGuide";
    static constexpr Color AllClearMessageColor = Color::FromBytes({17, 19, 26, 255});
    static constexpr Seconds AllClearMessageDurationSeconds = 2;

    bool IsSubscribed() const { return static_cast<bool>(_subscribedPoopQuery); }

private:
    void Start() override { EnsureSubscription(); }
    void Update() override { EnsureSubscription(); }
    void OnDisable() override { Unsubscribe(); }

    void EnsureSubscription();
    void Unsubscribe();
    void HandlePoopRemoved(const CatPoopRemovedInfo& info);
    /// The tutorial's cleanings leave the guide for later.
    static bool TryPushFirstCleanupGuide();
    static void ShowAllClearMessage();

    Handle<ICatPoopQuery> _subscribedPoopQuery;
};

}  // namespace qm
