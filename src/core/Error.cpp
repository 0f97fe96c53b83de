#include "core/Error.h"

#include <fmt/format.h>

namespace qm {

std::string Describe(const std::exception& error) {
    const auto* ours = dynamic_cast<const Error*>(&error);
    std::string text = fmt::format("{}: {}", ours ? ours->Kind() : "exception", error.what());
    if (ours && ours->Inner()) text += " <- " + Describe(ours->Inner());
    return text;
}

std::string Describe(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return Describe(known);
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace qm
