#pragma once
// HTTP requests through the system's HTTP service, for the version service operations.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tav {

// A transport failure, a refused protocol, or an answer whose status is not 2xx.
class EHttpError : public std::runtime_error {
public:
    EHttpError(const std::string& message, int status) : std::runtime_error(message), FStatus(status) {}
    int Status() const noexcept { return FStatus; }  // 0 when no answer came

private:
    int FStatus;
};

struct THttpRequest {
    std::wstring Method = L"GET";
    std::wstring URL;
    std::vector<std::pair<std::wstring, std::wstring>> Headers;
    std::string Body;
    bool Tls12Only = false;  // https only, and TLS 1.2 as the only protocol version
};

// The answer's body. Redirects are followed (never from https to http).
std::string HttpSend(const THttpRequest& request);

} // namespace tav
