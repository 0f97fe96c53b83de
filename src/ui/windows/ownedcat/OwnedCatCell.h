#pragma once

#include <span>
#include <string>

#include "core/Event.h"
#include "data/types/CatTypes.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class HappinessIconView;
class Label;
class Random;
class UICatSpine;

/// One row of the owned-cat list: the cat in its costumes, idling, with its name, mood, favourite heart, the
/// highlight of the selected row and the mark of a cat that the player has not looked at yet.
class OwnedCatCell final : public Component {
public:
    static constexpr int BehaviorTrack = 0;
    static constexpr int FaceTrack = 1;
    static constexpr int TailTrack = 2;
    static constexpr const char* BehaviorLoops[] = {"behavior@stand_loop", "behavior@sit_loop", "behavior@knead_loop",
                                                    "behavior@loaf_loop", "behavior@groom_paw_loop"};
    static constexpr const char* TailLoops[] = {"tail@up_front_loop", "tail@wag_front_loop", "tail@down_front_loop"};
    static constexpr const char* BlinkLoop = "face@blink_loop";
    static constexpr const char* EyesClosedLoop = "face@eyes_closed_loop";
    static constexpr double EyesClosedChance = 0.5;

    /// With the cat's instance id.
    Event<const std::string&> OnClicked;

    void Setup(std::string catInstanceId, int catId, std::span<const int> equippedSkinIds, std::string catName,
               bool isNew, bool isFavorite, CatBodyShape bodyShape, CatTailLength tailLength);
    const std::string& CatInstanceId() const { return _catInstanceId; }

    void SetCatName(std::string catName);
    void SetIsNew(bool isNew);
    void SetFavorite(bool isFavorite);
    void SetSelected(bool selected);
    void SetHappiness(int happinessValue);
    /// Off screen the cat stands still and is not drawn.
    void SetOnScreen(bool onScreen);
    /// Dresses the same cat again, with fresh idle loops.
    void RefreshEquippedSkins(std::span<const int> equippedSkinIds);

    /// The idle loops of one drawing; the face is drawn only for the poses that allow closed eyes.
    struct IdleLoops {
        const char* Behavior;
        const char* Face;
        const char* Tail;
    };
    static IdleLoops DrawIdleLoops(Random& random);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void Draw(std::span<const int> equippedSkinIds);

    Handle<SceneObject> _newRedDotObject;
    Handle<SceneObject> _selectedObject;
    Handle<UICatSpine> _catGraphicView;
    Handle<Label> _catNameText;
    Handle<HappinessIconView> _happinessIcon;
    Handle<SceneObject> _favoriteObject;
    Handle<Button> _button;

    std::string _catInstanceId;
    int _catId = 0;
    CatBodyShape _bodyShape = CatBodyShape::Normal;
    CatTailLength _tailLength = CatTailLength::Normal;
};

}  // namespace qm
