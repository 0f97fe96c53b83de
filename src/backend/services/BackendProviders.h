#pragma once

#include <functional>
#include <string>

namespace qm {

class ICouponBackend;
class IFriendBackend;
class IInviteBackend;
class IMailBackend;
class IPushTokenBackend;

/// Hands out the one backend of a kind, made on first use: the real one, unless a test has put an in-memory one in its
/// place with `Ports::Provide`. Await its `InitializeAsync` before anything else.
template <class Backend>
class BackendProvider {
public:
    static Backend& Instance();
    /// Tells an in-memory backend who is signed in. The real ones ask the authentication service.
    static void ConfigureIdentity(std::function<std::string()> callerUidProvider);
};

using CouponBackendProvider = BackendProvider<ICouponBackend>;
using FriendBackendProvider = BackendProvider<IFriendBackend>;
using InviteBackendProvider = BackendProvider<IInviteBackend>;
using MailBackendProvider = BackendProvider<IMailBackend>;
using PushTokenBackendProvider = BackendProvider<IPushTokenBackend>;

}  // namespace qm
