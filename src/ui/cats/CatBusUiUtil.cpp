/*
 * Turns the state of the cat bus into what its screens show. A log entry's kind and flower colour
 * choose a list of localization terms, its seed chooses one of them, and FormatTripLogWith fills
 * in the name and the amount; the overload for a whole log also remembers which terms it has used.
 * The other functions dress and animate a cat's view, find flower colours and icons, drive the
 * bus's shaking, and carry out a rescue on the current save.
 */
#include "ui/cats/CatBusUiUtil.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "engine/tween/TweenAnimation.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/text/LocalizeExtensions.h"
#include "town/rules/bus/CatBusAnalytics.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/UICatSpine.h"

namespace qm::CatBusUiUtil {
std::span<const std::string_view> ResolveTripLogTerms(const CatBusTripLogEntry& entry) {
    switch (entry.Kind) {
        case CatBusTripLogKind::Flavor: return TripLogFlavorTerms;
        case CatBusTripLogKind::FlowerFound:
            if (entry.FlowerColor == FlowerColor::Blue) return TripLogBlueFlowerTerms;
            if (entry.FlowerColor == FlowerColor::Yellow) return TripLogYellowFlowerTerms;
            // Red is also the fallback for a colour that is neither blue nor yellow, as it is in
            // ResolveFlowerAmountTerm.
            return TripLogRedFlowerTerms;
        case CatBusTripLogKind::Tangled: return TripLogTangledTerms;
    }
    // A kind outside the cases gets an empty span, which both FormatTripLog overloads turn into an
    // empty line.
    return {};
}

std::string_view ResolveFlowerAmountTerm(FlowerColor color) {
    if (color == FlowerColor::Yellow) return "UI/CatBus/Trip/Log/Flower/Yellow/Amount";
    if (color == FlowerColor::Blue) return "UI/CatBus/Trip/Log/Flower/Blue/Amount";
    return "UI/CatBus/Trip/Log/Flower/Red/Amount";
}

std::string Colorize(std::string_view text, std::string_view hexColor) {
    return text.empty() ? std::string() : fmt::format("<color={}>{}</color>", hexColor, text);
}

namespace {

std::size_t TermIndexOf(const CatBusTripLogEntry& entry, std::size_t termCount) {
    // Keeps the low 31 bits, so the index cannot come out negative. A seed with all its bits set
    // becomes 2147483647, which gives index 7 among 10 terms. termCount must not be zero, so
    // callers test for an empty list first.
    return static_cast<std::size_t>(entry.VariantSeed & 0x7FFFFFFF) % termCount;
}

std::string FormatTripLogWith(const CatBusTripLogEntry& entry, std::string_view term) {
    std::string text = Localization::Get(term);

    // Typed by the player: escaped before any markup goes round it, its particles chosen by what it reads as.
    const std::string plainName = ResolveCatName(entry.Cat.get());
    const std::string name = Markup::Escape(plainName);
    const bool isTangled = entry.Kind == CatBusTripLogKind::Tangled;
    // On a tangled line the name goes in without a colour of its own, because the last step wraps
    // the whole line in one.
    text =
        ReplaceLocalizeWithJosa(text, TripLogNameToken, isTangled ? name : Colorize(name, TripLogNameColor), plainName);
    if (entry.Kind == CatBusTripLogKind::FlowerFound) {
        // Filled from the inside out: the count goes into the amount term, and the coloured result
        // then replaces the flower token in the sentence.
        const std::string amount = ReplaceLocalize(Localization::Get(ResolveFlowerAmountTerm(entry.FlowerColor)),
                                                   TripLogCountToken, entry.FlowerAmount);
        text = ReplaceLocalize(text, TripLogFlowerToken, Colorize(amount, TripLogItemColor));
    }
    return isTangled ? Colorize(text, TripLogTangledColor) : text;
}

}  // namespace

std::string FormatTripLog(const CatBusTripLogEntry& entry) {
    const auto terms = ResolveTripLogTerms(entry);
    return terms.empty() ? std::string() : FormatTripLogWith(entry, terms[TermIndexOf(entry, terms.size())]);
}

std::vector<std::string> FormatTripLog(std::span<const CatBusTripLogEntry> entries) {
    std::vector<std::string> lines;
    std::vector<std::string_view> told;
    for (const CatBusTripLogEntry& entry : entries) {
        const auto terms = ResolveTripLogTerms(entry);
        if (terms.empty()) {
            // An empty line holds the place, so that line i still belongs to entry i.
            lines.emplace_back();
            continue;
        }
        // The entry's own sentence, or else the first after it in the list that this log has not told yet.
        const std::size_t own = TermIndexOf(entry, terms.size());
        // Stays the entry's own term if the search finds the whole list told. With three tangled
        // terms and four entries of seed 1, the lines take indexes 1, 2 and 0, and the fourth
        // repeats 1.
        std::string_view term = terms[own];
        for (std::size_t step = 0; step < terms.size(); ++step) {
            const std::string_view next = terms[(own + step) % terms.size()];
            if (std::ranges::find(told, next) != told.end()) continue;
            term = next;
            break;
        }
        told.push_back(term);
        lines.push_back(FormatTripLogWith(entry, term));
    }
    return lines;
}

std::string ResolveCatName(const CatSaveRecord* cat) {
    return cat ? GetCatName(*cat) : std::string();
}

bool ApplyCatGraphic(const Handle<UICatSpine>& view, const CatSaveRecord* cat, CatBusCatAppearance appearance,
                     std::string_view behaviorAnimation) {
    const bool hasCat = cat && cat->CatId > 0;
    SetActive(view, hasCat);
    if (!view || !hasCat) return false;
    const std::vector<int> skinIds = appearance == CatBusCatAppearance::BusUniform
                                         ? std::vector(BusUniformSkinIds.begin(), BusUniformSkinIds.end())
                                         : CatSkinLogic::GetAllEquippedSkinIds(*cat);
    // A silhouette is drawn from the kind alone; costumes, body shape and tail length play no part
    // in it.
    const bool applied = appearance == CatBusCatAppearance::Silhouette
                             ? view->ApplySilhouette(cat->CatId)
                             : view->ApplySkin(cat->CatId, skinIds, cat->BodyShape, cat->TailLength);
    // The view was switched on above, so a failure here leaves it active with no animation started
    // by this call.
    if (!applied) return false;
    // Behaviour, face and tail have tracks of their own, so the three loops run side by side. An
    // empty behaviour name means sitting.
    view->PlayLoopIfNotPlaying(BehaviorTrack, behaviorAnimation.empty() ? BehaviorSitAnimation : behaviorAnimation);
    view->PlayLoopIfNotPlaying(FaceTrack, FaceBlinkAnimation);
    view->PlayLoopIfNotPlaying(TailTrack, TailWagAnimation);
    return true;
}

bool TryGetPreferredFlowerColor(int catId, FlowerColor& color) {
    const CatData* row = GameDataContainer::CatsByIndex().Find(catId);
    color = row ? row->PreferredFlowerColor : FlowerColor::Red;
    return row != nullptr;
}

std::shared_ptr<const Sprite> LoadFlowerIcon(FlowerColor color) {
    return GameItemLogic::GetSprite(ToGameItemType(color), -1);
}

void SetBusShaking(const Handle<TweenAnimation>& shake, bool shaking) {
    if (!shake) return;
    if (shaking) {
        shake->Play();
    } else {
        shake->Rewind();
    }
}

// The caller names the cat it expects at the head of the queue. If the rescue is refused, an error
// is logged and neither the reunion queue nor the analytics hears of it.
bool TryRescueMissingCat(const std::string& expectedCatInstanceId) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return false;
    // Taken before the rescue, since afterwards another cat may stand at the head, and TrackRescue
    // must report this one.
    const auto head = GameLogic::CatBus().TryPeekRescueTarget(*save);
    const auto restored = GameLogic::CatBus().TryRescueHead(*save, expectedCatInstanceId);
    if (!restored) {
        Log::Error("[CatBusUiUtil] 고양이버스 재회 실패 — 대기열 head 가 기대한 고양이와 다릅니다. InstanceId={}",
                   expectedCatInstanceId);
        return false;
    }
    CatBusRescuePresentationQueue::Enqueue(restored->CatInstanceId);
    // The missing count is read after the rescue, so it reports the queue as the rescue left it.
    CatBusAnalytics::TrackRescue(head.get(), GameLogic::CatBus().GetMissingCount(*save),
                                 CatBusClock::NowEpochSeconds());
    return true;
}

}  // namespace qm::CatBusUiUtil
