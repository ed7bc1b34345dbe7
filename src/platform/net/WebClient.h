#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WebRequest.h"

// The HTTP client of the app: libcurl's multi interface, stepped once a frame by the main loop
// (Poll), so no frame ever blocks on the network and no thread is started. Requests follow http(s)
// redirects (never into a file address), give up on a body larger than maxBodyBytes, and are
// dropped with an error after a long silence; their callers add their own, shorter stall checks.
// The app makes one; game code reaches it through Current().
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The client the running app made; nullptr when there is none.
    static WebClient* Current();

    // Starts a GET at once. An address that is not http, https or file fails on the next Poll.
    std::unique_ptr<WebRequest> Get(const std::string& url);

    // Moves every transfer on and finishes those that ended. With wait > 0 and transfers running
    // it waits up to that many seconds for the network first (a headless run on the virtual clock
    // waits for the network as a real frame would).
    void Poll(double waitSeconds = 0.0);
    std::size_t activeCount() const { return running_.size(); }

    // "file://" + the path, each byte outside the safe set percent-encoded.
    static std::string FileUrl(std::string_view path);

    long long maxBodyBytes = 256LL * 1024 * 1024;
    // A transfer that receives nothing for this long is dropped.
    long idleLimitSeconds = 60;

private:
    friend class WebRequest;
    void Remove(WebRequest& request);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    void* multi_ = nullptr;
    std::vector<WebRequest*> running_;
    WebClient* previous_ = nullptr;
};
