#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/Awaitable.h"

class WebClient;

// One GET of an address (http, https, or file for the packaged assets) made by WebClient. The
// caller owns it and reads it once a frame or waits on it in a sequence (`co_await *request`);
// it finishes with the whole body or with an error text. Dropping it cancels the transfer.
class WebRequest : public Awaitable {
public:
    // Made by WebClient::Get.
    WebRequest(WebClient* client, std::string url) : client_(client), url_(std::move(url)) {}
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool IsDone() const override { return done_; }
    // The reason it failed (transport error, an HTTP status of 400 or more, cancelled); empty when
    // it succeeded or is still running.
    const std::string& error() const { return error_; }
    bool failed() const { return done_ && !error_.empty(); }
    // The HTTP status (0 for file addresses and before the headers came).
    long responseCode() const { return responseCode_; }
    // Bytes received over the announced length, 0..1; 0 while the length is unknown (no
    // Content-Length, or no header yet), 1 once it succeeded.
    float progress() const;
    std::size_t bytesReceived() const { return body_.size(); }
    // The body received so far (whole once it succeeded).
    const std::string& body() const { return body_; }
    std::string TakeBody() { return std::move(body_); }

    // Stops the transfer now; it ends with the given error.
    void Abort(const std::string& reason = "Request aborted");

private:
    friend class WebClient;
    void Finish(std::string error);

    WebClient* client_;
    void* easy_ = nullptr;  // the transfer's curl handle while it runs
    std::string url_;
    std::string body_;
    std::string error_;
    long long expected_ = -1;
    long responseCode_ = 0;
    bool done_ = false;
};
