#include "core/Handle.h"

#include "core/Error.h"
#include "core/TypeName.h"

namespace qm::detail {

void ThrowDeadHandle(const std::type_info& handleType, bool wasSet) {
    throw DeadHandleError(TypeName(handleType) + (wasSet ? " was used after its object's destruction" : " is empty"));
}

}  // namespace qm::detail
