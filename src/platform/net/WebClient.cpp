/*
 * Fetches web and packaged addresses with curl on one network thread, while the main thread keeps
 * only light handles to them. Start puts a Transfer in toAdd_, Loop begins it on the multi handle,
 * judges it when curl reports it done and puts it in finished_, and Poll moves body, code and
 * error into the request. A request shows as done through Poll, unless it was refused at the
 * start, aborted, or its client closed. The three queues and the quitting flag are shared under
 * mutex_; running_ and each transfer's owner belong to the main thread, so they need no lock.
 */
#include "platform/net/WebClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <curl/curl.h>

#include "platform/engine/PercentEncoding.h"

namespace {

// The client made last. Each client remembers the one before it and puts it back when it closes,
// so a client made for a while inside another's life hands the place back.
WebClient* gCurrent = nullptr;

// curl's process-wide set-up, once, before the first client.
void GlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// How long the network thread sleeps when nothing happens; a new request or a cancel wakes it.
constexpr int kIdlePollMs = 1000;

} // namespace

// What the network thread owns of one request while it runs; handed to the main thread when it
// ends (through the client's finished queue, under its lock).
struct WebRequest::Transfer {
    std::string url;
    bool allowFile = false;
    long long maxBody = 0;
    long idleLimit = 0;
    // A raw pointer, good because the request clears it in Cancel before it goes away; Poll skips
    // a transfer without an owner.
    WebRequest* owner = nullptr;  // main thread only; nullptr once the request let go of it

    // Network thread while it runs, then the main thread.
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    std::string error;
    long code = 0;

    // Read by the main thread while it runs.
    std::atomic<std::size_t> received{0};
    // -1 until curl knows a length above zero; a body sent without one leaves it there, and
    // progress() then stays at 0 until success.
    std::atomic<long long> expected{-1};

    // Curl's write callback, run on the network thread inside curl_multi_perform. Returning fewer
    // bytes than were given makes curl end the transfer with a write error. With a cap of 100, 90
    // bytes held and 16 arriving, 106 is over: nothing is appended and 0 goes back.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (t->expected.load(std::memory_order_relaxed) < 0) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
                t->expected.store(length, std::memory_order_relaxed);
                // A 50 MB song is not copied over and over as it grows.
                if (length <= t->maxBody) t->body.reserve(static_cast<std::size_t>(length));
            }
        }
        // The cap counts what came, so a body without a length cannot grow past it either.
        if (static_cast<long long>(t->body.size() + bytes) > t->maxBody) {
            // Judge looks at this flag first, since curl itself would report only a failed write.
            t->tooLarge = true;
            return 0;
        }
        t->body.append(data, bytes);
        // Published after the append, so the count never runs ahead of the body. Relaxed order is
        // enough: the main thread uses it as a number only and reads the body after the handover
        // under the lock.
        t->received.store(t->body.size(), std::memory_order_relaxed);
        return bytes;
    }

    // Starts the transfer on the multi handle; false with the error set.
    bool Begin(CURLM* multi) {
        easy = curl_easy_init();
        if (!easy) {
            error = "Cannot start a request for " + url;
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowFile ? "http,https,file" : "http,https");
        // Without "file" even for a packaged request, so a redirect cannot lead from the web to a
        // local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for its timeouts, which does not go together with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        // Together with the next option: less than 1 byte per second for idleLimit seconds ends
        // the transfer. No limit is set on the total time, so a slow but steady download may
        // finish.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleLimit);
        // Refuses early when the size is announced; OnBody catches the bodies whose size is not.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
        // Bigger reads than the 16 KiB default: fewer wake-ups and copies for a song of megabytes.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Lets Loop find this Transfer again from the bare handle in curl's message.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            easy = nullptr;
            error = "Cannot start a request for " + url;
            return false;
        }
        return true;
    }

    // Leaves the multi handle before the cleanup, as curl requires. Does nothing when the transfer
    // never began or has already ended, so a late cancel may call it again.
    void End(CURLM* multi) {
        if (!easy) return;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
    }

    // The verdict on a transfer curl reports done.
    void Judge(CURLcode result) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        // The checks go from the most telling reason to the least. Even when curl is content, a
        // status of 400 or more is an error, and so is a short body: 900 bytes of an announced
        // 1000 gives "Received 900 of 1000 bytes". If none applies, error stays empty, which means
        // success.
        const long long length = expected.load(std::memory_order_relaxed);
        if (tooLarge) {
            error = "The body is larger than " + std::to_string(maxBody) + " bytes";
        } else if (result != CURLE_OK) {
            error = curl_easy_strerror(result);
        } else if (code >= 400) {
            error = "HTTP/1.1 " + std::to_string(code);
        } else if (length > 0 && static_cast<long long>(body.size()) != length) {
            error = "Received " + std::to_string(body.size()) + " of " + std::to_string(length) + " bytes";
        }
    }
};

