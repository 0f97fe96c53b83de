#pragma once

#include "engine/tween/Tween.h"

namespace qm {

class Label;

/// Makes the characters of a label pop in one after another.
class TMPCharacterPop {
public:
    /// None for a label that is missing, hidden or empty. Killing the tween shows the whole text.
    static Tween Play(const Handle<Label>& label, float characterStagger, float characterDuration, Easing ease);
};

}  // namespace qm
