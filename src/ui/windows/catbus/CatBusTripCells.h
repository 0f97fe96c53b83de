#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "town/rules/bus/CatBusTypes.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;
class ScrollView;
class UICatSpine;
struct CatSaveRecord;

/// A seat of the bus: empty, taken by a cat in the bus uniform, or, once the log has told of it, a cat tangled up on
/// the way, struggling while its seat pulses.
class CatBusSeatCell final : public Component {
public:
    static constexpr float TangledPulseHalfCycleSeconds = 1;

    /// With the seated cat's instance id.
    Event<const std::string&> OnUnseatClicked;

    /// A seat being filled, which a tap empties again; none binds an empty seat.
    void Bind(const CatSaveRecord* cat);
    void BindEmpty();
    /// A seat on the way or back home, which nothing can change.
    void BindDisplayOnly(const CatSaveRecord* cat, bool isTangled);
    void SetInteractable(bool interactable);

    const std::string& CatInstanceId() const { return _catInstanceId; }
    bool IsTangled() const;

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;
    void EnsureListener();
    void SetCat(const CatSaveRecord* cat, bool isTangled);
    void SetTangled(bool isTangled);
    void ShowPreferredFlowerIcon(const CatSaveRecord* cat);
    void SetUnseatInteractable(bool interactable);
    void KillTangledPulse();

    Handle<UICatSpine> _catGraphicView;
    Handle<Label> _nameText;
    Handle<Image> _preferredFlowerIcon;
    Handle<SceneObject> _emptyRoot;
    Handle<SceneObject> _tangledRoot;
    Handle<Image> _tangledTintImage;
    Color _normalTintColor = Colors::White;
    Color _tangledTintColor = Colors::White;
    Handle<Button> _unseatButton;

    Tween _tangledPulseTween;
    std::string _catInstanceId;
    bool _isListenerRegistered = false;
};

/// One of the player's cats to seat, in its own costumes; greyed with a mark while it is seated.
class CatBusCandidateCell final : public Component {
public:
    /// With the cat's instance id.
    Event<const std::string&> OnSelected;

    void Bind(const CatSaveRecord* cat, bool isSeated);
    void SetSeated(bool isSeated);

    const std::string& CatInstanceId() const { return _catInstanceId; }
    bool IsSeated() const { return _isSeated; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    Handle<UICatSpine> _catGraphicView;
    Handle<Label> _nameText;
    Handle<Image> _preferredFlowerIcon;
    Handle<SceneObject> _seatedMarkRoot;
    Handle<SceneObject> _favoriteMarkRoot;
    Handle<Button> _selectButton;

    std::string _catInstanceId;
    bool _isSeated = false;
    bool _isListenerRegistered = false;
};

/// A line of the trip's log, coloured by the bus's wording.
class CatBusTripLogCell final : public Component {
public:
    void Bind(std::string phrase);
    const std::string& Phrase() const;

private:
    void Bind(Fields& fields) override;

    Handle<Label> _text;
};

/// What the trip and result windows build alike.
namespace CatBusTripCells {

inline constexpr std::array FlowerColors{FlowerColor::Red, FlowerColor::Yellow, FlowerColor::Blue};

/// Waiting, on the way or back home.
std::string StatusLabel(CatBusSlotState state);

/// A found flower, whose tap previews it.
Handle<GameItemCell> MakeFlowerCell(const Handle<GameItemCell>& prefab, ObjectRef parent, FlowerColor color,
                                    int amount);
/// One line for each entry, in order, then scrolled to the newest, at the bottom.
void FillTripLog(const Handle<CatBusTripLogCell>& prefab, const Handle<SceneObject>& content,
                 const Handle<ScrollView>& scroll, const std::vector<CatBusTripLogEntry>& entries,
                 std::vector<Handle<CatBusTripLogCell>>& cells);

}  // namespace CatBusTripCells
}  // namespace qm
