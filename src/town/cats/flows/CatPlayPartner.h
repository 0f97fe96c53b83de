#pragma once

#include <string>
#include <vector>

#include "core/Handle.h"

namespace qm {

class CatBehaviorController;
class ICatLifecycleQuery;
class SceneObject;

/// The town cat's side of a game with a toy. Without a lifecycle, or for a cat that is not in town, nothing happens.
namespace CatPlayPartner {

using Lifecycle = Handle<ICatLifecycleQuery>;

/// Whether it is busy at one of the nature objects, where levels are played.
bool IsNatureInteractionCat(const Handle<CatBehaviorController>& cat);
/// The owned cats that are in town and not so busy, in the save's order.
std::vector<std::string> CollectFreeCatInstanceIds(const Lifecycle& lifecycle);
/// One of those; empty when there is none.
std::string ResolveRandomCatInstanceId(const Lifecycle& lifecycle);
Handle<SceneObject> ResolveCatTransform(const Lifecycle& lifecycle, const std::string& catInstanceId);
bool TryEnterCatPlayActionState(const Lifecycle& lifecycle, const std::string& catInstanceId, int catPlayActionId);
/// The cat plays on for a moment after the game.
void ExitCatPlayActionStateDelayed(const Lifecycle& lifecycle, const std::string& catInstanceId);

}  // namespace CatPlayPartner
}  // namespace qm
