#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "data/types/GameItem.h"

namespace qm {

class Image;
class SceneObject;
struct Sprite;
class TweenAnimation;
class UICatSpine;
struct CatBusTripLogEntry;
struct CatSaveRecord;

/// A silhouette is the kind's shape in one colour, for a cat the player has still to meet.
enum class CatBusCatAppearance { OwnCostumes, BusUniform, Silhouette };

/// What the screens that show the cat bus's passengers have in common.
namespace CatBusUiUtil {

inline constexpr std::array BusUniformSkinIds{1041, 2041, 3041};
inline constexpr int BehaviorTrack = 0, FaceTrack = 1, TailTrack = 2;
inline constexpr std::string_view BehaviorSitAnimation = "behavior@sit_loop";
inline constexpr std::string_view FaceBlinkAnimation = "face@blink_loop";
inline constexpr std::string_view TailWagAnimation = "tail@wag_front_loop";
inline constexpr std::string_view BehaviorStruggleAnimation = "behavior@struggle_loop";

inline constexpr std::string_view TripLogNameToken = "NAME";
inline constexpr std::string_view TripLogCountToken = "COUNT";
inline constexpr std::string_view TripLogFlowerToken = "FLOWER";
inline constexpr std::string_view TripLogNameColor = "#5064E7";
inline constexpr std::string_view TripLogItemColor = "#D000FF";
inline constexpr std::string_view TripLogTangledColor = "#FF3D00";

inline constexpr std::array<std::string_view, 10> TripLogFlavorTerms{
    "UI/CatBus/Trip/Log/Flavor/1", "UI/CatBus/Trip/Log/Flavor/2", "UI/CatBus/Trip/Log/Flavor/3",
    "UI/CatBus/Trip/Log/Flavor/4", "UI/CatBus/Trip/Log/Flavor/5", "UI/CatBus/Trip/Log/Flavor/6",
    "UI/CatBus/Trip/Log/Flavor/7", "UI/CatBus/Trip/Log/Flavor/8", "UI/CatBus/Trip/Log/Flavor/9",
    "UI/CatBus/Trip/Log/Flavor/10"};
inline constexpr std::array<std::string_view, 2> TripLogRedFlowerTerms{"UI/CatBus/Trip/Log/Flower/Red/1",
                                                                       "UI/CatBus/Trip/Log/Flower/Red/2"};
inline constexpr std::array<std::string_view, 2> TripLogYellowFlowerTerms{"UI/CatBus/Trip/Log/Flower/Yellow/1",
                                                                          "UI/CatBus/Trip/Log/Flower/Yellow/2"};
inline constexpr std::array<std::string_view, 2> TripLogBlueFlowerTerms{"UI/CatBus/Trip/Log/Flower/Blue/1",
                                                                        "UI/CatBus/Trip/Log/Flower/Blue/2"};
inline constexpr std::array<std::string_view, 3> TripLogTangledTerms{
    "UI/CatBus/Trip/Log/Tangled/1", "UI/CatBus/Trip/Log/Tangled/2", "UI/CatBus/Trip/Log/Tangled/3"};

/// The sentence of one line of a trip's log, as rich text. The same entry always gives the same sentence. The cat's
/// name is typed by the player, so it shows exactly as typed, whatever it holds.
std::string FormatTripLog(const CatBusTripLogEntry& entry);
/// The sentences of a trip's log in its order. One trip never tells the same sentence twice while its kind has one
/// left untold: an entry whose sentence came earlier takes the next one after it. A log revealed up to some point is
/// the beginning of the whole log, so each line keeps its sentence as the trip goes on.
std::vector<std::string> FormatTripLog(std::span<const CatBusTripLogEntry> entries);
/// Empty for a kind that has no sentences.
std::span<const std::string_view> ResolveTripLogTerms(const CatBusTripLogEntry& entry);
std::string_view ResolveFlowerAmountTerm(FlowerColor color);
/// Wraps the text in a colour tag; an empty text stays empty.
std::string Colorize(std::string_view text, std::string_view hexColor);

/// Empty for no cat.
std::string ResolveCatName(const CatSaveRecord* cat);
/// Shows the cat blinking and wagging, or switches the view off when there is none.
bool ApplyCatGraphic(const Handle<UICatSpine>& view, const CatSaveRecord* cat, CatBusCatAppearance appearance,
                     std::string_view behaviorAnimation = BehaviorSitAnimation);
/// The kind's preferred colour; false, with red, when its row is missing.
bool TryGetPreferredFlowerColor(int catId, FlowerColor& color);
std::shared_ptr<const Sprite> LoadFlowerIcon(FlowerColor color);
/// The bus's shudder on the way; stopped, it stands as it was.
void SetBusShaking(const Handle<TweenAnimation>& shake, bool shaking);

/// Brings the first of the missing cats home, if it is that one, and queues its reunion.
bool TryRescueMissingCat(const std::string& expectedCatInstanceId);

}  // namespace CatBusUiUtil
}  // namespace qm
