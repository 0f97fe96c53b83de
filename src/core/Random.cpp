/*
 * Produces repeatable pseudo-random numbers from four words of state, and ids and secure bytes
 * beside them. Every distribution draws through NextBits, so the order of calls decides what a
 * seed yields. Ids have a generator and a mutex of their own, which keeps them from shifting the
 * shared sequence.
 */
#include "core/Random.h"

#include <openssl/rand.h>

#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "core/Encoding.h"
#include "core/Error.h"

namespace qm {
namespace {

constexpr int IdBytes = 16;

std::mutex idMutex;
/// Only set in a seeded process; otherwise ids must not collide between devices, and come from the system.
std::optional<Random> idSource;

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

std::uint64_t SystemSeed() {
    std::uint64_t seed = 0;
    std::memcpy(&seed, SecureRandomBytes(sizeof seed).data(), sizeof seed);
    return seed;
}

}  // namespace

Random::Random(std::uint64_t seed) {
    // `seed` is a local copy that SplitMix advances on each call. Its four outputs always differ
    // from each other, so the state can't become all zero, where NextBits would give zeros
    // forever.
    for (std::uint64_t& word : _state) word = SplitMix(seed);
}

Random& Random::Shared() {
    static Random shared(SystemSeed());
    return shared;
}

void Random::SeedProcess(std::uint64_t seed, std::uint64_t idSalt) {
    Shared() = Random(seed);
    const std::scoped_lock lock(idMutex);
    idSource = Random(~seed ^ idSalt);
}

std::uint64_t Random::NextBits() {
    const std::uint64_t bits = std::rotl(_state[1] * 5, 7) * 9;
    // Saved now because _state[1] changes below; the steps that follow depend on their order.
    const std::uint64_t shifted = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= shifted;
    _state[3] = std::rotl(_state[3], 45);
    return bits;
}

int Random::Next() {
    return Next(std::numeric_limits<int>::max());
}

int Random::Range(int min, int end) {
    if (end <= min) return min;
    // With 64 bits drawn for at most 32, the remainder's bias is far too small to observe.
    const auto count = static_cast<std::uint64_t>(std::int64_t{end} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % count));
}

float Random::Range(float from, float to) {
    return from + (to - from) * Value();
}

float Random::Value() {
    // Keeps the top 24 bits, as many as a float holds exactly, so nothing rounds up to 1: the
    // largest result is 16777215/16777216.
    return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

double Random::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

std::string NewId() {
    const std::scoped_lock lock(idMutex);
    if (!idSource) return ToHex(SecureRandomBytes(IdBytes));
    std::string bytes(IdBytes, '\0');
    // Spends one draw per byte and keeps its low 8 bits, so an id takes 16 draws.
    for (char& byte : bytes) byte = static_cast<char>(idSource->NextBits());
    return ToHex(bytes);
}

std::string SecureRandomBytes(int count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        throw Error("The system has no secure source of chance.");
    }
    return bytes;
}

}  // namespace qm
