// What the process holds, for comparing one moment of a long play with another.

#include <cmath>
#include <fstream>
#include <optional>

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "drive/Driver.h"
#include "drive/Heap.h"
#include "drive/Script.h"

namespace qm {
namespace {

/// A line of the kernel's account of this process, such as "VmRSS:  123456 kB", in bytes.
std::int64_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(key + ":")) continue;
        std::string kilobytes = Trim(std::string_view(line).substr(key.size() + 1));
        if (kilobytes.ends_with(" kB")) kilobytes.resize(kilobytes.size() - 3);
        return ParseInt64(kilobytes).value_or(0) * 1024;
    }
    return 0;
}

/// What the script's first dump found, which later moments are held against.
std::optional<std::int64_t> firstHeapBytes;
std::optional<std::int64_t> firstResidentBytes;

Finding IsWithin(std::int64_t now, std::int64_t first, double percent) {
    const double change = 100.0 * static_cast<double>(now - first) / static_cast<double>(first);
    return {std::abs(change) <= percent, fmt::format("{} bytes, {:+.1f}% of the first dump's {}", now, change, first)};
}

void DumpMemory(Driver& driver, const Arguments&) {
    // The lines that the driver remembers are not the game's memory.
    driver.ForgetLog();
    const std::int64_t heap = HeapInUse();
    const std::int64_t resident = StatusBytes("VmRSS");
    if (!firstHeapBytes) firstHeapBytes = heap;
    if (!firstResidentBytes) firstResidentBytes = resident;
    Script::Print(Json::Object({{"heapBytes", heap},
                                {"residentBytes", resident},
                                {"peakResidentBytes", StatusBytes("VmHWM")},
                                {"heapHeldBytes", HeapHeld()}}));
}
QM_COMMAND(
    "dump memory",
    "print the heap in use, the resident memory, its peak and the heap that the allocator holds, in bytes; forgets "
    "the log",
    DumpMemory);

Finding IsHeapWithin(Driver& driver, const Arguments& arguments) {
    if (!firstHeapBytes) throw ScriptError("no 'dump memory' came first to compare with");
    driver.ForgetLog();
    const std::int64_t heap = HeapInUse();
    // The address sanitizer's allocator keeps the C library's account empty: there is nothing to hold the heap to.
    if (*firstHeapBytes == 0 && heap == 0) return {true, "the allocator keeps no account of its heap"};
    return IsWithin(heap, *firstHeapBytes, arguments.Number(0));
}
QM_CONDITION("heap within", "PERCENT: the heap in use is within that share of what the first 'dump memory' found",
             IsHeapWithin);

Finding IsResidentWithin(Driver& driver, const Arguments& arguments) {
    if (!firstResidentBytes) throw ScriptError("no 'dump memory' came first to compare with");
    driver.ForgetLog();
    // The address sanitizer holds freed memory back in its quarantine, which the process's resident size takes in.
    if (*firstHeapBytes == 0 && HeapInUse() == 0) return {true, "the sanitizer's quarantine is resident too"};
    return IsWithin(StatusBytes("VmRSS"), *firstResidentBytes, arguments.Number(0));
}
QM_CONDITION("resident within",
             "PERCENT: the resident memory is within that share of what the first 'dump memory' found",
             IsResidentWithin);

}  // namespace
}  // namespace qm
