/*
 * Works out how long a MIDI file's music lasts by its written ticks, without playing it. A Reader
 * steps through the bytes, and ReadTrack walks one track after another with it, so the tracks must
 * be read in file order. All tracks add to one map of tempo changes, which then turns the last
 * tick into seconds.
 */
#include "Midi.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace qm {
namespace {

constexpr int MetaEvent = 0xFF;
constexpr int SystemExclusive = 0xF0;
constexpr int SetTempo = 0x51;

struct Reader {
    int Fixed(int bytes) {
        // Numbers are stored with the highest byte first. Reading past the end throws from `at`.
        int value = 0;
        while (bytes-- > 0) value = value << 8 | static_cast<uint8_t>(Bytes.at(Offset++));
        return value;
    }
    int Variable() {
        // Each byte carries seven bits, and a set top bit means that more follow: 0x81 0x48 gives
        // 1 * 128 + 72 = 200.
        for (int value = 0;;) {
            const int byte = Fixed(1);
            value = value << 7 | (byte & 0x7F);
            if (byte < 0x80) return value;
        }
    }

    std::string_view Bytes;
    size_t Offset = 0;
};

/// Returns the tick at which the track ends and notes its tempo changes. abc2midi never uses running status.
int ReadTrack(Reader& reader, std::map<int, int>& microsecondsPerBeat) {
    reader.Offset += 4;
    const size_t length = reader.Fixed(4);
    int tick = 0;
    for (const size_t end = reader.Offset + length; reader.Offset < end;) {
        tick += reader.Variable();
        const int status = reader.Fixed(1);
        if (status < SystemExclusive) {
            // The mask lets both 0xC0 and 0xD0 through, the two channel messages with a single
            // data byte.
            const bool hasOneOperand = (status & 0xE0) == 0xC0;
            reader.Offset += hasOneOperand ? 1 : 2;
            continue;
        }
        // Only a meta event has a type byte before its size, so the short circuit must not read
        // one for the others.
        const bool isTempo = status == MetaEvent && reader.Fixed(1) == SetTempo;
        const int size = reader.Variable();
        // A copy reads the tempo, so the skip below is the same for every event.
        if (isTempo) microsecondsPerBeat[tick] = Reader(reader).Fixed(size);
        reader.Offset += size;
    }
    return tick;
}

}  // namespace

double WrittenSeconds(std::string_view midi) {
    Reader reader{midi, 10};
    const int tracks = reader.Fixed(2);
    const int ticksPerBeat = reader.Fixed(2);
    std::map<int, int> microsecondsPerBeat{{0, 500'000}};
    int end = 0;
    for (int track = 0; track < tracks; ++track) end = std::max(end, ReadTrack(reader, microsecondsPerBeat));
    // Each track is closed a few ticks after its last note or rest.
    end -= end % (ticksPerBeat / 4);

    double seconds = 0;
    // Goes from the last tempo back to the first, each lasting until `end`. At 480 ticks a beat
    // and an end of 1920, 250,000 from tick 960 gives 0.5 seconds and 500,000 before it gives 1,
    // so 1.5 in all.
    for (auto tempo = microsecondsPerBeat.rbegin(); tempo != microsecondsPerBeat.rend(); ++tempo) {
        if (tempo->first >= end) continue;
        seconds += 1e-6 * tempo->second * (end - tempo->first) / ticksPerBeat;
        end = tempo->first;
    }
    return seconds;
}

}  // namespace qm