// ---- WebRequest --------------------------------------------------------------------------------

WebRequest::WebRequest(WebClient* client, std::string url) : client_(client), url_(std::move(url)) {}

// Dropping the handle cancels the download; otherwise running_ and the transfer's owner would
// point at a dead request.
WebRequest::~WebRequest() {
    if (client_ && transfer_) client_->Cancel(*this);
}

std::size_t WebRequest::bytesReceived() const {
    return transfer_ ? transfer_->received.load(std::memory_order_relaxed) : finalBytes_;
}

// 1 only after success. A failed request has no transfer any more and falls back to 0; a running
// one with 25 of 100 bytes gives 0.25.
float WebRequest::progress() const {
    if (done_ && error_.empty()) return 1.0f;
    const long long expected = transfer_ ? transfer_->expected.load(std::memory_order_relaxed) : -1;
    if (expected <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(bytesReceived()) / static_cast<double>(expected)), 0.0f,
                      1.0f);
}

// A request already done keeps its first outcome. Cancel comes first and takes the transfer away,
// so no later Poll can overwrite the reason given here.
void WebRequest::Abort(const std::string& reason) {
    if (done_) return;
    if (client_ && transfer_) client_->Cancel(*this);
    Finish(reason);
}

void WebRequest::Finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
}

// ---- WebClient ---------------------------------------------------------------------------------

