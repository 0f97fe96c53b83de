#pragma once

#include "data/gamedata/rows/CatCareData.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;

/// The face of a cat's mood, once happiness is unlocked. Its template is "Kit/HappinessIcon".
class HappinessIconView final : public Component {
public:
    void Refresh(int happinessValue);
    void Refresh(HappinessState state);
    /// A small pop, for a cat that comes into focus.
    void PlayEntryEmote();

private:
    void Bind(Fields& fields) override;

    Handle<Image> _iconImage;
};

/// A badge beside an unhappy cat that opens the guide to happiness. Its template is "Kit/HappinessBadge".
class HappinessGuideBadgeView final : public Component {
public:
    void Refresh(int happinessValue);
    void Clear() { SetActive(_badgeRoot, false); }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<SceneObject> _badgeRoot;
    Handle<Button> _badgeButton;
};

}  // namespace qm
