#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "core/Enum.h"
#include "core/async/Workers.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "platform/localcloud/server/LocalCloud.h"

namespace qm {

QM_ENUM(CloudCallKind, Get, Query, Count, Commit, Function, Auth, Push, RemoteConfig);
/// Unreachable: the server never sees the call. LostReply: it acts, but the caller hears a failure. Stall: neither, so
/// only a time limit ends the wait: the caller's own, or for the calls of a platform client, the client's. Unanswered:
/// it acts, and the caller hears nothing, as when the game is killed before the answer is applied. Refused: the server
/// answers that it will not serve the call now.
QM_ENUM(CloudFault, None, Unreachable, LostReply, Stall, Unanswered, Refused);

namespace detail {

/// Ends on the first frame at which the device's clock has reached the moment.
Task<> ClockReaches(DateTime moment);

template <class T, class Failure>
Task<T> FailAt(DateTime moment, Failure failure) {
    co_await ClockReaches(moment);
    throw failure;
}

}  // namespace detail

struct CloudCall {
    CloudCallKind Kind;
    /// A path (of a batch, its first), or the name of a function or an operation.
    std::string Target;
};

/// The network between this game and the local cloud. It carries every call off the main thread, in order, fails them
/// while the device is offline, and lets a test break any one of them.
class CloudLink {
public:
    CloudLink();

    static CloudLink& Current();

    /// Decides the fate of each call as it is made.
    std::function<CloudFault(const CloudCall&)> Intercept;
    /// Breaks one call: with `skip` 0 the next, with 1 the one after it...
    void FailCall(int skip, CloudFault fault = CloudFault::Unreachable);
    int CallCount() const { return _callCount; }

    /// How long the platform's own clients (the sign-in, authentication, push and remote values) wait on a call that
    /// gets no answer before they fail it as unreachable, as they do on a phone.
    static constexpr TimeSpan ClientTimeLimit = TimeSpan::FromSeconds(20);

    /// How far the server's clock is ahead of the device's.
    TimeSpan ServerClockOffset;
    DateTime ServerNow() const;

    /// Runs `work(LocalCloud&)` on a worker. A call that does not get through, or finds the cloud's file unusable,
    /// fails with `unreachable`, and one that the server refuses with `refused`; any other error of `work` is passed
    /// on.
    template <class Work, class Failure, class T = std::invoke_result_t<Work&, LocalCloud&>>
    Task<T> Send(const CloudCall& call, Failure unreachable, Work work) {
        return Send(call, unreachable, std::move(work), unreachable);
    }
    template <class Work, class Failure, class Refusal, class T = std::invoke_result_t<Work&, LocalCloud&>>
    Task<T> Send(const CloudCall& call, Failure unreachable, Work work, Refusal refused) {
        const CloudFault fault = Judge(call);
        if (fault == CloudFault::Stall) {
            if (!HasClientTimeLimit(call.Kind)) return TaskSource<T>().GetTask();
            return detail::FailAt<T>(Clock::UtcNow() + ClientTimeLimit, std::move(unreachable));
        }
        if (fault == CloudFault::Unanswered) {
            _line->Push([now = ServerNow(), work = std::move(work)](Line& line) {
                try {
                    work(line.Open(now));
                } catch (const std::exception&) {
                    // Nobody hears of it either way.
                }
            });
            RunOnWorker([line = _line] { line->Drain(); }).Forget();
            return TaskSource<T>().GetTask();
        }

        const auto job = std::make_shared<std::packaged_task<T(Line&)>>(
            [fault, now = ServerNow(), work = std::move(work), unreachable = std::move(unreachable),
             refused = std::move(refused)](Line& line) -> T {
                if (fault == CloudFault::Refused) throw refused;
                try {
                    if (fault == CloudFault::None) return work(line.Open(now));
                    if (fault == CloudFault::LostReply) work(line.Open(now));
                } catch (const IoError& error) {
                    ReportUnusable(error);
                }
                throw unreachable;
            });
        _line->Push([job](Line& line) { (*job)(line); });
        return RunOnWorker([line = _line, job] {
            line->Drain();
            return job->get_future().get();
        });
    }

private:
    /// The calls under way. Whichever worker comes first serves them all, so they keep their order.
    class Line {
    public:
        explicit Line(std::filesystem::path file) : _file(std::move(file)) {}

        void Push(std::function<void(Line&)> job);
        void Drain();
        LocalCloud& Open(DateTime now);

    private:
        std::filesystem::path _file;
        std::optional<LocalCloud> _cloud;
        std::mutex _serving;
        std::mutex _queueing;
        std::deque<std::function<void(Line&)>> _jobs;
    };

    CloudFault Judge(const CloudCall& call);
    static bool HasClientTimeLimit(CloudCallKind kind) {
        return kind == CloudCallKind::Auth || kind == CloudCallKind::Push || kind == CloudCallKind::RemoteConfig;
    }
    static void ReportUnusable(const IoError& error);

    std::shared_ptr<Line> _line;
    int _callCount = 0;
};

}  // namespace qm
