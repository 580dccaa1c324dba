// The web operations of TVersionRec live apart from the rest of the unit so that a program that
// never calls them does not link the HTTP client or import its system library.
#include "utilities/Http.h"
#include "utilities/Json.h"
#include "utilities/Utf8.h"
#include "utilities/Version.h"

namespace tav {

void TVersionRec::NetworkLoad(const std::wstring& URL) {
    THttpRequest request;
    request.URL = URL;
    Parse(Utf8ToWide(HttpSend(request)));
}

void TVersionRec::HtmlLoad(const std::wstring& URL) {
    THttpRequest request;
    request.URL = URL;
    request.Headers = {{L"Cache-Control", L"no-cache"}};
    Parse(CleanVersionPage(Utf8ToWide(HttpSend(request))));
}

void TVersionRec::APILoad(const std::wstring& AppName, const std::wstring& Endpoint) {
    THttpRequest request;
    request.Method = L"POST";
    request.URL = Endpoint;
    request.Tls12Only = true;
    request.Headers = {{L"Content-Type", L"application/json"}};
    request.Body = WriteJSONObject({{L"mode", L"getversion"}, {L"app", AppName}});
    ReadAPIAnswer(HttpSend(request));
}

} // namespace tav
