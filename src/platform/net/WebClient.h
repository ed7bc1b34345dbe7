#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/WebRequest.h"

// The HTTP client of the app: libcurl's multi interface on a network thread of its own, which
// waits on the sockets (curl_multi_poll) and moves every transfer on as its bytes come, so a
// download is paced by the network, never by the frame rate, and no frame waits on it. The main
// loop calls Poll once a frame: ended transfers are handed to their requests there, on the main
// thread. Requests follow http(s) redirects (never into a file address), end with an error once
// more than maxBodyBytes arrived (announced or not), and are dropped after a long silence; their
// callers add their own, shorter stall checks. The app makes one; game code reaches it through
// Current().
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The client the running app made; nullptr when there is none.
    static WebClient* Current();

    // Starts a GET of an http or https address at once; any other address fails on the next Poll.
    std::unique_ptr<WebRequest> Get(const std::string& url);
    // The same for the packaged assets, which are read by a file address; http(s) is taken too.
    std::unique_ptr<WebRequest> GetPackaged(const std::string& url);

    // Hands the transfers that ended to their requests. With wait > 0 and transfers running, it
    // first waits up to that many seconds for one to end (a headless run on the virtual clock
    // waits for the network as a real frame would). Returns the seconds it spent waiting.
    double Poll(double waitSeconds = 0.0);
    std::size_t activeCount() const { return running_.size(); }

    // "file://" + the path, each byte outside the safe set percent-encoded.
    static std::string FileUrl(std::string_view path);

    // Set before a request starts; each request keeps the values it started with.
    long long maxBodyBytes = 256LL * 1024 * 1024;
    // A transfer that receives nothing for this long is dropped.
    long idleLimitSeconds = 60;

private:
    friend class WebRequest;
    std::unique_ptr<WebRequest> Start(const std::string& url, bool allowFile);
    void Cancel(WebRequest& request);
    void Loop();

    // Main thread: the requests whose transfers run.
    std::vector<WebRequest*> running_;
    WebClient* previous_ = nullptr;

    // Shared with the network thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable ended_;
    std::deque<std::shared_ptr<WebRequest::Transfer>> toAdd_;
    std::deque<std::shared_ptr<WebRequest::Transfer>> toCancel_;
    std::deque<std::shared_ptr<WebRequest::Transfer>> finished_;
    bool quitting_ = false;

    void* multi_ = nullptr;  // touched only by the network thread once it runs
    std::thread thread_;
};
