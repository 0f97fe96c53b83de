/*
 * Shows one tile object on the stage, painted in a palette and, if asked, with a cat on each of
 * its slots. Setup empties the stage, spawns the object, sizes the camera, seats the cats and last
 * starts the object's own animation. The behaviour controller found on the spawned object supplies
 * slots, positions and sorting to the later steps, which are skipped without it.
 */
#include "ui/preview/TileObjectPreviewController.h"

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/visuals/TileObjectLayoutSpawnUtil.h"
#include "town/visuals/TileObjectRecolorView.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/TileObjectWorldCatSpineBinding.h"

namespace qm {

QM_COMPONENT(TileObjectPreviewController);

namespace {

constexpr int FallbackCatId = 1000;

/// The kinds of the player's cats in a random order; never empty.
std::vector<int> ShuffledCatIds() {
    std::vector<int> ids;
    if (const PlayerSaveData* save = FindCurrentSave()) {
        for (const auto& cat : save->Cats()) ids.push_back(cat->CatId);
    }
    Random::Shared().Shuffle(ids);
    // Callers take an index modulo the size of this list, so an empty one would divide by zero.
    return ids.empty() ? std::vector{FallbackCatId} : ids;
}

bool IsCatFlipped(const SeatSettings& seat, int slot, bool isObjectFlipped) {
    // Without a fixed direction the cats alternate by slot: 0 is not flipped, 1 is, 2 is not.
    if (seat.ForcedFacingDirection == InteractionFacingDirection::Random) return slot % 2 == 1;
    // A fixed direction allows for the object's own flip: Right on an unflipped object gives true
    // and flips the cat, while Right on a flipped object gives false.
    return (seat.ForcedFacingDirection == InteractionFacingDirection::Right) != isObjectFlipped;
}

int SortingOffset(const SeatSettings& seat) {
    if (seat.SortingMode == InteractionSortingMode::OrderInLayer) return seat.OrderInLayer;
    // One step behind the object or one step in front of it; every mode other than Behind and
    // OrderInLayer lands in front.
    return seat.SortingMode == InteractionSortingMode::Behind ? -1 : 1;
}

}  // namespace

void TileObjectPreviewController::Setup(int tileObjectIndex, bool includeCats, int paletteId) {
    // Comes before the lookup, so an unknown index leaves an empty stage and not the previous
    // object.
    Cleanup();
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObjectIndex);
    if (!data) return Log::Warning("[TileObjectPreviewController] TileObjectData not found. Index={}", tileObjectIndex);

    SpawnTileObject(*data, paletteId);
    ApplyCameraSize(data->PreviewCameraOrthoSize);
    if (!_behavior) return;
    if (includeCats) SpawnSlotCats();
    // Started after the cats are seated, because Seat subscribes riding cats to the skeleton's
    // events, and they should be listening when the animation begins.
    if (_behavior->HasSkeletalInteraction()) _behavior->PlayInteractionAnimation();
}

void TileObjectPreviewController::SetPalette(std::span<const Color32> palette, int slotCount) {
    if (palette.empty() || !_behavior) return;
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(_behavior->TileObjectId());
    // The recolouring component is added on first use and reused for later palettes. _instance is
    // set whenever _behavior is, since SpawnTileObject and Cleanup handle them together.
    if (data && data->IsPaintable) _instance->GetOrAddComponent<TileObjectRecolorView>()->Apply(palette, slotCount);
}

void TileObjectPreviewController::Cleanup() {
    // The cats go before the object, as a riding cat is bound to the object's behaviour.
    for (const auto& cat : std::exchange(_cats, {})) DestroyCat(cat);
    DestroyObject(std::exchange(_instance, nullptr));
    _behavior = nullptr;
}

void TileObjectPreviewController::Bind(Fields& fields) {
    PreviewStage::Bind(fields);
    fields.Value("_testTileObjectIndex", _testTileObjectIndex);
}

void TileObjectPreviewController::Start() {
    if (_testTileObjectIndex < 1) return;
    // A scene that is started by itself may not have loaded the game data yet.
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();
    Setup(_testTileObjectIndex, true, PaintPaletteIds::Grayscale);
}

void TileObjectPreviewController::SpawnTileObject(const TileObjectData& data, int paletteId) {
    if (data.PrefabPath.empty()) {
        return Log::Warning("[TileObjectPreviewController] PrefabPath is empty. Index={}", data.Index);
    }
    const TemplateRef art = Template::Load(data.PrefabPath);
    if (!art) return Log::Warning("[TileObjectPreviewController] Template not found. Path={}", data.PrefabPath);
    _instance = Spawn(*art);
    _behavior = TileObjectLayoutSpawnUtil::InitializeBehaviorController(*_instance, data, Vec3Int(0));
    TileObjectLayoutSpawnUtil::ApplyPalette(*_instance, data, paletteId);
}

void TileObjectPreviewController::SpawnSlotCats() {
    const std::vector<int> catIds = ShuffledCatIds();
    for (int slot = 0; slot < _behavior->TotalSlotCount(); ++slot) {
        const auto cat = SpawnCat();
        // A missing cat template would fail for each slot alike, so the first failure ends the
        // seating.
        if (!cat) return;
        // Cats repeat when there are more slots than cats: two cats on five slots sit as 0, 1, 0,
        // 1, 0 in the shuffled list.
        Seat(*cat, catIds[slot % catIds.size()], slot);
        _cats.push_back(cat);
    }
}

void TileObjectPreviewController::Seat(WorldCatSpine& cat, int catId, int slot) const {
    // An object with a skeletal interaction carries its cats on a bone, and its slots' positions
    // and clips are not used.
    const bool rides = _behavior->HasSkeletalInteraction();
    const auto place = rides ? _behavior->TryGetCatBoneWorldPosition() : _behavior->TryGetSlotWorldPosition(slot);
    // Without a known place the cat stands at the object's own position, and its depth below
    // becomes 0.
    cat.Object().SetPosition(place.value_or(_behavior->Object().Position()));

    const SeatSettings& seat = _behavior->GetSettingsForSlot(slot);
    const std::string clip = rides ? "" : _behavior->TryGetSpriteAnimationNameForSlot(slot).value_or("");
    cat.Setup(catId, clip, IsCatFlipped(seat, slot, _behavior->IsFlippedX()),
              _behavior->GetCurrentSortingOrder() + SortingOffset(seat));
    for (const auto& renderer : cat.Object().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // Runs after Setup, over inactive renderers too, so that all parts of the cat share the
        // depth of its seat.
        renderer->SetSortingDepth(place ? SeatSortingDepth(*place) : 0);
    }
    if (!rides) return;

    // The position set above is only the starting point for a riding cat; the binding ties it to
    // the object's bone and events from here on.
    const auto binding = cat.Object().GetOrAddComponent<TileObjectWorldCatSpineBinding>();
    binding->SetBoneBindingTarget(_behavior);
    binding->SubscribeTileObjectSpineEvents(_behavior->SkeletalAnimation());
}

}  // namespace qm
