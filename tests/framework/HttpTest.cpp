/*
 * Sends real HTTP requests over loopback and checks both ends: the text the server received and
 * the outcome the component reported. LoopbackServer answers one request on its own thread for
 * each call of Answer, while HttpTest drives the engine and gathers outcomes in _outcomes through
 * _record. A test arranges the answer first, sends next, then calls Settle, because the outcomes
 * are read only once the workers are idle and a frame has run. Lower-level cases go through Send,
 * which talks to the IHttp port without the component.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "core/async/Workers.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "engine/render/image/ImageCodec.h"
#include "framework/utils/components/HTTPMethods.h"
#include "platform/Ports.h"
#include "platform/desktop/DesktopDevice.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

/// Listens on loopback. A request that it was not told to answer is left waiting.
class LoopbackServer {
public:
    LoopbackServer() {
        // The port is left at zero, so the system picks a free one and test runs side by side do
        // not collide. getsockname below reads back the chosen port, which is why it has to come
        // after bind.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), length), 0);
        listen(_socket, 4);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        Url = fmt::format("http://127.0.0.1:{}/cats", ntohs(address.sin_port));
    }
    ~LoopbackServer() { close(_socket); }

    /// Answers the next request, and gives its text.
    std::future<std::string> Answer(int status, const std::string& body) const {
        // Built before the thread starts, so the thread owns its copy and the caller's body may go
        // away.
        const std::string answer =
            fmt::format("HTTP/1.1 {} X\r\nX-Mood: calm\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body);
        // The thread uses this server's socket. A future from std::async waits in its destructor,
        // so a test's local future ends the thread before the fixture closes the socket.
        return std::async(std::launch::async, [this, answer] {
            pollfd waiting{_socket, POLLIN, 0};
            // Gives up after ten seconds with an empty text, where a bare accept would hang the
            // test if no request came.
            if (poll(&waiting, 1, 10'000) != 1) return std::string();
            const int client = accept(_socket, nullptr, nullptr);
            std::string request;
            // One byte at a time, with the check before each read: the client keeps the connection
            // open for its answer, so reading past the end of the request would block.
            for (char byte = 0; !IsComplete(request) && read(client, &byte, 1) == 1;) request += byte;
            // Without MSG_NOSIGNAL a client that has already hung up could end the whole test
            // process with SIGPIPE.
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
            return request;
        });
    }

    std::string Url;

private:
    // A request is whole when the blank line has come and as many bytes follow it as
    // Content-Length says, or none without that header. For the body {} that is headEnd + 4 + 2.
    static bool IsComplete(const std::string& request) {
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd == std::string::npos) return false;
        size_t bodyLength = 0;
        for (const std::string& line : Split(request, '\n')) {
            if (line.starts_with("Content-Length:")) bodyLength = ParseInt(Split(line, ':')[1]).value();
        }
        return request.size() == headEnd + 4 + bodyLength;
    }

    int _socket = socket(AF_INET, SOCK_STREAM, 0);
};

class HttpTest : public EngineTest {
protected:
    // Keeps a proxy set in the environment from catching the loopback requests.
    HttpTest() { setenv("no_proxy", "127.0.0.1", 1); }

    void Settle() {
        Workers::WaitUntilIdle();
        Tick();
    }
    HttpResponse Send(HttpRequest request) {
        const auto response = Ports::Get<IHttp>().SendAsync(std::move(request));
        Settle();
        return response.Result();
    }

    LoopbackServer _server;
    Handle<HTTPMethods> _http = Make("<HTTPMethods/>")->GetComponent<HTTPMethods>();
    std::vector<std::string> _outcomes;
    HTTPMethods::TextCallback _record = [this](const std::optional<std::string>& error, const std::string& text) {
        _outcomes.push_back(error.value_or("ok") + ": " + text);
    };
};

TEST_F(HttpTest, EachMethodSendsWhatItShould) {
    const auto sent = [&](int status, const std::function<void()>& call) {
        auto request = _server.Answer(status, "purr");
        call();
        Settle();
        return request.get();
    };
    EXPECT_THAT(sent(200, [&] { _http->GET(_server.Url, _record); }), StartsWith("GET /cats "));
    // The value holds & and =, which would split the form if sent raw: they become %26 and %3D,
    // and é becomes its two UTF-8 bytes, %C3%A9.
    EXPECT_THAT(sent(200, [&] { _http->POST(_server.Url, HTTPMethods::Form{{"a", "1&b=é"}, {"c", "2"}}, _record); }),
                AllOf(StartsWith("POST "), HasSubstr("x-www-form-urlencoded"), EndsWith("\r\na=1%26b%3D%C3%A9&c=2")));
    EXPECT_THAT(sent(200, [&] { _http->POST(_server.Url, "{}", _record); }),
                AllOf(HasSubstr("Content-Type: application/json"), EndsWith("\r\n{}")));
    // An error status still hands over the body, hence "HTTP 404: purr" in the outcomes below.
    EXPECT_THAT(sent(404, [&] { _http->DELETE(_server.Url, {{"X-Cat", "Bo"}}, _record); }),
                AllOf(StartsWith("DELETE "), HasSubstr("Content-Type: text/json\r\nX-Cat: Bo\r\n")));
    EXPECT_THAT(_outcomes, testing::ElementsAre("ok: purr", "ok: purr", "ok: purr", "HTTP 404: purr"));
}

TEST_F(HttpTest, APictureArrivesTheRightWayUpAndAnythingElseIsAnError) {
    Bitmap picture(1, 2);
    // Only the second row is coloured. A picture flipped on its way through PNG and texture would
    // show the other row's colour at (0, 1).
    picture.At(0, 1) = Colors::Coral.ToBytes();
    for (const std::string& body : {ImageCodec::EncodePng(picture), std::string("no picture")}) {
        const auto request = _server.Answer(200, body);
        _http->GetTexture(_server.Url, [&](const std::optional<std::string>& error, TextureRef texture) {
            _outcomes.push_back(error ? *error : Color::FromBytes(texture->ReadPixels().At(0, 1)).ToHex());
        });
        Settle();
    }
    EXPECT_THAT(_outcomes, testing::ElementsAre("F2836B", "The data is not an image."));
}

TEST_F(HttpTest, ADestroyedComponentDeliversNothing) {
    const auto request = _server.Answer(200, "purr");
    _http->GET(_server.Url, _record);
    // The request is already under way here and the server still answers it, so the empty list
    // shows that the answer was dropped on arrival.
    _http->DestroyNow();
    Settle();
    EXPECT_TRUE(_outcomes.empty());
}

TEST_F(HttpTest, SilenceLocalFilesSmuggledHeadersAndBeingOfflineAllFail) {
    // Serves only the first Send. The next one connects, since the system completes connections
    // for a listening socket, but gets no answer and runs into its 50 ms limit.
    const auto request = _server.Answer(200, "");
    EXPECT_EQ(Send({.Url = _server.Url}).Headers.GetOr("x-mood", ""), "calm");

    EXPECT_THAT(Send({.Url = _server.Url, .Timeout = TimeSpan::FromMilliseconds(50)}).Failure.value(),
                HasSubstr("Timeout"));
    WriteFileAtomically(TestFolder() / "secret", "secret");
    EXPECT_EQ(Send({.Url = "file://" + (TestFolder() / "secret").string()}).Body, "");
    // Sent as it stands, the line break in the value would start a second header, B.
    EXPECT_EQ(Send({.Url = _server.Url, .Headers = {{"A", "1\r\nB: 2"}}}).Failure, "The request is malformed");
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    EXPECT_EQ(Send({.Url = _server.Url}).Failure, "The device is offline");
}

}  // namespace
}  // namespace qm
