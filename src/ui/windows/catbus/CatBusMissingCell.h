#pragma once

#include <string>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;
class UICatSpine;
struct CatSaveRecord;
struct MissingCatView;

/// A cat that did not come back from the bus, in the bus uniform: in the missing list with its place in the queue, the
/// level at which it is expected home and a way to give it up; elsewhere only its portrait.
class CatBusMissingCell final : public Component {
public:
    static constexpr std::string_view OrdinalToken = "N";
    static constexpr std::string_view MaxToken = "MAX";
    static constexpr std::string_view LevelToken = "LEVEL";

    /// With the cat's instance id.
    Event<const std::string&> OnAbandonClicked;

    /// Its line of the missing list.
    void Bind(const MissingCatView& view, int capacity);
    /// Only the portrait.
    void Bind(const CatSaveRecord* cat, bool isHeadHighlighted);
    void SetAbandonVisible(bool visible);

    const std::string& CatInstanceId() const { return _catInstanceId; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;
    void BindCommon(const CatSaveRecord* cat);

    Handle<UICatSpine> _catGraphicView;
    Handle<Label> _nameText;
    Handle<Label> _ordinalText;
    Handle<Label> _recoveryLevelText;
    Handle<SceneObject> _headHighlightRoot;
    Handle<Button> _abandonButton;

    std::string _catInstanceId;
    bool _isListenerRegistered = false;
};

}  // namespace qm
