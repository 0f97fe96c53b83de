/*
 * Declares the plain table row of a tutorial, without any behaviour.
 */
#pragma once

#include <string>

namespace qm {

struct TutorialData {
    int Index = 0;
    std::string Comment{};
};

}  // namespace qm
