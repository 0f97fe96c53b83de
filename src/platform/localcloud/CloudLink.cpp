/*
 * Decides the fate of each cloud call and runs the queued jobs one at a time, in the order they
 * were pushed. `Drain` holds `_serving` for its whole batch, so a worker whose job was taken by
 * another gets through only once that job is done. The cloud is opened by the first job that needs
 * it and kept for the later ones.
 */
#include "platform/localcloud/CloudLink.h"

#include "core/Log.h"
#include "core/time/Clock.h"
#include "platform/Device.h"
#include "platform/Environment.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(CloudLink, CloudLink);

Task<> detail::ClockReaches(DateTime moment) {
    struct Poll {
        TaskSource<> Source;
        DateTime Moment;

        void operator()() const {
            // Looks again on a later turn by posting a copy of itself, so nothing blocks
            // meanwhile.
            if (Clock::UtcNow() < Moment) return MainThread::Post(*this);
            Source.SetResult();
        }
    };
    const Poll poll{{}, moment};
    MainThread::Post(poll);
    return poll.Source.GetTask();
}

CloudLink::CloudLink() : _line(std::make_shared<Line>(Environment::Current().CloudFile)) {}

CloudLink& CloudLink::Current() {
    return Ports::Get<CloudLink>();
}

void CloudLink::FailCall(int skip, CloudFault fault) {
    // With `skip` 2 the counter reads 2, 1, 0, so the third call fails; after that it is negative
    // and calls pass.
    Intercept = [skip, fault](const CloudCall&) mutable { return skip-- == 0 ? fault : CloudFault::None; };
}

DateTime CloudLink::ServerNow() const {
    return Clock::UtcNow() + ServerClockOffset;
}

CloudFault CloudLink::Judge(const CloudCall& call) {
    ++_callCount;
    // An offline call is counted but never reaches `Intercept`, so it uses up no `skip`.
    if (!Ports::Get<IDevice>().IsOnline()) return CloudFault::Unreachable;
    return Intercept ? Intercept(call) : CloudFault::None;
}

void CloudLink::ReportUnusable(const IoError& error) {
    Log::Warning("[LocalCloud] The cloud's file cannot be used: {}", LocalCloud::ReasonOf(error));
}

void CloudLink::Line::Push(std::function<void(Line&)> job) {
    const std::scoped_lock lock(_queueing);
    _jobs.push_back(std::move(job));
}

void CloudLink::Line::Drain() {
    const std::scoped_lock serving(_serving);
    std::deque<std::function<void(Line&)>> jobs;
    {
        const std::scoped_lock lock(_queueing);
        // Taking the jobs out frees `_queueing` before they run, so a slow job does not hold up
        // `Push`.
        jobs.swap(_jobs);
    }
    for (const auto& job : jobs) job(*this);
}

LocalCloud& CloudLink::Line::Open(DateTime now) {
    if (!_cloud) {
        // The data folder's own file is checked as one named on the command line is: a pipe there would hold the line
        // for good, and another store's would be written into.
        if (const auto refusal = LocalCloud::RefusalOf(_file)) throw IoError(*refusal);
        // If this throws, `_cloud` stays empty and the next job tries again.
        _cloud.emplace(_file, now);
    }
    _cloud->SetNow(now);
    return *_cloud;
}

}  // namespace qm
