#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/Json.h"
#include "core/time/DateTime.h"
#include "platform/Database.h"

namespace qm {

struct Account {
    std::string Uid;
    /// Empty for an anonymous account.
    std::string Name;
    bool IsDisabled = false;
    bool BypassesMaintenance = false;
};

/// The accounts of a local cloud. They are known by name and have no password: whoever can open the file owns them.
class Accounts {
public:
    explicit Accounts(Database& file) : _file(file) {}

    static void CreateTables(Database& file);
    static std::string EmailOf(std::string_view name);

    /// In order of name.
    std::vector<Account> Named() const;
    std::optional<Account> FindByUid(const std::string& uid) const;
    std::optional<Account> FindByName(const std::string& name) const;

    /// The uid follows from the name, so that recorded play repeats, and is new if the name's account was deleted.
    Account Create(const std::string& name);
    Account FindOrCreate(const std::string& name);
    void Update(const Account& account);
    void Delete(const std::string& uid);

private:
    std::vector<Account> Select(std::string_view condition, const std::vector<SqlValue>& parameters) const;

    Database& _file;
};

/// Identity: the account picker's word for a name. Session: kept by a signed-in device. Id: shown to server functions.
enum class TokenUse { Identity, Session, Id };

/// Signs and checks JWTs with a key that is drawn at random for each cloud file.
class TokenSigner {
public:
    /// Draws the key if the file has none.
    explicit TokenSigner(Database& file);

    std::string Sign(TokenUse use, Json claims) const;
    /// The claims; null for a token that is forged, meant for another use, or past its "exp".
    Json Verify(TokenUse use, std::string_view token, DateTime now) const;

private:
    std::string SignatureOf(std::string_view signedPart) const;

    std::string _key;
};

}  // namespace qm
