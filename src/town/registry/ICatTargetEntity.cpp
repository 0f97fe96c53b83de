/*
 * Numbers targets from one shared counter, incremented before use, so ids differ.
 */
#include "town/registry/ICatTargetEntity.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<int> lastTargetId;

}  // namespace

ICatTargetEntity::ICatTargetEntity() : _targetId(++*lastTargetId) {}

}  // namespace qm
