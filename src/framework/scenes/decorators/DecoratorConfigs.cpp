/*
 * Holds the ready-made adjustments that a decorator can carry: one sets the alpha of a canvas
 * group, the other the colours of images. Their fields are read by `Bind`; later
 * `SceneTransitionDecorator::ApplyConfigs` calls `Apply` on those whose condition is met.
 */
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "framework/scenes/decorators/SceneTransitionDecorator.h"

namespace qm {
namespace {

/// Gives a group its alpha.
class SceneTransitionDecoratorConfig_CanvasGroupAlpha final : public SceneTransitionDecoratorConfig {
public:
    void Apply() override { _target->SetAlpha(_value); }

private:
    void Bind(Fields& fields) override {
        // The base reads `_condition`. Without this call the condition would stay unset and the
        // adjustment would apply every time.
        SceneTransitionDecoratorConfig::Bind(fields);
        fields.Required("_target", _target);
        fields.Value("_value", _value);
    }

    Handle<CanvasGroup> _target;
    float _value = 0;
};

/// Gives images their colours: `<target image="Sheet" color="mint"/>`.
class SceneTransitionDecoratorConfig_ImageColor final : public SceneTransitionDecoratorConfig {
public:
    void Apply() override {
        // Goes in the order of the records, so if an image is listed twice, the later colour
        // stays.
        for (const ImageColorGroup& target : _targets) target.Picture->SetColor(target.Tint);
    }

private:
    // One `_target` record; both of its parts are read from the record itself, not from the config
    // around it.
    struct ImageColorGroup {
        void Bind(Fields& fields) {
            fields.Required("_image", Picture);
            fields.Value("_color", Tint);
        }

        Handle<Image> Picture;
        Color Tint;
    };

    void Bind(Fields& fields) override {
        SceneTransitionDecoratorConfig::Bind(fields);
        fields.Records("_target", _targets);
    }

    std::vector<ImageColorGroup> _targets;
};

}  // namespace

QM_COMPONENT(SceneTransitionDecoratorConfig_CanvasGroupAlpha);
QM_COMPONENT(SceneTransitionDecoratorConfig_ImageColor);

}  // namespace qm
