/*
 * Holds one factory and at most one object per slot. The macro enters factories during static
 * initialization, Get builds an object when its slot is empty, and DisposeAll empties the slots so
 * that a later Get builds anew.
 */
#include "logic/RuleObject.h"

#include <array>

namespace qm {
namespace {

constexpr auto SlotCount = static_cast<std::size_t>(RuleSlot::Count);
constexpr auto EagerSlotCount = static_cast<std::size_t>(RuleSlot::AnalyticsCounter);

// Constant initialization has this table ready before any registration runs, whatever order the
// source files initialize in.
constinit std::array<RuleRegistry::Factory, SlotCount> Factories{};
ProcessState<std::array<std::shared_ptr<RuleObject>, SlotCount>> Objects;

}  // namespace

bool RuleRegistry::Register(RuleSlot slot, Factory factory) {
    Factories[static_cast<std::size_t>(slot)] = factory;
    return true;
}

RuleObject& RuleRegistry::Get(RuleSlot slot) {
    const auto index = static_cast<std::size_t>(slot);
    auto& object = (*Objects)[index];
    if (!object) object = Factories[index]();
    return *object;
}

void RuleRegistry::CreateAll() {
    for (std::size_t index = 0; index < EagerSlotCount; ++index) Get(static_cast<RuleSlot>(index));
}

void RuleRegistry::DisposeAll() {
    for (auto& object : *Objects) {
        if (!object) continue;
        // The slot is still filled here, so a Get for it during Dispose returns this object, not a
        // new one.
        object->Dispose();
        // A task of its own may keep its memory a while longer.
        object->EndLife();
        object.reset();
    }
}

}  // namespace qm
