/*
 * Puts a scriptable provider behind the real pipeline and records what reaches it. The fixture
 * registers a factory for that provider, collects error messages and starts analytics; tests then
 * set the answer or a hook and read the records. Because the fixture owns the provider, its counts
 * and records run on when the engine restarts within a test.
 */
#pragma once

#include <gmock/gmock.h>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/AnalyticsLifecycleManager.h"
#include "analytics/hosting/ProviderRegistry.h"
#include "analytics/pipeline/AnalyticsCoreDependencies.h"
#include "analytics/pipeline/IAnalyticsCore.h"
#include "platform/desktop/DesktopDevice.h"
#include "support/EngineTest.h"

namespace qm {

/// A provider that does as it is told and remembers what it was given.
struct FakeProvider final : IAnalyticsProvider, ISupportsUserProperties {
    std::string_view Name() const override { return "Fake"; }
    // With FailedStarts at 4, the first four starts end without an error yet leave this false.
    bool IsInitialized() const override { return Starts > FailedStarts; }
    Task<> InitializeAsync(ProviderConfig, CancellationToken cancellation) override {
        ++Starts;
        return OnStart ? OnStart(cancellation) : Task<>();
    }
    Task<SendResult> SendAsync(const AnalyticsEvent& event, CancellationToken) override {
        ++Sends;
        // Called before Answer is read, so a hook can change the outcome of its own send.
        if (OnSend) OnSend();
        // Sends counts each attempt, whereas an id is recorded only with a settled answer, so
        // retries leave no duplicates here.
        if (Answer.IsSettled()) Received.push_back(event.SpecEventId);
        return TaskFromResult(Answer);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        Properties.push_back(fmt::format("{}={}", name, value));
    }

    int FailedStarts = 0;
    std::function<Task<>(CancellationToken)> OnStart;
    std::function<void()> OnSend;
    SendResult Answer = SendResult::Ok();

    int Starts = 0;
    int Sends = 0;
    std::vector<std::string> Received;
    std::vector<std::string> Properties;
};

struct FakeFactory final : IProviderFactory {
    explicit FakeFactory(std::shared_ptr<FakeProvider> provider) : Provider(std::move(provider)) {}

    std::shared_ptr<IAnalyticsProvider> Create(const ProviderConfig&) const override { return Provider; }
    const ProviderDescriptor& Describe() const override { return Descriptor; }

    std::shared_ptr<FakeProvider> Provider;
    ProviderDescriptor Descriptor{.Name = "Fake"};
};

/// The real pipeline under its lifecycle manager, in front of one fake provider that outlasts restarts.
class PipelineTest : public EngineTest {
protected:
    static AnalyticsConfig Config() {
        return {.Providers = {{.Name = "fake"}}, .ConsentDefault = ConsentState::GrantedAll()};
    }
    static void SetOnline(bool online) {
        DesktopDevice::Current().SetReachability(online ? Reachability::LocalNetwork : Reachability::NotReachable);
    }
    static std::vector<std::string> Numbered(int count, int first = 0) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back("e" + std::to_string(first + i));
        return ids;
    }
    static void TrackAll(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) Analytics::Track(id);
    }

    void Begin(AnalyticsConfig config = Config()) {
        ProviderRegistry::Register(std::make_shared<FakeFactory>(Provider));
        // Watching starts before Init because a failing start-up can report its error before Begin
        // returns.
        _errorWatch =
            Analytics::OnError().Watch([this](const AnalyticsError& error) { Errors.push_back(error.Message); });
        AnalyticsLifecycleManager::Initialize();
        Analytics::Init(std::move(config));
    }
    void Start(AnalyticsConfig config = Config()) {
        Begin(std::move(config));
        // A failed assertion leaves only this function, and the calling test goes on.
        ASSERT_TRUE(RunUntil([] { return Analytics::GetStatistics().IsInitialized; }, 200));
    }

    // Created once per test and handed to the factory again at each Begin.
    std::shared_ptr<FakeProvider> Provider = std::make_shared<FakeProvider>();
    std::vector<std::string> Errors;

private:
    Subscription _errorWatch;
};

}  // namespace qm
