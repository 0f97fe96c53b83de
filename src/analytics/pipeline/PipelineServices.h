#pragma once

#include <cstdint>
#include <functional>

namespace qm {

/// The pipeline's time in milliseconds: monotonic for ages and retries, wall-clock for snapshots.
class IClock {
public:
    virtual ~IClock() = default;

    virtual std::int64_t NowUnixMs() const = 0;
    virtual std::int64_t NowMonotonicMs() const = 0;
};

class SystemClock final : public IClock {
public:
    std::int64_t NowUnixMs() const override;
    std::int64_t NowMonotonicMs() const override;
};

/// Takes work from a tracking thread to the main one, where every task of the pipeline runs.
class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;

    virtual bool IsMainThread() const = 0;
    /// On the main thread, runs `action` before it returns.
    virtual void Post(std::function<void()> action) = 0;
};

class TaskMainThreadDispatcher final : public IMainThreadDispatcher {
public:
    bool IsMainThread() const override;
    void Post(std::function<void()> action) override;
};

/// For a pipeline that only one thread uses.
class ImmediateMainThreadDispatcher final : public IMainThreadDispatcher {
public:
    bool IsMainThread() const override { return true; }
    void Post(std::function<void()> action) override;
};

}  // namespace qm
