/*
 * Builds the records for cats, their costumes and the costume slots. Each loader passes Keyed a
 * lambda, and the helpers above the loaders turn the harder cells into enums, lists, scales and a
 * whole behaviour profile. Bad cells are treated in two ways. An unknown acquisition source,
 * flower colour or effect type is logged and replaced by a fallback, while an unknown slot type or
 * hidden part throws ArgumentError, which nothing in these functions catches.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/Error.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"

namespace qm::GameDataLoader {
namespace {

// Puts a reversed pair in order by swapping, so 3 and 2 become 2 and 3. Neither value is lost, and
// an equal pair stays as it is.
void EnsureMinMax(float& minimum, float& maximum) {
    if (maximum < minimum) std::swap(minimum, maximum);
}

/// Each column defaults to its field's own value, and none is below its minimum.
struct ProfileReader {
    // The type of the field picks the overload, because a float& cannot bind to an int, nor an
    // int& to a float. A literal such as 1 can therefore be given as the minimum of a float field.
    void operator()(std::string_view column, float& field, float minimum = 0) const {
        field = Row.FloatAtLeast(minimum, column, field);
    }
    // The minimum has no default here, so reading an int field without naming one does not
    // compile.
    void operator()(std::string_view column, int& field, int minimum) const {
        field = Row.IntAtLeast(minimum, column, field);
    }

    // Only a reference, so the reader must not outlive the row. ReadBehaviorProfile keeps it as a
    // local for that reason.
    const TableRow& Row;
};

// Starts from a default-constructed profile and overwrites it column by column, so the defaults
// live in CatBehaviorProfile and not here. A new setting needs its field there and a read line
// here. The limits that a single read cannot express, upper bounds and ordered pairs, come after
// the last read.
CatBehaviorProfile ReadBehaviorProfile(const TableRow& row) {
    // Keeps every speed read below above zero, so that a cell of 0 cannot leave a cat moving
    // without ever getting anywhere.
    constexpr float MinSpeed = 0.1f;
    const ProfileReader read{row};
    CatBehaviorProfile profile;
    read("BehaviorWeightIdle", profile.BehaviorWeightIdle);
    read("BehaviorWeightSleep", profile.BehaviorWeightSleep);
    read("BehaviorWeightGroom", profile.BehaviorWeightGroom);
    read("BehaviorWeightKnead", profile.BehaviorWeightKnead);
    read("BehaviorWeightMove", profile.BehaviorWeightMove);
    // These four durations last at least 1, unlike SleepPreIdleDurationSec below, which takes the
    // default minimum and may be 0.
    read("IdleDurationSec", profile.IdleDurationSec, 1);
    read("IdleSleepDurationSec", profile.IdleSleepDurationSec, 1);
    read("IdleGroomDurationSec", profile.IdleGroomDurationSec, 1);
    read("IdleKneadDurationSec", profile.IdleKneadDurationSec, 1);
    read("SleepPreIdleDurationSec", profile.SleepPreIdleDurationSec);
    read("SleepApproachSpeed", profile.SleepApproachSpeed, MinSpeed);
    read("WalkSpeedMin", profile.WalkSpeedMin, MinSpeed);
    read("WalkSpeedMax", profile.WalkSpeedMax, MinSpeed);
    read("RunSpeedMin", profile.RunSpeedMin, MinSpeed);
    read("RunSpeedMax", profile.RunSpeedMax, MinSpeed);
    // The same number as MinSpeed, but a floor for a weight. It is written out so that a change to
    // the speed floor leaves it alone.
    read("MoveFarBiasWeight", profile.MoveFarBiasWeight, 0.1f);
    // Weights use the default minimum of 0, which allows a single choice to be switched off but
    // never to count negatively.
    read("MoveHeadWeightUp", profile.MoveHeadWeightUp);
    read("MoveHeadWeightDown", profile.MoveHeadWeightDown);
    read("MoveHeadWeightNeutral", profile.MoveHeadWeightNeutral);
    read("MoveTailWeightUp", profile.MoveTailWeightUp);
    read("MoveTailWeightWag", profile.MoveTailWeightWag);
    read("MoveTailWeightDown", profile.MoveTailWeightDown);
    read("MoveOverlayMinDurationSec", profile.MoveOverlayMinDurationSec);
    read("MoveOverlayMaxDurationSec", profile.MoveOverlayMaxDurationSec);
    read("SitHeadWeightUp", profile.SitHeadWeightUp);
    read("SitHeadWeightDown", profile.SitHeadWeightDown);
    read("SitHeadWeightRub", profile.SitHeadWeightRub);
    read("SitHeadWeightNeutral", profile.SitHeadWeightNeutral);
    read("SitTailWeightUp", profile.SitTailWeightUp);
    read("SitTailWeightWag", profile.SitTailWeightWag);
    read("SitTailWeightDown", profile.SitTailWeightDown);
    read("SitOverlayMinDurationSec", profile.SitOverlayMinDurationSec);
    read("SitOverlayMaxDurationSec", profile.SitOverlayMaxDurationSec);
    read("TargetBiasObject", profile.TargetBiasObject);
    read("TargetBiasSocial", profile.TargetBiasSocial);
    read("TargetBiasNature", profile.TargetBiasNature);
    read("TargetBiasPlayAction", profile.TargetBiasPlayAction);
    read("InteractionStartWeight", profile.InteractionStartWeight);
    read("ApproachCautionChancePercent", profile.ApproachCautionChancePercent);
    read("ApproachCautionSec", profile.ApproachCautionSec);
    read("SniffDurationSec", profile.SniffDurationSec);
    read("StartleTransitionBias", profile.StartleTransitionBias);
    read("ReactionRandomness", profile.ReactionRandomness);
    read("InterruptedDurationMinSec", profile.InterruptedDurationMinSec);
    read("InterruptedDurationMaxSec", profile.InterruptedDurationMaxSec);
    read("SocialExecuteDurationSec", profile.SocialExecuteDurationSec);
    read("SocialWeightPawTapFront1Shot", profile.SocialWeightPawTapFront1Shot);
    read("SocialWeightPawHit1Shot", profile.SocialWeightPawHit1Shot);
    read("SocialWeightHiss1Shot", profile.SocialWeightHiss1Shot);
    read("SocialWeightHeadRubLoop", profile.SocialWeightHeadRubLoop);
    read("SocialWeightJumpSurprised1Shot", profile.SocialWeightJumpSurprised1Shot);
    read("InterruptedWeightPawTapFront1Shot", profile.InterruptedWeightPawTapFront1Shot);
    read("InterruptedWeightPawHit1Shot", profile.InterruptedWeightPawHit1Shot);
    read("InterruptedWeightHiss1Shot", profile.InterruptedWeightHiss1Shot);
    read("InterruptedWeightHeadRubLoop", profile.InterruptedWeightHeadRubLoop);
    read("InterruptedWeightJumpSurprised1Shot", profile.InterruptedWeightJumpSurprised1Shot);

    // The reader bounds values only from below, so the upper end of the percentage is set here:
    // 150 becomes 100.
    profile.ApproachCautionChancePercent = std::min(profile.ApproachCautionChancePercent, 100.0f);
    // Pairs are ordered only after both ends are read, since one end may come from the table and
    // the other from the profile's default. Both ends of a pair were read with the same minimum,
    // so a swap cannot take either below it.
    EnsureMinMax(profile.WalkSpeedMin, profile.WalkSpeedMax);
    EnsureMinMax(profile.RunSpeedMin, profile.RunSpeedMax);
    EnsureMinMax(profile.MoveOverlayMinDurationSec, profile.MoveOverlayMaxDurationSec);
    EnsureMinMax(profile.SitOverlayMinDurationSec, profile.SitOverlayMaxDurationSec);
    EnsureMinMax(profile.InterruptedDurationMinSec, profile.InterruptedDurationMaxSec);
    return profile;
}

// A row that gives no text reads as "Stage" and passes quietly. Text that cannot be parsed ends at
// the same member, but with an error that lists the accepted names.
CatAcquisitionSource ReadAcquisitionSource(const TableRow& row) {
    const std::string text = row.Text("AcquisitionSource", "Stage");
    if (const auto source = Cells::ParseEnum<CatAcquisitionSource>(text)) return *source;
    Log::Error("[DataLoader] Invalid AcquisitionSource '{}' in data_cat.csv. Expected one of: {}.", text,
               Cells::MemberNames<CatAcquisitionSource>());
    return CatAcquisitionSource::Stage;
}

FlowerColor ReadPreferredFlowerColor(const TableRow& row, int index) {
    const std::string text = row.Text("PreferredFlowerColor");
    // ParseEnum casts a number to the enum without checking it, so IsDefined is what turns away a
    // number that names no colour. Both failures fall through to the error and to Red.
    if (const auto color = Cells::ParseEnum<FlowerColor>(text); color && IsDefined(*color)) return *color;
    Log::Error("[DataLoader] Invalid PreferredFlowerColor '{}' in data_cat.csv (Index={}). Red 로 폴백.", text, index);
    return FlowerColor::Red;
}

// Throws instead of falling back. LoadCatSkinSlotTypes uses the result as its key, and a
// substitute slot would file the row under the key of another one.
CatSkinSlotType ReadSlotType(const TableRow& row) {
    const std::string text = row.Text("SlotType");
    if (const auto slot = Cells::ParseEnum<CatSkinSlotType>(text)) return *slot;
    throw ArgumentError(fmt::format("[DataLoader] Invalid CatSkinSlotType '{}'. Expected one of: {}.", text,
                                    Cells::MemberNames<CatSkinSlotType>()));
}

// Returns the parts in the order of the cell, each once. With A and B standing for part names, "A;
// B, A" gives A and B. Empty items are skipped, so an empty cell hides nothing, while a single
// unknown name throws and no list is returned.
std::vector<CatPart> ReadHiddenParts(const TableRow& row) {
    std::vector<CatPart> parts;
    for (const std::string& name : SplitAny(row.Text("HiddenParts"), ";,", {.Trim = true, .SkipEmpty = true})) {
        const auto part = Cells::ParseEnum<CatPart>(name);
        if (!part) {
            throw ArgumentError(fmt::format("[DataLoader] Invalid CatPart '{}' in HiddenParts. Expected one of: {}.",
                                            name, Cells::MemberNames<CatPart>()));
        }
        // Compares parsed members and not text, so the same part written in another case, or as a
        // number, is still a repeat.
        if (std::ranges::count(parts, *part) == 0) parts.push_back(*part);
    }
    return parts;
}

/// A scale of zero would hide the costume, and is taken for a cell left unset.
float ReadScale(const TableRow& row, std::string_view column) {
    // The threshold is a few of the smallest steps a float can make, so in effect only zero is
    // replaced by 1. A scale of 0.01 is kept, and so is -1, because the test is on the absolute
    // value.
    const float scale = row.Float(column, 1);
    return std::abs(scale) < 8 * std::numeric_limits<float>::denorm_min() ? 1 : scale;
}

}  // namespace

KeyedTable<CatData> LoadCats(const TableSource& source) {
    // Kept in a local because the lambda needs FileName for the messages of ParseAcquisitionPaths.
    // The lambda captures it by reference, which holds as long as it is called within Keyed.
    const TableFile file(source, "data_cat");
    return file.Keyed("cats", &CatData::Index, [&](const TableRow& row) -> std::optional<CatData> {
        // A cat without a name yields no record. The check comes first, so the other cells of such
        // a row are not parsed and log nothing.
        if (row.Text("Name").empty()) {
            Log::Warning("[DataLoader] Cat name is missing in data_cat.csv");
            return std::nullopt;
        }
        // Read once and reused, so that the messages about flower colour and acquisition paths
        // name the same index as the record.
        const int index = row.Int("Index");
        return CatData{
            .Index = index,
            .Name = row.Text("Name"),
            .Description = row.Text("Description"),
            .IconPath = row.Text("IconPath"),
            .PrefabPath = row.Text("PrefabPath"),
            .AcquisitionSource = ReadAcquisitionSource(row),
            .AcquisitionPaths = Cells::ParseAcquisitionPaths(row.Text("AcquisitionPath"), file.FileName(), index),
            .PreferredFlowerColor = ReadPreferredFlowerColor(row, index),
            .BehaviorProfile = ReadBehaviorProfile(row),
            .HappinessBaseline = row.Int("HappinessBaseline", 50),
            .HappinessGainInterval = row.FloatAtLeast(1, "HappinessGainInterval", 1800),
            .HappinessDrainInterval = row.FloatAtLeast(1, "HappinessDrainInterval", 1800),
            .HappinessOfflineIntervalMultiplier = row.FloatAtLeast(0.01f, "HappinessOfflineIntervalMultiplier", 1),
        };
    });
}

// An unknown EffectType only warns and becomes None, but a bad SlotType or HiddenParts cell
// throws. Each axis of the scale goes through ReadScale separately, so a zero in one axis becomes
// 1 without touching the other two.
KeyedTable<CatSkinData> LoadCatSkins(const TableSource& source) {
    const TableFile file(source, "data_cat_skin");
    return file.Keyed("cat skins", &CatSkinData::Index, [&](const TableRow& row) {
        const int index = row.Int("Index");
        return CatSkinData{
            .Index = index,
            .Comment = row.Text("Comment"),
            .SlotType = ReadSlotType(row),
            .IconPath = row.Text("IconPath"),
            .EffectType =
                Cells::ParseEnumOr(row.Text("EffectType", "None"), "CatSkinEffectType", CatSkinEffectType::None),
            .EffectPrefabPath = row.Text("EffectPrefabPath"),
            .UIEffectMaterialPath = row.Text("UIEffectMaterialPath"),
            .AttachmentLocalPosition = {row.Float("AttachOffsetX"), row.Float("AttachOffsetY"),
                                        row.Float("AttachOffsetZ")},
            .AttachmentLocalScale = {ReadScale(row, "AttachScaleX"), ReadScale(row, "AttachScaleY"),
                                     ReadScale(row, "AttachScaleZ")},
            .HiddenParts = ReadHiddenParts(row),
            .AcquisitionPaths = Cells::ParseAcquisitionPaths(row.Text("AcquisitionPath"), file.FileName(), index),
            .IsSystemOnly = row.Flag("IsSystemOnly"),
        };
    });
}

// Keyed by the slot enum instead of a numeric index, hence the OrderedMap and the explicit AnyKey
// argument. ReadSlotType is shared with LoadCatSkins, so both tables accept the same spellings of
// a slot.
OrderedMap<CatSkinSlotType, CatSkinSlotTypeData> LoadCatSkinSlotTypes(const TableSource& source) {
    const auto parse = [](const TableRow& row) {
        return CatSkinSlotTypeData{
            .SlotType = ReadSlotType(row),
            .Comment = row.Text("Comment"),
            .NameKey = row.Text("NameKey"),
            .ActiveIconPath = row.Text("ActiveIconPath"),
            .SilhouetteIconPath = row.Text("SilhouetteIconPath"),
            .PreviewAnimationName = row.Text("PreviewAnimationName"),
        };
    };
    return TableFile(source, "data_cat_skin_type")
        .Keyed("cat skin slot types", &CatSkinSlotTypeData::SlotType, parse, AnyKey);
}

}  // namespace qm::GameDataLoader
