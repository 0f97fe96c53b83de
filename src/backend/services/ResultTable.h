#pragma once

#include <span>
#include <string_view>

#include "core/text/Strings.h"

namespace qm {

/// Turns a server's result text into a code: the first row whose text it contains, in any case, decides.
template <class Code>
struct ResultTable {
    struct Row {
        std::string_view Text;
        Code Means;
        bool IsSuccess = false;
    };

    Code MapResult(std::string_view text) const { return Map(text, true); }
    /// An error never means success, though its text may well contain "OK", as "TOKEN" does.
    Code MapError(std::string_view text) const { return Map(text, false); }

    std::span<const Row> Rows;
    /// For any other text.
    Code Failure;

private:
    Code Map(std::string_view text, bool maySucceed) const {
        for (const Row& row : Rows) {
            if ((maySucceed || !row.IsSuccess) && ContainsIgnoreCase(text, row.Text)) return row.Means;
        }
        return Failure;
    }
};

}  // namespace qm
