/*
 * Sends one HTTP request through WinHTTP, blocks until the whole answer is in, and returns the
 * body as raw bytes. HttpSend drives the rest: SplitUrl cuts the address into what the connect and
 * open calls need, HeaderText builds the header block, and StatusOf and ReadBody take the answer
 * apart. The WinHTTP steps depend on each other, from session to connection to request, then send,
 * receive, status and body. Failures leave through Fail as EHttpError, and the handle owners close
 * what was opened on the way out.
 */
#include "utilities/Http.h"

#include <windows.h>
#include <winhttp.h>

#include "base/UniqueHandle.h"
#include "utilities/Utf8.h"

namespace tav {
namespace {

using UniqueInternet = base::UniqueHandle<base::FunctionTraits<HINTERNET, &WinHttpCloseHandle>>;

// A nonzero status goes into both the message and the exception. With 0 the message shows
// GetLastError() instead, while Status() stays 0.
[[noreturn]] void Fail(const char* what, int status = 0) {
    throw EHttpError(std::string(what) + " (error " + std::to_string(status ? status : GetLastError()) + ")", status);
}

struct UrlParts {
    std::wstring Host, Path;
    INTERNET_PORT Port = 0;
    bool Secure = false;
};

UrlParts SplitUrl(const std::wstring& url) {
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into url instead of
    // copying. The parts are not null-terminated, so they must be copied by length, as below.
    c.dwHostNameLength = c.dwUrlPathLength = c.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &c)) Fail("Invalid address");
    if (c.nScheme != INTERNET_SCHEME_HTTP && c.nScheme != INTERNET_SCHEME_HTTPS) Fail("Not an http address");
    UrlParts p;
    p.Host.assign(c.lpszHostName, c.dwHostNameLength);
    p.Path.assign(c.lpszUrlPath, c.dwUrlPathLength);
    p.Path.append(c.lpszExtraInfo, c.dwExtraInfoLength);
    if (p.Path.empty()) p.Path = L"/";
    p.Port = c.nPort;
    p.Secure = c.nScheme == INTERNET_SCHEME_HTTPS;
    return p;
}

// The number flag makes WinHTTP store a DWORD rather than text. If the query fails, status keeps
// its 0, which HttpSend then treats as outside 2xx.
DWORD StatusOf(HINTERNET request) {
    DWORD status = 0, size = sizeof status;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX);
    return status;
}

// Appends block after block until WinHTTP reports 0 bytes available, which marks the end of the
// body. No content length is needed.
std::string ReadBody(HINTERNET request) {
    std::string body;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request, &available)) Fail("Reading the answer failed");
        if (available == 0) return body;
        const size_t at = body.size();
        body.resize(at + available);
        DWORD read = 0;
        if (!WinHttpReadData(request, body.data() + at, available, &read)) Fail("Reading the answer failed");
        // A read may deliver fewer bytes than were announced, so the unused end of the block is
        // cut off before the next one is appended.
        body.resize(at + read);
    }
}

// Each header ends in its own CR LF, as in "Accept: text/plain\r\n". No headers give an empty
// string, which HttpSend replaces by the WinHTTP constant.
std::wstring HeaderText(const THttpRequest& r) {
    std::wstring text;
    for (const auto& [name, value] : r.Headers) text += name + L": " + value + L"\r\n";
    return text;
}

} // namespace

std::string HttpSend(const THttpRequest& r) {
    const UrlParts url = SplitUrl(r.URL);
    // Refused before a session is opened, so nothing goes out over plain http.
    if (r.Tls12Only && !url.Secure) Fail("The address must use https", 0);
    // The three handle owners are declared from parent to child, so they close in reverse order:
    // request, connection, session. Flags of 0 make the session synchronous, and each later call
    // blocks until it is done.
    UniqueInternet session(WinHttpOpen(L"Tavren Software Installer", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) Fail("The HTTP service is not available");
    if (r.Tls12Only) {
        // Set on the session before the connection is made, because the request takes its protocol
        // list from there.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols))
            Fail("TLS 1.2 is not available");
    }
    UniqueInternet connection(WinHttpConnect(session.get(), url.Host.c_str(), url.Port, 0));
    if (!connection) Fail("Cannot connect");
    UniqueInternet request(WinHttpOpenRequest(connection.get(), r.Method.c_str(), url.Path.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              url.Secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) Fail("Cannot make the request");
    const std::wstring headers = HeaderText(r);
    // The body goes out whole in this call, so its size is passed both as the optional data length
    // and as the total length. The cast only satisfies the parameter type.
    if (!WinHttpSendRequest(request.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(headers.size()), const_cast<char*>(r.Body.data()),
                            static_cast<DWORD>(r.Body.size()), static_cast<DWORD>(r.Body.size()), 0))
        Fail("Sending the request failed");
    if (!WinHttpReceiveResponse(request.get(), nullptr)) Fail("No answer");
    const DWORD status = StatusOf(request.get());
    std::string body = ReadBody(request.get());
    // A 404 ends as EHttpError with Status() 404, and the body just read is dropped. The whole 2xx
    // range passes, so a 204 returns its usually empty body.
    if (status < 200 || status > 299) Fail("The server answered with an error", static_cast<int>(status));
    return body;
}

} // namespace tav
