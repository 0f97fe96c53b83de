#pragma once

#include <memory>
#include <string>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class Slider;
struct Sprite;

/// One of an object's figures in the management mode: its value, its bar towards the top level, and in the upgrade
/// preview what the next level adds.
class ManagementModeStatCell final : public Component {
public:
    void SetValue(std::string label, int value, float normalizedProgress);
    void SetPreview(std::string label, int currentValue, int nextValue, float currentNormalized, float nextNormalized);
    void SetIcon(std::shared_ptr<const Sprite> sprite);
    void SetLabel(std::string label);
    void ApplyMiniProgress(float normalizedProgress);
    void SetPreviewProgress(bool active, float normalizedProgress);

    /// "12 <color=#2E9E5B>+3</color>": the current value, and the change in colour when there is one.
    static std::string FormatDelta(int currentValue, int nextValue, std::string_view deltaColor);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _icon;
    Handle<Label> _labelText;
    Handle<Label> _valueText;
    Handle<Slider> _miniProgress;
    Handle<Slider> _previewProgress;
    std::string _deltaRichColor = "#2E9E5B";
};

/// One upgrade under way in the management mode's list; a tap selects its object.
class ManagementModeUpgradingCell final : public Component {
public:
    Event<const std::string&> OnClicked;

    void Setup(std::string instanceId, std::string buildingName, std::string remainTimeText);
    void SetRemainTime(std::string remainTimeText);
    const std::string& InstanceId() const { return _instanceId; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<Label> _nameText;
    Handle<Label> _remainTimeText;
    std::string _instanceId;
};

}  // namespace qm
