#pragma once

#include <string_view>

#include "platform/localcloud/server/DocumentStore.h"

/// What a game may do with documents. `caller` is the uid in its token, and empty when nobody is signed in.
namespace qm::AccessRules {

bool MayRead(std::string_view caller, const DocumentPath& path, const Json& fields);
/// A query is allowed only if all that it could ever find may be read.
bool MayQuery(std::string_view caller, const DocumentQuery& query);
bool MayWrite(std::string_view caller, const WriteBatch::Write& write, bool isBanned);

/// Whether a ban is in force now.
bool IsBanned(const DocumentStore& store, std::string_view uid);

}  // namespace qm::AccessRules
