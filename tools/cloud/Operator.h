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
    /// Calls a server function as that player: signed in and with a token of their own, through the entry that games
    /// call. "@ann" as the argument stands for her uid. Gives the function's result; a refusal throws.
    static Json CallAs(LocalCloud& cloud, const std::string& player, const std::string& function,
                       const std::string& argument);

private:
    /// A command is a record of its options, with `Declare(CLI::App&)` and `Run(LocalCloud&)`. One that calls the
    /// server's functions, which hold their own transactions, says so with `static constexpr bool CallsFunctions`.
    template <class Command>
    void Add(CLI::App& app, const char* name, const char* help) {
        const auto command = std::make_shared<Command>();
        CLI::App& line = *app.add_subcommand(name, help);
        command->Declare(line);
        line.callback([this, command] {
            _chosen = [command](LocalCloud& cloud) { command->Run(cloud); };
            _isOneTransaction = !requires { Command::CallsFunctions; };
        });
    }

    std::function<void(LocalCloud&)> _chosen;
    bool _isOneTransaction = true;
};

}  // namespace qm
