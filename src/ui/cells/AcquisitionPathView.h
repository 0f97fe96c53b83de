#pragma once

#include <vector>

#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Image;
class Label;
struct AcquisitionPathDisplay;

/// One way of getting an item.
class AcquisitionPathRow final : public Component {
public:
    void Setup(const AcquisitionPathDisplay& display);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _iconImage;
    Handle<Label> _labelText;
};

/// Lists where an item can be had, and hides itself when there is nowhere. Its template is "Kit/AcquisitionPaths".
class AcquisitionPathView final : public Component {
public:
    void Bind(GameItemType type, int index);
    void Clear();

private:
    void Bind(Fields& fields) override;

    Handle<AcquisitionPathRow> _rowTemplate;
    Handle<SceneObject> _rowRoot;
    std::vector<Handle<AcquisitionPathRow>> _spawnedRows;
};

}  // namespace qm
