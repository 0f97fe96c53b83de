/*
 * Exercises the coupon, friend, invite, mail, ban and boot-gate backends, the classifier of
 * permission errors and the access recorder. Server calls go to a scripted HTTP port, so a test
 * fixes the reply body and can read back what was sent. Document reads go to the test cloud, where
 * a test writes records through Server() and makes a call fail through CloudLink. The log, the
 * documents and the recorded requests carry over from step to step within a test, so the order of
 * its steps matters.
 */
#include "backend/BackendAccessRecorder.h"
#include "backend/documents/account/FirestoreAccountBanBackend.h"
#include "backend/documents/account/FirestoreBootGateBackend.h"
#include "backend/documents/account/FirestoreCouponBackend.h"
#include "backend/documents/database/FirestoreErrorClassifier.h"
#include "backend/documents/social/FirestoreFriendBackend.h"
#include "backend/documents/social/FirestoreInviteBackend.h"
#include "backend/documents/social/FirestoreMailBackend.h"
#include "core/text/Strings.h"
#include "platform/localcloud/LocalCloudApp.h"
#include "support/CloudTest.h"

namespace qm {
namespace {

using Code = CouponRedeemResultCode;
using ServiceBackendsTest = CloudTest;

// Answers with status 400 whatever the body, so a test that expects success shows that the backend
// goes by the body and not by the status.
struct ScriptedHttp final : IHttp {
    Task<HttpResponse> SendAsync(HttpRequest request) override {
        Requests.push_back(request);
        return TaskFromResult(HttpResponse{.Status = 400, .Body = Reply});
    }

    std::string Reply;
    std::vector<HttpRequest> Requests;
};

class ServerCallTest : public CloudTest {
protected:
    ServerCallTest() {
        // The default initializer of `_http` has run before this body, so the port receives a live
        // object that the tests share.
        Ports::Provide<IHttp>(_http);
        SignIn("ann");
    }
    Code Redeem(std::string database = "") {
        return Await(std::make_shared<FirestoreCouponBackend>(database)->RedeemAsync("PURR")).ResultCode;
    }

    std::shared_ptr<ScriptedHttp> _http = std::make_shared<ScriptedHttp>();
};

TEST_F(ServerCallTest, PostsToTheConfiguredDeployment) {
    LocalCloudApp::Current().SetSettings({"cats", "north1", "functions.example"});
    Redeem("dev");
    const HttpRequest request = _http->Requests.at(0);
    // The host is region, dash, project, then the functions domain. The database "dev" becomes the
    // suffix of the function's name, `redeemCouponDev`.
    EXPECT_EQ(request.Method + " " + request.Url, "POST https://north1-cats.functions.example/redeemCouponDev");
    EXPECT_EQ(request.Body, R"({"data":{"code":"PURR"}})");
    EXPECT_EQ(request.Headers.GetOr("Authorization", ""), "Bearer " + Await(Auth().GetIdTokenAsync(false)));

    // Without settings the call must fail before anything is sent, so the count stays at the one
    // request made above.
    LocalCloudApp::Current().SetSettings({});
    EXPECT_EQ(Redeem(), Code::Error);
    EXPECT_EQ(_http->Requests.size(), 1u);
}

TEST_F(ServerCallTest, ReadsEveryShapeOfReply) {
    // The third column is a warning that must be logged once; where it is empty, the count must
    // not move. "COUPON_USED EXPIRED" names two outcomes and must come out as AlreadyUsed, and a
    // bare "OK" in place of the result object is an error.
    const std::tuple<const char*, Code, const char*> cases[] = {
        {R"({"result":{"result":"ok"}})", Code::Redeemed, ""},
        {R"({"result":{"result":"COUPON_USED EXPIRED"}})", Code::AlreadyUsed, ""},
        {R"({"result":{}})", Code::Error, ""},
        {R"({"error":{"status":"NOT_FOUND"}})", Code::NotFound, ""},
        {R"({"error":{"status":"RESOURCE_EXHAUSTED","message":""}})", Code::RateLimited, ""},
        {R"({"error":{"status":"PERMISSION_DENIED","message":"ACCOUNT_BANNED"}})", Code::Banned, ""},
        {R"({"error":{"status":"INTERNAL"}})", Code::Error, "redeemCoupon 오류 응답: INTERNAL /  (HTTP 400)"},
        {R"({"result":"OK"})", Code::Error, "응답 형식 불명"},
        {"<html>", Code::Error, "응답 파싱 실패"},
        {"", Code::Error, "응답 본문 없음"},
    };
    for (const auto& [reply, code, warning] : cases) {
        // The log keeps growing over the loop, so only the difference from this count belongs to
        // the current reply.
        const int before = TestLog::Count(LogLevel::Warning, warning);
        _http->Reply = reply;
        EXPECT_EQ(Redeem(), code) << reply;
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, warning) - before, *warning ? 1 : 0) << reply;
    }
}

