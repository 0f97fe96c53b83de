#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Wave.h"

namespace qm {

/// Runs abc2midi, FluidSynth and sox in a scratch folder of its own. Each call throws with what the program said.
class Studio {
public:
    /// A tune as it was played: the wave rings on past the written length.
    struct Performance {
        Wave Sound;
        double WrittenSeconds = 0;
    };

    explicit Studio(std::filesystem::path scratch);
    Studio(const Studio&) = delete;
    ~Studio();

    /// In stereo.
    Performance Play(const std::string& abc, bool withReverb) const;
    /// The mono wave that sox effects, the first of them `synth`, make from nothing.
    Wave Synthesize(const std::vector<std::string>& effects) const;
    /// The mono wave that sox effects make of another.
    Wave Process(const Wave& wave, const std::vector<std::string>& effects) const;
    /// Writes Ogg Vorbis. The file appears whole or not at all.
    void Encode(const Wave& wave, const std::filesystem::path& file) const;

private:
    /// Returns the program's output.
    std::string Run(const std::vector<std::string>& command) const;
    Wave RunSox(std::vector<std::string> input, const std::vector<std::string>& effects) const;
    /// Stores the wave and returns the arguments with which sox reads it.
    std::vector<std::string> SoxInput(const Wave& wave) const;
    Wave ReadOutput(int channels) const;
    std::string File(const char* name) const { return (_scratch / name).string(); }

    std::filesystem::path _scratch;
};

}  // namespace qm
