#pragma once

#include <vector>

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"

namespace qm {

class Label;

/// Keeps giving each letter of a label a colour picked at random.
class TextCharColorChanger final : public Component {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _colorRoutine.Stop(); }
    Routine RecolorForever();

    Handle<Label> _textComponent;
    std::vector<Color> _colorPalette = {
        {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0.9215686f, 0.01568628f, 1}, {1, 1, 1, 1}};
    float _changeInterval = 1;
    Routine _colorRoutine;
};

}  // namespace qm
