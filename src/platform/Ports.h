#pragma once

#include <memory>
#include <typeindex>

#include "core/ProcessState.h"

namespace qm {

/// The services that a phone or a hosted backend would give the game, each behind an interface. A port's desktop side
/// is made on first use, unless a test has provided another. All are dropped between boots.
class Ports {
public:
    template <class Port>
    static Port& Get() {
        return *Share<Port>();
    }

    /// For work that may outlast a change of port.
    template <class Port>
    static std::shared_ptr<Port> Share() {
        return std::static_pointer_cast<Port>(Find(typeid(Port)));
    }

    /// The port as the class behind it, for scripting it; throws when it is another.
    template <class Port, class Implementation>
    static Implementation& GetAs() {
        return dynamic_cast<Implementation&>(Get<Port>());
    }

    template <class Port>
    static void Provide(std::shared_ptr<Port> port) {
        Put(typeid(Port), std::move(port));
    }

    using Factory = std::shared_ptr<void> (*)();
    static bool RegisterDefault(std::type_index port, Factory factory);

private:
    static std::shared_ptr<void> Find(std::type_index port);
    static void Put(std::type_index port, std::shared_ptr<void> instance);
};

}  // namespace qm

/// Beside a class: makes it the desktop side of a port.
#define QM_DESKTOP_PORT(Port, Implementation)                                                    \
    [[maybe_unused]] static const bool QM_UNIQUE(registeredPort) = ::qm::Ports::RegisterDefault( \
        typeid(Port),                                                                            \
        []() -> std::shared_ptr<void> { return std::shared_ptr<Port>(std::make_shared<Implementation>()); })
