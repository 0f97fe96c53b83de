#pragma once

#include <string>

#include "engine/text/Label.h"

namespace qm::UserTextLabel {

/// Shows what a player typed as it stands, never as markup. A text field needs no such care.
inline void SetText(const Handle<Label>& label, std::string text) {
    if (!label) return;
    label->SetRichText(false);
    label->SetText(std::move(text));
}

}  // namespace qm::UserTextLabel
