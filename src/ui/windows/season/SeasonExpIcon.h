#pragma once

#include "core/Handle.h"

namespace qm {

class Image;
struct SeasonData;

/// Shows the season's exp icon; without a season, or a picture at its path, the image is off.
void ShowSeasonExpIcon(const Handle<Image>& image, const SeasonData* season);

}  // namespace qm
