/*
 * Drives the command-line programs that play, process and encode sound, and passes data to them
 * through files in the scratch folder. Waves travel as headerless 32-bit floats, so rate and
 * channel count must be stated alike on both sides. Every command goes through Run, which waits
 * for it and throws if it fails. The file names are fixed and each call overwrites the last one's
 * files, so a Studio must not be used by two threads at once.
 */
#include "Studio.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <fstream>

#include "Midi.h"
#include "core/Error.h"
#include "core/Files.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

const std::string Rate = std::to_string(Wave::Rate);

void Write(const std::string& file, std::string_view bytes) {
    // The flush is part of the test, so a write that fails late, as on a full disk, is noticed
    // before another program reads the file.
    if (!(std::ofstream(file, std::ios::binary) << bytes << std::flush)) throw IoError("Cannot write " + file);
}

void Append(std::vector<std::string>& command, const std::vector<std::string>& arguments) {
    command.insert(command.end(), arguments.begin(), arguments.end());
}

}  // namespace

Studio::Studio(std::filesystem::path scratch) : _scratch(std::move(scratch)) {
    std::filesystem::create_directories(_scratch);
}

Studio::~Studio() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(_scratch, ignored);
}

Studio::Performance Studio::Play(const std::string& abc, bool withReverb) const {
    Write(File("tune.abc"), abc);
    // It makes what it can of a wrong note or a short bar and still reports success.
    const std::string report = Run({"abc2midi", File("tune.abc"), "-o", File("tune.mid")});
    for (const std::string& line : Split(report, '\n')) {
        if (line.starts_with("Error") || line.starts_with("Warning")) throw FormatError(line);
    }
    // The flags turn off MIDI input and the interactive shell, so the program renders to the file
    // and exits. Chorus is always off.
    Run({"fluidsynth",
         "-niq",
         "-F",
         File("output.f32"),
         "-T",
         "raw",
         "-O",
         "float",
         "-r",
         Rate,
         "-C",
         "0",
         "-R",
         withReverb ? "1" : "0",
         "-o",
         "synth.dynamic-sample-loading=1",
         "-o",
         "synth.lock-memory=0",
         QUILTMOOR_SOUNDFONT,
         File("tune.mid")});
    // FluidSynth writes two channels. The length comes from the MIDI file, because the sound also
    // holds notes that are still dying away.
    return {ReadOutput(2), WrittenSeconds(ReadFile(File("tune.mid")))};
}

Wave Studio::Synthesize(const std::vector<std::string>& effects) const {
    return RunSox({"-r", Rate, "-c", "1", "-n"}, effects);
}

Wave Studio::Process(const Wave& wave, const std::vector<std::string>& effects) const {
    return RunSox(SoxInput(wave), effects);
}

void Studio::Encode(const Wave& wave, const std::filesystem::path& file) const {
    // `-R` makes sox use the same random numbers on each run, so noise and dither come out the
    // same.
    std::vector<std::string> command{"sox", "-R"};
    Append(command, SoxInput(wave));
    Append(command, {"-C", "4", File("output.ogg")});
    Run(command);
    // Moving the finished file into place keeps another worker from finding half of one under the
    // cached name.
    std::filesystem::rename(File("output.ogg"), file);
}

Wave Studio::RunSox(std::vector<std::string> input, const std::vector<std::string>& effects) const {
    // The order matters to sox: format options apply to the file named after them, and effects
    // follow the output file.
    std::vector<std::string> command{"sox", "-R"};
    Append(command, input);
    Append(command, {"-r", Rate, "-c", "1", File("output.f32")});
    Append(command, effects);
    // A `synth` without a length would never end.
    Append(command, {"trim", "0", "120"});
    Run(command);
    return ReadOutput(1);
}

std::vector<std::string> Studio::SoxInput(const Wave& wave) const {
    Write(File("input.f32"), {reinterpret_cast<const char*>(wave.Samples.data()), wave.Samples.size() * sizeof(float)});
    return {"-r", Rate, "-c", std::to_string(wave.Channels), File("input.f32")};
}

Wave Studio::ReadOutput(int channels) const {
    const std::string bytes = ReadFile(File("output.f32"));
    Wave wave{channels, std::vector<float>(bytes.size() / sizeof(float))};
    // Copying bytes into floats avoids reading the string's buffer as floats, which its type and
    // alignment do not allow.
    std::copy_n(bytes.data(), wave.Samples.size() * sizeof(float), reinterpret_cast<char*>(wave.Samples.data()));
    return wave;
}

std::string Studio::Run(const std::vector<std::string>& command) const {
    std::vector<char*> arguments;
    // The pointers refer to the strings in `command`, which outlive the call. The cast only
    // satisfies the parameter type.
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    const std::string log = File("log.txt");
    posix_spawn_file_actions_t redirect;
    posix_spawn_file_actions_init(&redirect);
    posix_spawn_file_actions_addopen(&redirect, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of the log, as it copies whatever standard output is at that moment.
    posix_spawn_file_actions_adddup2(&redirect, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, arguments[0], &redirect, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&redirect);
    // posix_spawnp returns the error number itself. There is no child to wait for in this case.
    if (failure != 0) throw IoError(fmt::format("Cannot run {}: {}", command[0], std::strerror(failure)));

    int status = 0;
    waitpid(child, &status, 0);
    std::string output = ReadFile(log);
    // A nonzero status covers both an exit code other than 0 and death by a signal.
    if (status != 0) throw Error(fmt::format("{} failed: {}", command[0], Trim(output)));
    return output;
}

}  // namespace qm
