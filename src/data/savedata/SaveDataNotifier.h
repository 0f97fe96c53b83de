#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "core/Event.h"
#include "core/Handle.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

/// Tells windows and rules of changes to one save document. When the document is replaced so is its notifier, and
/// whoever still cares subscribes again.
class SaveDataNotifier final : public Tracked {
public:
    /// Raised for every change, after the watchers.
    Event<PlayerSaveData&> OnChanged;

    explicit SaveDataNotifier(PlayerSaveData& target) : _target(target) {
        target.OnChanged.Subscribe(this, &SaveDataNotifier::HandleChanged);
    }

    /// Calls `onChanged(oldValue, newValue)`, or `onChanged()`, whenever what `selector` reads from the save differs
    /// from the last time, for as long as the result is kept. The selector runs on every change, so keep it cheap.
    template <class Selector, class Callback, class Equals = std::equal_to<>>
    Subscription Watch(Selector selector, Callback onChanged, Equals equals = {}) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Selector&, const PlayerSaveData&>>;
        Value baseline = std::invoke(selector, std::as_const(_target));
        return _watchers.Watch([=, last = std::move(baseline)](const PlayerSaveData& save) mutable {
            const Value current = std::invoke(selector, save);
            if (equals(last, current)) return;
            [[maybe_unused]] const Value previous = std::exchange(last, current);
            if constexpr (std::is_invocable_v<Callback&>) {
                onChanged();
            } else {
                onChanged(previous, current);
            }
        });
    }

private:
    void HandleChanged() {
        _watchers.Raise(_target);
        OnChanged.Raise(_target);
    }

    PlayerSaveData& _target;
    Event<const PlayerSaveData&> _watchers;
};

}  // namespace qm