TEST_F(ServerCallTest, AnErrorThatContainsOkIsNoSuccess) {
    // "token" contains the letters "ok", so a backend that searched the raw body for that word
    // would report success here.
    _http->Reply = R"({"error":{"status":"INTERNAL","message":"bad token"}})";
    EXPECT_EQ(Redeem(), Code::Error);
    EXPECT_EQ(Await(std::make_shared<FirestoreFriendBackend>()->RemoveFriendAsync("x")).Result,
              FriendActionResult::Failed);
    EXPECT_EQ(Await(std::make_shared<FirestoreInviteBackend>()->CreateReferralAsync("x")).Result,
              InviteReferralResult::Failed);
    EXPECT_EQ(Await(std::make_shared<FirestoreMailBackend>()->ClaimMailAsync("x", MailScope::Personal)).ResultCode,
              MailClaimResultCode::Error);
}

TEST_F(ServiceBackendsTest, ABanRecordIsReadAsItStandsOrNotAtAll) {
    const std::string uid = SignIn("ann");
    const auto read = [&] { return Await(std::make_shared<FirestoreAccountBanBackend>()->ReadAsync(uid)); };
    EXPECT_FALSE(read());
    const DateTime end = DateTime::Utc(2027, 1, 1);
    // The severity is a number where text is expected. It reads as empty and leaves the rest of
    // the ban in force.
    Server().Set(CloudPaths::Ban(uid),
                 Json::Object({{"active", true}, {"severity", 3}, {"expiresAt", Timestamp::Of(end)}}));
    const AccountBanDto ban = read().value();
    EXPECT_EQ(std::tuple(ban.IsActive, ban.Severity, ban.ExpiresAtUtc), std::tuple(true, "", end));
    // A date written as text instead of a timestamp gives no expiry, but the ban is still
    // returned.
    Server().SetField(CloudPaths::Ban(uid), "expiresAt", end.ToRoundTrip());
    EXPECT_FALSE(read().value().ExpiresAtUtc);

    // A failed read must throw and not return empty, because empty is the answer for an account
    // without a ban. The failure is used up by this read, so the next one gets as far as the
    // malformed field.
    CloudLink::Current().FailCall(0);
    EXPECT_THROW(read(), FirestoreException);
    // Unlike severity and expiry, `active` has no fallback: the text "true" is refused, as the
    // record cannot then say whether the ban holds.
    Server().SetField(CloudPaths::Ban(uid), "active", "true");
    EXPECT_THROW(read(), FormatError);
}

