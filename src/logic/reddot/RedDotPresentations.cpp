// The ways in which a badge shows its count. Only templates name them.

#include <algorithm>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotFormatters.h"

namespace qm {
namespace {

Color ChooseColor(const SceneObject& badge, ColorTarget target, int dotCount, Color fallback) {
    for (const auto& formatter : badge.GetComponents<IRedDotColorFormatter>()) {
        if (formatter->Target() == target) return formatter->GetFormattedColor(dotCount);
    }
    return fallback;
}

/// Shows an object while there is anything to count.
class RedDotObjectActiveSetter final : public Component, public IRedDotPresentation {
    void Bind(Fields& fields) override { fields.Required("_targetGo", _targetGo); }
    void Refresh(int dotCount) override { _targetGo->SetActive(dotCount > 0); }

    Handle<SceneObject> _targetGo;
};

/// Tints an image as the colour formatter for images says.
class RedDotImageColorSetter final : public Component, public IRedDotPresentation {
    void Bind(Fields& fields) override {
        fields.Required("_image", _image);
        fields.Value("_defaultCol", _defaultCol);
    }
    void Refresh(int dotCount) override {
        _image->SetColor(ChooseColor(Object(), ColorTarget::Image, dotCount, _defaultCol));
    }

    Handle<Image> _image;
    Color _defaultCol{1, 0, 0, 1};
};

/// Tints a label as the colour formatter for texts says.
class RedDotTextColorSetter final : public Component, public IRedDotPresentation {
    void Bind(Fields& fields) override {
        fields.Required("_text", _text);
        fields.Value("_defaultCol", _defaultCol);
    }
    void Refresh(int dotCount) override {
        _text->SetColor(ChooseColor(Object(), ColorTarget::Text, dotCount, _defaultCol));
    }

    Handle<Label> _text;
    Color _defaultCol = Colors::White;
};

/// Writes the count, through every text formatter.
class RedDotTextTextSetter final : public Component, public IRedDotPresentation {
    void Bind(Fields& fields) override { fields.Required("_text", _text); }
    void Refresh(int dotCount) override {
        auto formatters = Object().GetComponents<IRedDotTextFormatter>();
        std::ranges::stable_sort(formatters, {}, [](const auto& formatter) { return formatter->Priority(); });
        std::string text = std::to_string(dotCount);
        for (const auto& formatter : formatters) text = formatter->GetFormattedText(dotCount, text);
        _text->SetText(text);
    }

    Handle<Label> _text;
};

}  // namespace

QM_COMPONENT(RedDotObjectActiveSetter);
QM_COMPONENT(RedDotImageColorSetter);
QM_COMPONENT(RedDotTextColorSetter);
QM_COMPONENT(RedDotTextTextSetter);

}  // namespace qm
