#pragma once

#include <string_view>

namespace qm {

/// The length of the music in a MIDI file from abc2midi, closing rests included.
double WrittenSeconds(std::string_view midi);

}  // namespace qm
