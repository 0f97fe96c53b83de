#pragma once

#include <string>

#include "app/auth/AuthManager.h"
#include "platform/Environment.h"
#include "platform/Ports.h"
#include "platform/cloud/CloudPaths.h"
#include "platform/localcloud/CloudLink.h"
#include "platform/localcloud/LocalSignIn.h"
#include "platform/localcloud/server/AuthServer.h"
#include "support/EngineTest.h"

namespace qm {

/// Adds the local cloud to a fixture that runs the engine: `class BackupTest : public WithCloud<RulesTest> {};`
template <class Fixture>
class WithCloud : public Fixture {
protected:
    /// The server's side of the game's cloud file, at the present time.
    LocalCloud& Cloud() {
        if (!_cloud) _cloud.emplace(Environment::Current().CloudFile, Clock::UtcNow());
        _cloud->SetNow(CloudLink::Current().ServerNow());
        return *_cloud;
    }
    /// Its documents, with no access rules in the way.
    DocumentStore Server() { return Cloud().Documents(); }

    std::string UidOf(const std::string& name) { return Cloud().Players().FindOrCreate(name).Uid; }
    AuthCredential CredentialOf(const std::string& name) {
        return {std::string(AuthProviderIds::Google), AuthServer::IssueIdentity(Cloud(), name)};
    }
    /// Signs the game in to the authentication service, and gives the uid.
    std::string SignIn(const std::string& name) {
        this->Await(Auth().SignInAsync(CredentialOf(name)));
        return Auth().CurrentUser()->Uid;
    }
    static IAuthentication& Auth() { return Ports::Get<IAuthentication>(); }
    /// Signs the player in as the game does, through the account session and the chooser's card, and gives the uid.
    std::string SignInAsPlayer(const std::string& name) {
        LocalSignIn::Current().Chooser = [name](const auto&) {
            return TaskFromResult(std::optional<std::string>(name));
        };
        EXPECT_EQ(this->Await(AuthManager::Instance()->SignInAsync(AuthProviderType::Google)),
                  AuthSignInResult::Success);
        return AuthManager::Instance()->UserId();
    }

private:
    std::optional<LocalCloud> _cloud;
};

using CloudTest = WithCloud<EngineTest>;

}  // namespace qm
