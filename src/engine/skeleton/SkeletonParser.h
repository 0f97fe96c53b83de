#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Gives the text of the skeleton file at a resource path, if there is one.
using SkeletonSource = std::function<std::optional<std::string>(std::string_view path)>;

/// Reads a skeleton file and those that it includes. A mistake throws an `Error` that names its file and line.
SkeletonData ParseSkeleton(std::string_view path, const SkeletonSource& source);

}  // namespace qm
