#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/localcloud/server/DocumentStore.h"
#include "platform/localcloud/server/ServerRules.h"

/// The records of the server's rules, as documents.
namespace qm::ServerRecords {

std::vector<ServerRules::FriendEdge> LoadEdges(const DocumentStore& store, std::string_view uid);
void StoreEdge(DocumentStore& store, const ServerRules::FriendEdge& edge);
void DeleteEdge(DocumentStore& store, const ServerRules::FriendEdge& edge);

/// What others could still read of a deleted account: its public profile with its weekly entries and its visit
/// snapshot, its friend edges, and its invitation and push state.
void PruneDeletedAccount(DocumentStore& store, std::string_view uid);

ServerRules::InviteState LoadInviteState(const DocumentStore& store, std::string_view uid);
void StoreInviteState(DocumentStore& store, std::string_view uid, const ServerRules::InviteState& state);

std::optional<ServerRules::CouponCampaign> LoadCampaign(const DocumentStore& store, std::string_view id);
void StoreCampaign(DocumentStore& store, std::string_view id, const ServerRules::CouponCampaign& campaign);
std::optional<ServerRules::CouponCode> LoadCode(const DocumentStore& store, std::string_view text);
void StoreCode(DocumentStore& store, std::string_view text, const ServerRules::CouponCode& code);
ServerRules::CouponUses LoadUses(const DocumentStore& store, std::string_view campaignId, std::string_view uid);
void StoreUses(DocumentStore& store, std::string_view campaignId, std::string_view uid,
               const ServerRules::CouponUses& uses);

/// 1, 2, 3... for each counter.
int NextNumber(DocumentStore& store, std::string_view counter);

}  // namespace qm::ServerRecords
