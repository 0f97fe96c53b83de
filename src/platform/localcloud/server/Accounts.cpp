/*
 * Stores the local cloud's accounts in a table, and signs and checks the tokens that its server
 * issues. Lookups share Select, which leaves out deleted accounts, while Create counts them too.
 * TokenSigner keeps its key in the same kind of database file, so tokens outlive a restart.
 */
#include "platform/localcloud/server/Accounts.h"

#include <fmt/format.h>

#include "core/Encoding.h"
#include "core/Random.h"

namespace qm {
namespace {

constexpr int UidLength = 28;
constexpr int KeyBytes = 32;

std::optional<Account> First(std::vector<Account> accounts) {
    return accounts.empty() ? std::nullopt : std::optional(std::move(accounts.front()));
}

}  // namespace

void Accounts::CreateTables(Database& file) {
    file.Run(
        "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, name TEXT, disabled INTEGER DEFAULT 0,"
        " bypass INTEGER DEFAULT 0, deleted INTEGER DEFAULT 0)");
}

std::string Accounts::EmailOf(std::string_view name) {
    return name.empty() ? "" : fmt::format("{}@quiltmoor.example", name);
}

std::vector<Account> Accounts::Named() const {
    return Select("name != '' ORDER BY name", {});
}

std::optional<Account> Accounts::FindByUid(const std::string& uid) const {
    return First(Select("uid = ?", {uid}));
}

// Accounts without a name share the empty one, so it finds none of them, and FindOrCreate with it
// makes a new account each time.
std::optional<Account> Accounts::FindByName(const std::string& name) const {
    return First(Select("name = ? AND name != ''", {name}));
}

Account Accounts::Create(const std::string& name) {
    // Counts deleted accounts as well. The first "ann" gets its uid from "0:ann"; once she is
    // deleted, the next gets hers from "1:ann" and does not clash with the row that is still
    // there.
    const auto earlier =
        std::get<std::int64_t>(_file.Run("SELECT count(*) FROM accounts WHERE name = ?", {name})[0][0]);
    const std::string uid = ToHex(Sha256(fmt::format("{}:{}", earlier, name))).substr(0, UidLength);
    _file.Run("INSERT INTO accounts(uid, name) VALUES(?, ?)", {uid, name});
    return {uid, name};
}

Account Accounts::FindOrCreate(const std::string& name) {
    const auto found = FindByName(name);
    return found ? *found : Create(name);
}

// Writes the two flags only; a changed name is not saved.
void Accounts::Update(const Account& account) {
    _file.Run("UPDATE accounts SET disabled = ?, bypass = ? WHERE uid = ?",
              {std::int64_t{account.IsDisabled}, std::int64_t{account.BypassesMaintenance}, account.Uid});
}

// The row must stay, because Create derives new uids from the number of rows with a name.
void Accounts::Delete(const std::string& uid) {
    _file.Run("UPDATE accounts SET deleted = 1 WHERE uid = ?", {uid});
}

// The condition is pasted into the SQL after an AND, so values belong in the parameters, and a
// bare OR in it would let deleted accounts through.
std::vector<Account> Accounts::Select(std::string_view condition, const std::vector<SqlValue>& parameters) const {
    const auto sql =
        fmt::format("SELECT uid, name, disabled, bypass FROM accounts WHERE NOT deleted AND {}", condition);
    std::vector<Account> accounts;
    for (const SqlRow& row : _file.Run(sql, parameters)) {
        accounts.push_back({std::get<std::string>(row[0]), std::get<std::string>(row[1]),
                            std::get<std::int64_t>(row[2]) != 0, std::get<std::int64_t>(row[3]) != 0});
    }
    return accounts;
}

TokenSigner::TokenSigner(Database& file) {
    file.Run("CREATE TABLE IF NOT EXISTS secrets(name TEXT PRIMARY KEY, value TEXT)");
    // IGNORE keeps a key that is already there; replacing it would void the tokens signed so far.
    file.Run("INSERT OR IGNORE INTO secrets VALUES('tokens', ?)", {ToHex(SecureRandomBytes(KeyBytes))});
    _key = std::get<std::string>(file.Run("SELECT value FROM secrets WHERE name = 'tokens'")[0][0]);
}

std::string TokenSigner::Sign(TokenUse use, Json claims) const {
    claims.Set("use", static_cast<int>(use));
    const std::string signedPart = ToBase64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + ToBase64Url(claims.Dump());
    return signedPart + "." + SignatureOf(signedPart);
}

// Gives an empty Json for a token that fails a check. One without "exp" does not run out, and one
// whose "exp" equals the current second is already over.
Json TokenSigner::Verify(TokenUse use, std::string_view token, DateTime now) const {
    const std::size_t lastDot = token.rfind('.');
    if (lastDot == std::string_view::npos) return {};
    const std::string_view signedPart = token.substr(0, lastDot);
    // Comes before the parsing, so that only claims signed with this key are decoded.
    if (!ConstantTimeEquals(token.substr(lastDot + 1), SignatureOf(signedPart))) return {};

    Json claims = Json::Parse(FromBase64(signedPart.substr(signedPart.find('.') + 1)).value());
    const bool isOver = claims.Contains("exp") && claims["exp"].AsInt64() <= now.ToUnixSeconds();
    // The signature covers the use, so a token issued for one use is not accepted for another.
    return claims["use"].AsInt() == static_cast<int>(use) && !isOver ? claims : Json();
}

std::string TokenSigner::SignatureOf(std::string_view signedPart) const {
    return ToBase64Url(HmacSha256(_key, signedPart));
}

}  // namespace qm
