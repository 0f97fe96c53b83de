#pragma once

#include <functional>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/localcloud/server/LocalCloud.h"

namespace qm {

/// The commands with which the team runs a local cloud. They print to standard output and throw what goes wrong.
class Operator {
public:
    /// Adds every command to the command line.
    explicit Operator(CLI::App& app);

    /// Runs the command that the line chose, as one transaction.
    void Run(LocalCloud& cloud) const;

    /// By name or by uid.
    static Account FindPlayer(LocalCloud& cloud, const std::string& player);
    /// Reads a path in which "@ann" stands for that player's uid.
    static DocumentPath ResolvePath(LocalCloud& cloud, const std::string& text);

private:
    /// A command is a record of its options, with `Declare(CLI::App&)` and `Run(LocalCloud&)`.
    template <class Command>
    void Add(CLI::App& app, const char* name, const char* help) {
        const auto command = std::make_shared<Command>();
        CLI::App& line = *app.add_subcommand(name, help);
        command->Declare(line);
        line.callback([this, command] { _chosen = [command](LocalCloud& cloud) { command->Run(cloud); }; });
    }

    std::function<void(LocalCloud&)> _chosen;
};

}  // namespace qm
