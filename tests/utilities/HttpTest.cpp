/*
 * Tests version loading and the HTTP client beneath it against a small server running on a thread
 * of the same process. A test starts a server with a canned answer, passes its address to the
 * client, then checks both the parsed result and the raw request that arrived. Each server takes a
 * single connection, so every exchange needs its own. Addresses that must be refused are tested
 * through the exception they raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <thread>

#include "base/UniqueHandle.h"
#include "utilities/Http.h"
#include "utilities/Version.h"

using namespace tav;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Tells the handle wrapper how sockets differ from other Windows handles: the empty value is
// INVALID_SOCKET, not null, and closing goes through closesocket, not CloseHandle.
struct SocketTraits {
    using pointer = SOCKET;
    static pointer invalid() noexcept { return INVALID_SOCKET; }
    static void close(pointer s) noexcept { closesocket(s); }
};
using UniqueSocket = base::UniqueHandle<SocketTraits>;

// A web server on the loopback address that answers one request with a fixed answer and keeps
// what it was sent.
class OneAnswerServer {
public:
    // Leaves the constructor with the socket already listening, so a client may connect at once:
    // its connection waits in the queue even if the thread has not reached accept yet.
    explicit OneAnswerServer(std::string answer) : FAnswer(std::move(answer)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        FListener.reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        // The port stays zero, which asks the system for any free one; getsockname then tells
        // which it was. Parallel runs therefore do not fight over a fixed port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(FListener.get(), 1);
        int len = sizeof addr;
        getsockname(FListener.get(), reinterpret_cast<sockaddr*>(&addr), &len);
        FPort = ntohs(addr.sin_port);
        // Started last, because Serve uses the listener straight away. Starting it here in the
        // body also means that FRequest, declared after the thread, already exists.
        FThread = std::thread([this] { Serve(); });
    }
    // The order matters: wake the thread, join it, and only then close the listener it may be
    // waiting on and shut Winsock down. If the one request was already served, the extra
    // connection is simply never accepted.
    ~OneAnswerServer() {
        // A request of our own ends the wait when the client under test sent none.
        UniqueSocket knock(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(FPort);
        connect(knock.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Closing the connection makes recv in Serve return 0, which ends its loop. With the
        // socket still open, the thread would wait for data and the join below would never return.
        knock.reset();
        FThread.join();
        FListener.reset();
        WSACleanup();
    }
    std::wstring Url(const std::wstring& path) const {
        return L"http://127.0.0.1:" + std::to_wstring(FPort) + path;
    }
    // What arrived; complete once the client has its answer.
    const std::string& Request() const { return FRequest; }

private:
    // Reads one request completely before answering. A request can arrive in several pieces, so
    // the text is gathered until its expected length is known and reached, or the client closes
    // the connection.
    void Serve() {
        UniqueSocket client(accept(FListener.get(), nullptr, nullptr));
        if (!client) return;
        char buf[4096];
        // The largest possible size means "length not known yet" and keeps the loop going until
        // the blank line after the headers has been seen.
        size_t wanted = std::string::npos;
        while (FRequest.size() < wanted) {
            int n = recv(client.get(), buf, sizeof buf, 0);
            if (n <= 0) break;
            FRequest.append(buf, static_cast<size_t>(n));
            const size_t head = FRequest.find("\r\n\r\n");
            if (head != std::string::npos && wanted == std::string::npos) {
                const size_t cl = FRequest.find("Content-Length: ");
                // The total is the header part, the 4 bytes of the blank line, and the body. With
                // the blank line found at 200 and a Content-Length of 40, reading stops at 244.
                // The 16 skips "Content-Length: " itself, and a match beyond the headers belongs
                // to the body and does not count.
                wanted = head + 4 + (cl != std::string::npos && cl < head ? std::stoul(FRequest.substr(cl + 16)) : 0);
            }
        }
        send(client.get(), FAnswer.data(), static_cast<int>(FAnswer.size()), 0);
        shutdown(client.get(), SD_SEND);
    }

    std::string FAnswer;
    UniqueSocket FListener;
    unsigned short FPort = 0;
    std::thread FThread;
    // Written by the server thread without a lock. Serve stops appending before it sends the
    // answer, so a test may read this only after its client call has returned.
    std::string FRequest;
};

// Computes Content-Length from the body, so a test can change the page without counting bytes.
// Connection: close matches a server that takes no second request.
std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST(VersionWeb, NetworkLoadParsesTheWholePage) {
    OneAnswerServer server(Ok("1.4.2"));
    TVersionRec v;
    v.NetworkLoad(server.Url(L"/version.txt"));
    // Passing true prints four parts, so the missing last one shows as 0; without it three are
    // printed, as in "0.0.0" in the last test.
    EXPECT_EQ(v.ToString(true), L"1.4.2.0");
    EXPECT_THAT(server.Request(), StartsWith("GET /version.txt HTTP/1.1\r\n"));
}

TEST(VersionWeb, HtmlLoadAsksPastCachesAndCleansThePage) {
    // The page carries spaces, quotes and a line break around the number. HtmlLoad has to strip
    // them, whereas NetworkLoad takes the page as it is and raises on a lone line break.
    OneAnswerServer server(Ok("  '2.0.1'\r\n"));
    TVersionRec v;
    v.HtmlLoad(server.Url(L"/v?x=1"));
    EXPECT_EQ(v.ToString(true), L"2.0.1.0");
    EXPECT_THAT(server.Request(), StartsWith("GET /v?x=1 HTTP/1.1\r\n"));
    EXPECT_THAT(server.Request(), HasSubstr("\r\nCache-Control: no-cache\r\n"));
}

TEST(VersionWeb, ErrorsReachTheCaller) {
    {
        OneAnswerServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        TVersionRec v;
        // A plain try block instead of EXPECT_THROW, because the status inside the exception is
        // checked too.
        try {
            v.NetworkLoad(server.Url(L"/missing"));
            FAIL() << "a 404 answer must raise";
        } catch (const EHttpError& e) {
            EXPECT_EQ(e.Status(), 404);
        }
    }
    {
        // The whole page is parsed: a line break after the number is not a number.
        OneAnswerServer server(Ok("1.4\n"));
        TVersionRec v;
        EXPECT_THROW(v.NetworkLoad(server.Url(L"/")), EConvertError);
    }
    TVersionRec v;
    EXPECT_THROW(v.NetworkLoad(L"ftp://127.0.0.1/x"), EHttpError);
    EXPECT_THROW(v.NetworkLoad(L"not an address"), EHttpError);
}

TEST(VersionWeb, ServiceQueryPostsJsonOnlyOverTls) {
    {
        // The exchange itself, over the loopback without TLS.
        OneAnswerServer server(Ok("{\"ok\":1}"));
        THttpRequest post;
        post.Method = L"POST";
        post.URL = server.Url(L"/api");
        post.Headers = {{L"Content-Type", L"application/json"}};
        post.Body = "{\"mode\":\"getversion\",\"app\":\"Quillfetch\"}";
        EXPECT_EQ(HttpSend(post), "{\"ok\":1}");
        EXPECT_THAT(server.Request(), StartsWith("POST /api HTTP/1.1\r\n"));
        EXPECT_THAT(server.Request(), HasSubstr("\r\nContent-Type: application/json\r\n"));
        // Expects the body right after the blank line and nothing behind it.
        EXPECT_THAT(server.Request(), testing::EndsWith("\r\n\r\n" + post.Body));
    }
    // APILoad never sends the query over plain HTTP.
    OneAnswerServer server(Ok("{\"version\":\"9.9\"}"));
    TVersionRec v;
    // The refusal comes before any connection, so this server is never asked and its thread ends
    // only through the destructor's own connection.
    EXPECT_THROW(v.APILoad(L"Quillfetch", server.Url(L"/api")), EHttpError);
    EXPECT_EQ(v.ToString(), L"0.0.0");
}
