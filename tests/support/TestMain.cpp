/*
 * Runs the tests with log lines gathered in memory, and supplies the log checks, temporary folder
 * and failing-disk helpers they use. At the end of each test a listener clears up the process,
 * fails the test for errors neither taken nor allowed, and empties the record for the next one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "core/async/Workers.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct Line {
    bool Has(std::string_view text) const { return Text.find(text) != std::string::npos; }

    LogLevel Level;
    std::string Text;
};

std::mutex mutex;
std::vector<Line> lines;
std::vector<std::string> allowed;
std::filesystem::path folder;

/// Leaves the process as each test found it, and fails a test that logged an unexpected error.
class Housekeeper final : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        // Clearing up comes before the lines are judged, so an error logged by it still counts
        // against this test.
        Workers::Discard();
        AbandonAllTasks();
        ResetProcessState();
        // The exchange empties the shared path, so the next call of TestFolder makes a new folder.
        if (!folder.empty()) std::filesystem::remove_all(std::exchange(folder, {}));

        for (const Line& line : lines) {
            // Judged only at the end, so an allowance also covers errors logged before it; an
            // empty text is found in every line and allows them all.
            const bool isAllowed = std::ranges::any_of(allowed, [&](const auto& text) { return line.Has(text); });
            if (line.Level >= LogLevel::Error && !isAllowed) ADD_FAILURE() << "Unexpected error: " << line.Text;
        }
        lines.clear();
        allowed.clear();
    }
};

void Record(LogLevel level, std::string_view text) {
    static const bool isEchoed = std::getenv("QUILTMOOR_TEST_LOG") != nullptr;
    if (isEchoed) Log::WriteToStandardError(level, text);
    const std::scoped_lock lock(mutex);
    lines.push_back({level, std::string(text)});
}

}  // namespace

int TestLog::Count(LogLevel level, std::string_view text) {
    const std::scoped_lock lock(mutex);
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const Line& line) { return line.Level == level && line.Has(text); }));
}

bool TestLog::TakeError(std::string_view text) {
    const std::scoped_lock lock(mutex);
    return std::erase_if(lines, [&](const Line& line) { return line.Level >= LogLevel::Error && line.Has(text); }) > 0;
}

void TestLog::AllowErrors(std::string_view text) {
    allowed.emplace_back(text);
}

std::filesystem::path TestFolder() {
    if (folder.empty()) {
        // Durable writes are slow on a disk, and tests make thousands: memory first, where it may be written.
        for (const std::filesystem::path& parent :
             {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
            std::string pattern = parent / "quiltmoor-XXXXXX";
            // mkdtemp writes the chosen name over the X's in place; if it fails, the next parent
            // is tried.
            if (mkdtemp(pattern.data())) {
                folder = pattern;
                return folder;
            }
        }
        throw IoError("Cannot make a folder for the test");
    }
    return folder;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    _usual = limit.rlim_cur;
    // The signal's default action would end the process; when it is ignored, the write past the
    // limit fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = _usual;
    setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

/// The rights of this thread that override files' permissions: root has them, and would write anywhere.
constexpr std::uint32_t OverridingPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

/// Sets the effective set of this thread's first capabilities, which hold both; gives the set before.
std::uint32_t SetEffectiveCapabilities(std::uint32_t effective, std::uint32_t mask) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return 0;
    const std::uint32_t before = data[0].effective;
    // Only bits in the mask change, and none beyond the permitted set, which the kernel would
    // refuse. With mask 110, a set of 111 and a request of 0 give 001; requesting 111 later gives
    // 111 back if permitted.
    data[0].effective = (before & ~mask) | (effective & mask & data[0].permitted);
    syscall(SYS_capset, &header, data);
    return before;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
    namespace fs = std::filesystem;
    _usual = fs::status(_folder).permissions();
    fs::permissions(_folder, fs::perms::owner_read | fs::perms::owner_exec);
    _usualCapabilities = SetEffectiveCapabilities(0, OverridingPermissions);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Undone in reverse order, and it has to happen on the thread that made the guard, since
    // capabilities belong to a thread.
    SetEffectiveCapabilities(_usualCapabilities, OverridingPermissions);
    std::filesystem::permissions(_folder, _usual);
}

}  // namespace qm

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // The list takes ownership. End events reach listeners in reverse order, so the housekeeper
    // adds its failure before the default printer reports the result.
    testing::UnitTest::GetInstance()->listeners().Append(new qm::Housekeeper);
    qm::Log::SetSink(qm::Record);
    const int result = RUN_ALL_TESTS();
    qm::Log::SetSink(nullptr);
    return result;
}
