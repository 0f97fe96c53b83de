/*
 * Draws the two small cells of the management mode: a stat cell with a value, its bar and an
 * optional preview of the next level, and a list cell for an upgrade under way. SetValue and
 * SetPreview each set the texts and both bars, so a reused stat cell keeps nothing from its last
 * use but the icon, which SetIcon replaces. The list cell holds the id given to Setup and raises
 * it on a tap. Widgets are bound as optional, so each is tested before use.
 */
#include "ui/windows/workshop/ManagementModeCells.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(ManagementModeStatCell);
QM_COMPONENT(ManagementModeUpgradingCell);

void ManagementModeStatCell::Bind(Fields& fields) {
    fields.Optional("_icon", _icon);
    fields.Optional("_labelText", _labelText);
    fields.Optional("_valueText", _valueText);
    fields.Optional("_miniProgress", _miniProgress);
    fields.Optional("_previewProgress", _previewProgress);
    fields.Value("_deltaRichColor", _deltaRichColor);
}

// The change carries its own sign: 12 to 15 gives 12 and a coloured +3, while 12 to 9 gives 12 and
// -3, whose minus comes from the number itself. Equal values give the plain number without colour.
std::string ManagementModeStatCell::FormatDelta(int currentValue, int nextValue, std::string_view deltaColor) {
    if (currentValue == nextValue) return std::to_string(currentValue);
    const int delta = nextValue - currentValue;
    return fmt::format("{0} <color={1}>{2}{3}</color>", currentValue, deltaColor, delta >= 1 ? "+" : "", delta);
}

void ManagementModeStatCell::SetValue(std::string label, int value, float normalizedProgress) {
    SetLabel(std::move(label));
    if (_valueText) _valueText->SetText(std::to_string(value));
    ApplyMiniProgress(normalizedProgress);
    // Hides a preview bar that an earlier SetPreview left on this cell.
    SetPreviewProgress(false, 0);
}

void ManagementModeStatCell::SetPreview(std::string label, int currentValue, int nextValue, float currentNormalized,
                                        float nextNormalized) {
    SetLabel(std::move(label));
    if (_valueText) _valueText->SetText(FormatDelta(currentValue, nextValue, _deltaRichColor));
    ApplyMiniProgress(currentNormalized);
    // An unchanged value gets no preview bar, in step with FormatDelta, which then shows no
    // change.
    SetPreviewProgress(currentValue != nextValue, nextNormalized);
}

void ManagementModeStatCell::SetIcon(std::shared_ptr<const Sprite> sprite) {
    ShowSprite(_icon, std::move(sprite));
}

void ManagementModeStatCell::SetLabel(std::string label) {
    if (_labelText) _labelText->SetText(std::move(label));
}

void ManagementModeStatCell::ApplyMiniProgress(float normalizedProgress) {
    if (!_miniProgress) return;
    _miniProgress->Object().SetActive(true);
    _miniProgress->SetValueWithoutNotify(std::clamp(normalizedProgress, 0.0f, 1.0f));
}

void ManagementModeStatCell::SetPreviewProgress(bool active, float normalizedProgress) {
    if (!_previewProgress) return;
    _previewProgress->Object().SetActive(active);
    if (active) _previewProgress->SetValueWithoutNotify(std::clamp(normalizedProgress, 0.0f, 1.0f));
}

void ManagementModeUpgradingCell::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Optional("_nameText", _nameText);
    fields.Optional("_remainTimeText", _remainTimeText);
}

void ManagementModeUpgradingCell::Awake() {
    // The id is read when the tap comes, so a cell that Setup hands to another upgrade needs no
    // new subscription.
    if (_button) _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_instanceId); });
}

void ManagementModeUpgradingCell::Setup(std::string instanceId, std::string buildingName, std::string remainTimeText) {
    _instanceId = std::move(instanceId);
    if (_nameText) _nameText->SetText(std::move(buildingName));
    SetRemainTime(std::move(remainTimeText));
}

void ManagementModeUpgradingCell::SetRemainTime(std::string remainTimeText) {
    if (_remainTimeText) _remainTimeText->SetText(std::move(remainTimeText));
}

}  // namespace qm
