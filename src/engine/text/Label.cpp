/*
 * Draws a text block layer by layer on a canvas and passes changes of its content on to the
 * layout.
 */
#include "engine/text/Label.h"

namespace qm {

QM_COMPONENT(Label);

void Label::Draw(const CanvasPainter& painter) {
    if (Text().empty() || !painter.Shows(Block().Bounds().Expanded(FontSize()))) return;
    CanvasPainter layerPainter = painter;
    for (const TextLayer& layer : Block().Layers(painter.List, painter.Transform)) {
        // Starts from the painter's own tint, not `layerPainter`'s, so that one layer's tint does
        // not carry into the next.
        layerPainter.Tint = layer.TintFor(painter.Tint);
        layerPainter.Add(BrushFor(layer.Texture.get()), layer.Quads);
    }
}

void Label::Bind(Fields& fields) {
    Graphic::Bind(fields);
    BindText(fields);
}

void Label::OnLoaded() {
    Graphic::OnLoaded();
    ApplyFields();
}

void Label::OnTextChanged() {
    if (IsAlive()) Rect().InvalidateLayout();
}

}  // namespace qm