TEST_F(ServiceBackendsTest, TheBootGateFailsOpen) {
    const auto read = [&](std::string database = "") {
        return Await(std::make_shared<FirestoreBootGateBackend>(database)->ReadAsync());
    };
    EXPECT_FALSE(read());
    EXPECT_FALSE(read("unknown"));
    const std::string sound = R"({"minVersion":"1.2","storeUrl":"","maintenance":{"enabled":true}})";
    const auto setGate = [&](const std::string& android) {
        Server().Set(CloudPaths::BootGate(),
                     Json::Object({{"ios", Json::Parse(sound)}, {"android", Json::Parse(android)}}));
    };
    // This sound gate is the baseline: it shows that the entry is readable, so the empty results
    // below come from the failed call or the altered field.
    setGate(sound);
    EXPECT_TRUE(read().value().Android.value().IsMaintenanceEnabled);
    CloudLink::Current().FailCall(0);
    EXPECT_FALSE(read());

    // Each fault spoils the android entry alone, yet the whole gate is dropped although ios stays
    // sound. The first replacement takes the quotes along, so `"1.2"` becomes a real null. The
    // last adds a `message` of 5: the field may be absent, as in `sound`, but not of the wrong
    // type.
    const std::pair<std::string, std::string> faults[] = {
        {"null", "android"},
        {ReplaceAll(sound, R"("1.2")", "null"), "android.minVersion"},
        {ReplaceAll(sound, "true", "1"), "android.maintenance.enabled"},
        {ReplaceAll(sound, "true", R"(true,"message":5)"), "android.maintenance.message"}};
    for (const auto& [entry, field] : faults) {
        setGate(entry);
        EXPECT_FALSE(read());
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, "위반: " + field + " — "), 1) << field;
    }
}

TEST(FirestoreErrorClassifierTest, LooksThroughTheCauses) {
    using FirestoreErrorClassifier::TryClassifyPermissionDenied;
    // Taking `inner` by value with its own type lets make_exception_ptr keep that type. The
    // answers are true for a denial, false for a Firestore failure of another kind, and nullopt
    // when no cause decides it.
    const auto causedBy = [](auto inner) { return Error("failed", std::make_exception_ptr(inner)); };
    EXPECT_EQ(TryClassifyPermissionDenied(causedBy(Error("Insufficient Permissions"))), true);
    EXPECT_EQ(TryClassifyPermissionDenied(causedBy(FirestoreException(DocumentStatus::Unavailable, ""))), false);
    EXPECT_EQ(TryClassifyPermissionDenied(causedBy(IoError("disk"))), std::nullopt);
}

TEST_F(ServiceBackendsTest, TheAccessRecorderOutlastsARunOnceASessionHasBegun) {
    namespace Recorder = BackendAccessRecorder;
    const auto file = Environment::Current().DataDir / Recorder::StorageFileName;
    // Fills the recorder to its limit, so the delete recorded below pushes out the oldest record,
    // the one with detail "0".
    for (int i = 0; i < Recorder::MaxRecords; ++i) Recorder::RecordRead("read", 2, std::to_string(i));
    EXPECT_FALSE(exists(file));
    Recorder::BeginSession();
    Recorder::RecordDelete("", -4);

    RestartEngine();
    Recorder::BeginSession();
    const auto records = Recorder::Snapshot();
    // 500 reads and one delete make 501 records. The first is dropped, leaving "1" in front, and
    // the delete's empty name is stored as "?".
    EXPECT_EQ(std::tuple(records.size(), records.front().Detail, records.back().Operation), std::tuple(500u, "1", "?"));
    Recorder::RecordWrite("write", 3);
    const auto totals = Recorder::GetTotals();
    // The totals do not shrink with the dropped record: 500 reads of 2 documents still give 1000.
    // The delete counts as one operation, but its -4 documents count as 0.
    EXPECT_EQ(std::tuple(totals.SessionCount, totals.DocsRead, totals.DeleteOps, totals.DocsDeleted),
              std::tuple(3, 1000, 1, 0));
    EXPECT_EQ(std::pair(Recorder::GetCurrentSession().ReadOps, Recorder::GetCurrentSession().WriteOps),
              std::pair(0, 1));

    Recorder::ResetAll();
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(Recorder::GetTotals().StartUtc);
}

}  // namespace
}  // namespace qm
