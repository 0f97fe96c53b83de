/*
 * Lets a script drive the player's account through the game's own AuthManager and check what came
 * of it. The account command starts one asynchronous operation, leaves it running, and waits only
 * until a result is written or the game puts something up for the player to answer. The result
 * lands in a single shared string, so account-result speaks of the latest operation alone, while
 * signed-in asks the manager itself.
 */
#include <algorithm>

#include "app/auth/AuthManager.h"
#include "app/gates/BlockingNotice.h"
#include "app/phone/PhoneCard.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "platform/localcloud/LocalSignIn.h"
#include "platform/localcloud/server/Accounts.h"

namespace qm {
namespace {

/// What the last operation came to; empty while it runs.
ProcessState<std::string> lastResult;

template <class Result>
Task<> RecordAsync(Task<Result> operation) {
    // Cleared before the operation is awaited, because the waiting command takes a non-empty
    // string for the end; a result left over from before would end that wait at once.
    lastResult->clear();
    const Result result = co_await operation;
    *lastResult = fmt::format("{}", result);
}

void Operate(Driver& driver, const Arguments& arguments) {
    driver.WaitFor("the account manager", &AuthManager::HasInstance);
    const auto auth = AuthManager::Instance();

    auto& chooser = LocalSignIn::Current().Chooser;
    // Puts the chooser back on every way out, also when a wait throws, so a name given to one
    // command does not choose for the next.
    const ScopeGuard restore([&chooser, usual = chooser] { chooser = usual; });
    if (arguments.Count() > 1) {
        chooser = [name = std::optional(arguments.Text(1))](const auto&) { return TaskFromResult(name); };
    }

    // The order has to match the words given to Choice below, whose place picks the entry: abandon
    // is 2, the sign-out with true. Being lambdas, the operations not picked never start.
    const std::array<std::function<Task<>()>, 5> operations{
        [&] { return RecordAsync(auth->SignInAsync(AuthProviderType::Google)); },
        [&] { return RecordAsync(auth->SignOutAsync(false)); }, [&] { return RecordAsync(auth->SignOutAsync(true)); },
        [&] { return RecordAsync(auth->RequestBackupAsync()); },
        [&] { return RecordAsync(auth->DeleteAccountAsync()); }};
    operations[arguments.Choice(0, {"sign-in", "sign-out", "abandon", "backup", "delete"})]().Forget();
    driver.WaitFor("its result", [] {
        return !lastResult->empty() || !Scenes::FindComponents<PhoneCard>().empty() ||
               BlockingNotice::IsConfirmWindowOnTop();
    });
}
QM_COMMAND("account", "sign-in|sign-out|abandon|backup|delete [NAME to choose]: runs until it ends or asks the player",
           Operate);

Finding HasResult(Driver&, const Arguments& arguments) {
    return {*lastResult == arguments.Text(0), *lastResult};
}
QM_CONDITION("account-result", "RESULT: of the last 'account', as Success, Cancelled or true", HasResult);

Finding IsSignedIn(Driver&, const Arguments& arguments) {
    // Before there is a manager, nobody counts as signed in.
    const std::string email = AuthManager::HasInstance() ? AuthManager::Instance()->Email() : "";
    return {arguments.Count() > 0 ? email == Accounts::EmailOf(arguments.Text(0)) : !email.empty(), email};
}
QM_CONDITION("signed-in", "[NAME]: somebody, or that player, is", IsSignedIn);

}  // namespace
}  // namespace qm