WebClient::WebClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    previous_ = gCurrent;
    gCurrent = this;
    // Without a multi handle there is no thread, and Start answers each request with an error at
    // once.
    if (multi_) thread_ = std::thread([this] { Loop(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    // Wakes the thread from its poll so that the join need not wait out the idle time. The multi
    // handle is freed only after the join, as Loop uses it to the end.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    for (WebRequest* request : running_) {
        request->finalBytes_ = request->bytesReceived();
        request->transfer_.reset();
        // The request may outlive the client; without this its destructor could call into a client
        // that is gone.
        request->client_ = nullptr;
        request->Finish("The web client closed");
    }
    running_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

WebClient* WebClient::Current() { return gCurrent; }

std::unique_ptr<WebRequest> WebClient::Get(const std::string& url) { return Start(url, false); }

std::unique_ptr<WebRequest> WebClient::GetPackaged(const std::string& url) { return Start(url, true); }

std::unique_ptr<WebRequest> WebClient::Start(const std::string& url, bool allowFile) {
    // The caller gets a request in every case: a refused one comes back already finished with its
    // error set. It lives on the heap, so the raw pointers kept below stay right when the
    // unique_ptr moves.
    auto request = std::make_unique<WebRequest>(this, url);
    // Only these schemes, spelled out: an address without one is not guessed at, and a file
    // address from outside (a setting, a table) never reads the device's files.
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    if (!web && !(allowFile && url.starts_with("file://"))) {
        request->Finish("Unsupported address \"" + url + "\"");
        return request;
    }
    if (!multi_) {
        request->Finish("Cannot start a request for " + url);
        return request;
    }
    auto transfer = std::make_shared<WebRequest::Transfer>();
    transfer->url = url;
    transfer->allowFile = allowFile;
    // The limits are copied, so a later change to the client's settings counts for new requests
    // only.
    transfer->maxBody = maxBodyBytes;
    transfer->idleLimit = idleLimitSeconds;
    transfer->owner = request.get();
    request->transfer_ = transfer;
    {
        std::lock_guard lock(mutex_);
        toAdd_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    running_.push_back(request.get());
    return request;
}

void WebClient::Cancel(WebRequest& request) {
    // Must come before the transfer is moved out, because bytesReceived() reads the live count
    // from it.
    request.finalBytes_ = request.bytesReceived();
    if (request.transfer_) {
        request.transfer_->owner = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Only queued here: the curl handle belongs to the network thread, which ends it on
            // its next turn.
            toCancel_.push_back(std::move(request.transfer_));
        }
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    request.transfer_.reset();
    running_.erase(std::remove(running_.begin(), running_.end(), &request), running_.end());
}

void WebClient::Loop() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<WebRequest::Transfer>> active;
    std::vector<std::shared_ptr<WebRequest::Transfer>> ended;
    for (;;) {
        std::deque<std::shared_ptr<WebRequest::Transfer>> adds;
        std::deque<std::shared_ptr<WebRequest::Transfer>> cancels;
        {
            std::lock_guard lock(mutex_);
            // Requests still waiting in toAdd_ are never begun; the destructor finishes them with
            // its own error.
            if (quitting_) break;
            adds.swap(toAdd_);
            cancels.swap(toCancel_);
        }
        for (auto& t : adds) {
            if (t->Begin(multi)) {
                active.push_back(std::move(t));
            } else {
                ended.push_back(std::move(t));
            }
        }
        // After the adds: a request started and cancelled within one turn is in both lists, and
        // the other way round it would be begun with nobody left to end it.
        for (const auto& t : cancels) {
            t->End(multi);
            std::erase(active, t);
            std::erase(ended, t);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            WebRequest::Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
            const auto found = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t.get() == done; });
            if (found == active.end()) continue;
            (*found)->Judge(message->data.result);
            (*found)->End(multi);
            // The verdict has to come before End, which frees the handle Judge reads; the transfer
            // is handed over only once curl no longer holds it.
            ended.push_back(std::move(*found));
            active.erase(found);
        }
        if (!ended.empty()) {
            {
                std::lock_guard lock(mutex_);
                for (auto& t : ended) finished_.push_back(std::move(t));
            }
            ended.clear();
            ended_.notify_all();
        }
        // A wake-up sent while the thread is not polling makes this poll return at once, so a
        // request queued since the swap above does not wait out the idle time.
        curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    // Every easy handle must be off the multi handle before the destructor frees that.
    for (const auto& t : active) t->End(multi);
}

double WebClient::Poll(double waitSeconds) {
    std::deque<std::shared_ptr<WebRequest::Transfer>> done;
    double waited = 0.0;
    {
        // Waits only when something is running and nothing has finished yet, and the wait gives up
        // the lock so that Loop can deliver. The return value is the real time spent waiting, 0
        // when there was no wait.
        std::unique_lock lock(mutex_);
        // (Transfers let go of after they ended are dropped here too.)
        if (waitSeconds > 0.0 && !running_.empty() && finished_.empty()) {
            const auto began = std::chrono::steady_clock::now();
            ended_.wait_for(lock, std::chrono::duration<double>(waitSeconds), [this] { return !finished_.empty(); });
            waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
        done.swap(finished_);
    }
    for (const auto& t : done) {
        WebRequest* request = t->owner;
        if (!request) continue;  // let go of meanwhile
        // A failed request shows an empty body, not the part that came. The error is tested here
        // before the last line of the loop moves it out.
        request->body_ = t->error.empty() ? std::move(t->body) : std::string();
        request->responseCode_ = t->code;
        request->finalBytes_ = t->received.load(std::memory_order_relaxed);
        request->transfer_.reset();
        running_.erase(std::remove(running_.begin(), running_.end(), request), running_.end());
        request->Finish(std::move(t->error));
    }
    return waited;
}

// The address it makes is taken by GetPackaged only; Get answers it with "Unsupported address".
std::string WebClient::FileUrl(std::string_view path) { return "file://" + PercentEncodePath(path); }
