#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/Awaitable.h"

class WebClient;

// One GET of an address (http or https, or a file address for the packaged assets) made by
// WebClient. The caller owns it and reads it once a frame or waits on it in a sequence
// (`co_await *request`); it finishes with the whole body or with an error text. Its transfer runs
// on the client's network thread; it ends only when the client hands it over on the main thread
// (WebClient::Poll), so a frame sees it running or ended throughout (only its byte count grows
// meanwhile). Dropping it cancels the transfer.
class WebRequest : public Awaitable {
public:
    // The part the network thread fills in (defined in WebClient.cpp).
    struct Transfer;

    // Made by WebClient::Get.
    WebRequest(WebClient* client, std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool IsDone() const override { return done_; }
    // The reason it failed (transport error, an HTTP status of 400 or more, a body over the
    // client's cap, cancelled); empty when it succeeded or is still running.
    const std::string& error() const { return error_; }
    bool failed() const { return done_ && !error_.empty(); }
    // The HTTP status (0 for file addresses and before it ended).
    long responseCode() const { return responseCode_; }
    // Bytes received over the announced length, 0..1; 0 while the length is unknown (no
    // Content-Length, or no header yet), 1 once it succeeded.
    float progress() const;
    // Bytes of the body received so far, with or without an announced length.
    std::size_t bytesReceived() const;
    // The whole body, once it succeeded (empty before).
    const std::string& body() const { return body_; }
    std::string TakeBody() { return std::move(body_); }

    // Stops the transfer now; it ends with the given error.
    void Abort(const std::string& reason = "Request aborted");

private:
    friend class WebClient;
    void Finish(std::string error);

    WebClient* client_;
    std::shared_ptr<Transfer> transfer_;  // while it runs
    std::string url_;
    std::string body_;
    std::string error_;
    std::size_t finalBytes_ = 0;
    long responseCode_ = 0;
    bool done_ = false;
};
