/*
 * Downloads addresses through libcurl's multi interface without a thread of its own: transfers
 * advance while Poll runs. Get gives the caller ownership of the WebRequest and keeps plain
 * pointers to it in running_ and in curl's handle; Poll lets curl deliver body bytes to OnBody,
 * then finishes the requests that ended. A request in flight has easy_ set, and Remove is what
 * takes it off both curl and the list, whether it ends, is aborted or is destroyed, or the client
 * closes.
 */
#include "platform/net/WebClient.h"

#include <algorithm>
#include <cmath>

#include <curl/curl.h>

#include "platform/engine/PercentEncoding.h"

namespace {

WebClient* gCurrent = nullptr;

// curl's process-wide set-up, once, before the first client.
void GlobalInit() {
    // A static local's initializer runs once, even if several threads arrive together.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

} // namespace

// ---- WebRequest --------------------------------------------------------------------------------

WebRequest::~WebRequest() {
    // easy_ is set only while the client still points at this request. A client that closes first
    // clears it through Remove, so a request may outlive its client.
    if (client_ && easy_) client_->Remove(*this);
}

float WebRequest::progress() const {
    if (done_ && error_.empty()) return 1.0f;
    // Without a known length this stays 0 until success makes it 1. With 512 of 2048 bytes it is
    // 0.25; a failed request keeps the share it reached.
    if (expected_ <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(body_.size()) / static_cast<double>(expected_)), 0.0f,
                      1.0f);
}

void WebRequest::Abort(const std::string& reason) {
    // The first outcome stands: aborting a finished request changes neither its result nor its
    // error.
    if (done_) return;
    if (client_ && easy_) client_->Remove(*this);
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
    // The newest client is the current one; its destructor hands the place back to the one before.
    previous_ = gCurrent;
    gCurrent = this;
}

WebClient::~WebClient() {
    while (!running_.empty()) {
        WebRequest* request = running_.back();
        // Remove shortens running_, which is what ends this loop. The easy handles must be gone
        // before the multi handle is cleaned up.
        Remove(*request);
        request->Finish("The web client closed");
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (gCurrent == this) gCurrent = previous_;
}

WebClient* WebClient::Current() { return gCurrent; }

std::size_t WebClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    // The length is known only once the headers are in, so it is asked for here; an unknown or
    // zero length leaves expected_ negative.
    if (request->expected_ < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                CURLE_OK &&
            length > 0) {
            request->expected_ = length;
        }
    }
    request->body_.append(data, bytes);
    // Any other count would make curl fail the transfer.
    return bytes;
}

// Does not return null: a request that could not start comes back already finished with its error,
// so callers check one place.
std::unique_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto request = std::make_unique<WebRequest>(this, url);
    // Only these schemes, spelled out: an address without one is not guessed at.
    if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("file://")) {
        request->Finish("Unsupported address \"" + url + "\"");
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!easy || !multi_) {
        if (easy) curl_easy_cleanup(easy);
        request->Finish("Cannot start a request for " + url);
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // No file here, unlike the line above: a redirect from a server must not end in a read of the
    // local disk.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // Gives up when less than one byte a second arrives for idleLimitSeconds. There is no limit on
    // the total time, so a slow download that keeps moving goes on.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleLimitSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::OnBody);
    // The request lives on the heap, so this address holds when the caller moves the unique_ptr.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    request->easy_ = easy;
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        // Cleared so that the request's destructor does not try to remove a handle already freed.
        request->easy_ = nullptr;
        request->Finish("Cannot start a request for " + url);
        return request;
    }
    running_.push_back(request.get());
    return request;
}

void WebClient::Remove(WebRequest& request) {
    // curl wants a handle taken off the multi handle before it is cleaned up.
    if (request.easy_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
        curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        request.easy_ = nullptr;
    }
    running_.erase(std::remove(running_.begin(), running_.end(), &request), running_.end());
}

void WebClient::Poll(double waitSeconds) {
    if (running_.empty() || !multi_) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    // Waits only if something is still under way, and returns early on network activity; the
    // second perform then picks up what arrived. 0.016 seconds gives 16 ms.
    if (waitSeconds > 0.0 && stillRunning > 0) {
        const int ms = static_cast<int>(std::lround(waitSeconds * 1000.0));
        curl_multi_poll(multi, nullptr, 0, ms, nullptr);
        curl_multi_perform(multi, &stillRunning);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied now, because the message is no longer valid once Remove has taken the handle
        // away.
        const CURLcode result = message->data.result;
        WebRequest* request = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (!request) continue;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        request->responseCode_ = code;
        std::string error;
        // A transport failure comes first, then an HTTP status from 400 up, then a body of the
        // wrong length. An error page's body is still kept in body_. If none applies, the text
        // stays empty, which means success.
        if (result != CURLE_OK) {
            error = curl_easy_strerror(result);
        } else if (code >= 400) {
            error = "HTTP/1.1 " + std::to_string(code);
        } else if (request->expected_ > 0 && static_cast<long long>(request->body_.size()) != request->expected_) {
            error = "Received " + std::to_string(request->body_.size()) + " of " +
                    std::to_string(request->expected_) + " bytes";
        }
        Remove(*request);
        request->Finish(std::move(error));
    }
}

// The prefix leaves the host empty, so the path must be absolute, or its first part would be read
// as a host name.
std::string WebClient::FileUrl(std::string_view path) { return "file://" + PercentEncodePath(path); }
