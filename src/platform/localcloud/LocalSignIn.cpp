/*
 * Signs in with a named account of the local cloud and remembers the name in a device file. The
 * interactive way lists the accounts, lets Chooser pick and asks the cloud for an identity; the
 * silent way repeats the last step with the remembered name.
 */
#include "platform/localcloud/LocalSignIn.h"

#include "core/text/Strings.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"
#include "platform/localcloud/CloudLink.h"
#include "platform/localcloud/server/AuthServer.h"

namespace qm {
namespace {

constexpr std::string_view FileName = "chosen-account";

template <class Work>
auto Ask(const char* operation, Work work) {
    return CloudLink::Current().Send({CloudCallKind::Auth, operation}, SignInError(SignInStatus::NetworkError),
                                     std::move(work), SignInError(SignInStatus::InternalError));
}

std::vector<std::string> AccountNames(LocalCloud& cloud) {
    std::vector<std::string> names;
    for (const Account& account : cloud.Players().Named()) names.push_back(account.Name);
    return names;
}

Task<SignInUser> IdentifyAsync(const std::string& name) {
    return Ask("identify", [name](LocalCloud& cloud) {
        return SignInUser{Accounts::EmailOf(name), AuthServer::IssueIdentity(cloud, name)};
    });
}

}  // namespace

QM_DESKTOP_PORT(IGoogleSignIn, LocalSignIn);

LocalSignIn& LocalSignIn::Current() {
    return Ports::GetAs<IGoogleSignIn, LocalSignIn>();
}

Task<SignInUser> LocalSignIn::SignInAsync() {
    RequireConfiguration();
    const auto choice = co_await Chooser(co_await Ask("accounts", AccountNames));
    if (!choice) throw SignInError(SignInStatus::Canceled);
    // " ann " becomes "ann", and a choice of blanks alone is an invalid account, not a
    // cancellation.
    const std::string name = Trim(*choice);
    if (name.empty()) throw SignInError(SignInStatus::InvalidAccount);

    const SignInUser user = co_await IdentifyAsync(name);
    // Stored only once the cloud has issued the identity, so a failed attempt leaves the earlier
    // name for silent sign-in.
    DeviceFile::Store(FileName, Json::Object({{"name", name}}));
    co_return user;
}

Task<SignInUser> LocalSignIn::SignInSilentlyAsync() {
    RequireConfiguration();
    const std::string name = DeviceFile::Load(FileName)["name"].StringOr();
    if (name.empty()) throw SignInError(SignInStatus::SignInRequired);
    co_return co_await IdentifyAsync(name);
}

// Forgets the name without calling the cloud; the next silent sign-in then fails with
// SignInRequired.
void LocalSignIn::SignOut() {
    DeviceFile::Store(FileName, Json::Object());
}

void LocalSignIn::RequireConfiguration() const {
    if (!Configuration) throw SignInError(SignInStatus::DeveloperError);
}

}  // namespace qm
