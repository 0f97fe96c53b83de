/*
 * Keeps one slot for each kind of backend, holding the shared instance and the function that tells
 * who is calling. The instance is fetched from the ports on first use, and the identity reaches it
 * only if it is an in-memory one.
 */
#include "backend/services/BackendProviders.h"

#include "backend/documents/account/FirestoreCouponBackend.h"
#include "backend/documents/account/FirestorePushTokenBackend.h"
#include "backend/documents/social/FirestoreFriendBackend.h"
#include "backend/documents/social/FirestoreInviteBackend.h"
#include "backend/documents/social/FirestoreMailBackend.h"
#include "backend/fake/FakeBackend.h"
#include "platform/Ports.h"

namespace qm {
namespace {

template <class Backend>
struct Slot {
    // Called both when the backend is made and when the identity is set, so the two may happen in
    // either order. The cast gives null for a real backend and for an empty slot, and then nothing
    // happens.
    void HandOverIdentity() const {
        auto* fake = dynamic_cast<FakeBackend*>(Held.get());
        if (fake && CallerUidProvider) fake->CallerUidProvider = CallerUidProvider;
    }

    std::shared_ptr<Backend> Held;
    std::function<std::string()> CallerUidProvider;
};

template <class Backend>
ProcessState<Slot<Backend>> slot;

}  // namespace

QM_DESKTOP_PORT(ICouponBackend, FirestoreCouponBackend);
QM_DESKTOP_PORT(IFriendBackend, FirestoreFriendBackend);
QM_DESKTOP_PORT(IInviteBackend, FirestoreInviteBackend);
QM_DESKTOP_PORT(IMailBackend, FirestoreMailBackend);
QM_DESKTOP_PORT(IPushTokenBackend, FirestorePushTokenBackend);

template <class Backend>
Backend& BackendProvider<Backend>::Instance() {
    if (!slot<Backend>->Held) {
        slot<Backend>->Held = Ports::Share<Backend>();
        slot<Backend>->HandOverIdentity();
    }
    return *slot<Backend>->Held;
}

template <class Backend>
void BackendProvider<Backend>::ConfigureIdentity(std::function<std::string()> callerUidProvider) {
    slot<Backend>->CallerUidProvider = std::move(callerUidProvider);
    slot<Backend>->HandOverIdentity();
}

// The member definitions are visible only in this source file, so a new kind of backend needs its
// own line here, or its callers will not link.
template class BackendProvider<ICouponBackend>;
template class BackendProvider<IFriendBackend>;
template class BackendProvider<IInviteBackend>;
template class BackendProvider<IMailBackend>;
template class BackendProvider<IPushTokenBackend>;

}  // namespace qm
