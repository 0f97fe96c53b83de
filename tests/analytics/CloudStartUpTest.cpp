/*
 * Drives the shared cloud start-up check on a simulated clock. The fixture swaps the platform's
 * check for one that counts its calls and returns a task which the test settles by hand, so a test
 * decides when and how a check ends. Reports are compared as whole texts, which pins outcome,
 * detail and retry time together.
 */
#include "analytics/providers/FirebaseInitializer.h"
#include "platform/desktop/DesktopCloudServices.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using Outcome = FirebaseInitializationOutcome;

class CloudStartUpTest : public EngineTest {
protected:
    CloudStartUpTest() {
        DesktopCloudServices::Current().Check = [this] {
            ++Checks;
            return Answer.GetTask();
        };
    }

    std::string Ask() { return ToString(Await(FirebaseInitializer::EnsureInitializedReportAsync())); }
    static void Wait(int milliseconds) { Clock::Advance(TimeSpan::FromMilliseconds(milliseconds)); }

    int Checks = 0;
    TaskSource<DependencyStatus> Answer;
};

TEST_F(CloudStartUpTest, CallersShareOneCheckAndAreReleasedWhileItRunsOn) {
    const CancellationSource impatience;
    const auto impatient = FirebaseInitializer::EnsureInitializedAsync(impatience.Token());
    const auto patient = FirebaseInitializer::EnsureInitializedReportAsync();
    impatience.Cancel();
    EXPECT_TRUE(impatient.IsCancelled());
    // Together with the 0.2 s allowed below, this brackets the 25 s limit.
    RunFor(24.9f);
    EXPECT_FALSE(patient.IsDone());
    EXPECT_EQ(Await(patient, 0.2f).Outcome, Outcome::TimedOut);
    EXPECT_EQ(Ask(), "TimedOut (status=UnavailableOther, detail=logical_timeout_ms=25000, retryInMs=0)");

    Answer.SetResult(DependencyStatus::Available);
    EXPECT_EQ(Ask(), "Succeeded (status=Available, detail=cached_success, retryInMs=0)");
    EXPECT_EQ(Checks, 1);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "finished after its logical timeout"), 1);
}

TEST_F(CloudStartUpTest, FourFailuresOpenTheCircuitUntilATrialSucceeds) {
    TestLog::AllowErrors("[FirebaseInitializer]");
    Answer.SetError(IoError("gone"));
    Ask();
    // Half of the 1000 ms wait is over, so the stored failure comes back with 500 ms left and no
    // new check runs.
    Wait(500);
    EXPECT_EQ(Ask(), "Failed (status=UnavailableOther, detail=dependency_check_threw:IoError:gone, retryInMs=500)");
    EXPECT_EQ(Checks, 1);

    // The check reads this member when called, so a fresh source serves the next check.
    Answer = {};
    Answer.SetResult(DependencyStatus::UnavailableMissing);
    for (int failure = 2; failure <= 4; ++failure) {
        EXPECT_EQ(FirebaseInitializer::InitializationState(), FirebaseInitializationState::Failed);
        Wait(1000);
        Ask();
    }
    Wait(10'000);
    EXPECT_EQ(Ask(),
              "CircuitOpen (status=UnavailableMissing, detail=circuit_open:retry_in_ms=290000;"
              "last=dependency_status=UnavailableMissing;circuit_opened:retry_in_ms=300000, retryInMs=290000)");
    // With the 10 s above this completes the 300 s. One trial is let through, and its failure
    // reopens the circuit for the full time.
    Wait(290'000);
    EXPECT_TRUE(Ask().ends_with("retryInMs=300000)"));
    EXPECT_EQ(Checks, 5);

    Answer = {};
    Answer.SetResult(DependencyStatus::Available);
    Wait(300'000);
    EXPECT_EQ(Ask(), "Succeeded (status=Available, detail=dependencies_available, retryInMs=0)");
}

}  // namespace
}  // namespace qm
