// What the process holds, for comparing one moment of a long play with another.

#include <fstream>

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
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

void DumpMemory(Driver& driver, const Arguments&) {
    // The lines that the driver remembers are not the game's memory.
    driver.ForgetLog();
    Script::Print(Json::Object({{"heapBytes", HeapInUse()},
                                {"residentBytes", StatusBytes("VmRSS")},
                                {"peakResidentBytes", StatusBytes("VmHWM")}}));
}
QM_COMMAND("dump memory", "print the heap in use, the resident memory and its peak, in bytes; forgets the log",
           DumpMemory);

}  // namespace
}  // namespace qm
