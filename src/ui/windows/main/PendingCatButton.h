#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace qm {

class Button;
class UICatSpine;
struct CatSaveRecord;

/// Shows the cat that the player left behind after a level, and brings its offer back.
class PendingCatButton final : public Component {
public:
    void Refresh();

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void HandleClicked();
    /// A cat that is being brought home wears the bus's uniform.
    void Dress(int catId, const CatSaveRecord* rescued);

    Handle<Button> _button;
    Handle<UICatSpine> _catSpine;
    int _appliedCatId = 0;
    std::string _appliedRescueInstanceId;
};

}  // namespace qm
