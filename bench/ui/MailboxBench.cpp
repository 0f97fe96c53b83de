#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "logic/social/MailLogic.h"
#include "support/BenchWindow.h"
#include "ui/windows/mailbox/MailboxWindow.h"

namespace qm {
namespace {

/// A full mailbox: fifty mails, half of them claimed, each with a title, a text and two gifts.
class BenchMailbox : public BenchWindow {
public:
    BenchMailbox() : BenchWindow("Art/UI/Prefab/Window/MailboxWindow") {
        const std::int64_t now = Clock::UtcNow().ToUnixSeconds();
        std::vector<MailListItem> mails;
        for (int i = 0; i < MailboxWindow::MaxVisibleMailCount; ++i) {
            mails.push_back({.Scope = i % 5 ? MailScope::Personal : MailScope::Global,
                             .Id = fmt::format("mail-{:04}", i),
                             .TitleMap = {{"en", fmt::format("A gift from the town, number {}", i)}},
                             .BodyMap = {{"en", "Thank you for looking after the cats of Quiltmoor."}},
                             .Attachments = {{"Gem", 10 + i}, {"Coin", 100 * i}},
                             .Status = i % 2 ? MailStatus::Claimed : MailStatus::Unclaimed,
                             .ExpiresAtEpochSeconds = now + 3600 * (i + 1),
                             .CreatedAtEpochSeconds = now - 60 * i});
        }
        GameLogic::Mail().SetServerState(std::move(mails), Clock::UtcNow());
    }

    Handle<MailboxWindow> Mailbox() const { return Window.As<MailboxWindow>(); }
};

/// Every change of the mailbox rebuilds its list whole: fifty rows made, filled and laid out.
void MailboxRebuild(benchmark::State& state) {
    BenchMailbox bench;
    int rows = 0;
    for (auto _ : state) {
        rows = bench.Mailbox()->RebuildList();
        bench.Tick();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(MailboxRebuild)->Name("MailboxRebuild/50")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
