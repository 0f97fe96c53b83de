#pragma once

#include <string>
#include <string_view>

#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {

/// An event's window on a day of its week: the first slot open with the season pass, its guide already seen, and the
/// main screen beneath.
class EventWindowTest : public WindowTest {
protected:
    EventWindowTest(std::string_view utcNow, int eventIndex)
        : WindowTest(
              {{"data_feature_unlock",
                "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot1,Always,0\nSeasonPass,Always,0\n"}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc(utcNow));
        FirstEntryGuide::TryConsume("HasShownLiveOpsEventGuide_" + std::to_string(eventIndex));
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }
};

}  // namespace qm
