// libFuzzer target for the web client and the downloader's verdict on what it brought: each input
// is one server's whole answer (status line, headers, body: any length, chunked or not, redirects
// to itself, cut anywhere), served raw from a socket on 127.0.0.1 to every connection the client
// makes. The request must end, with the whole body or with an error and no body, within the body
// cap; a body that came is judged as a fetched song file (music or chart) as the downloader does.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "platform/net/WebClient.h"
#include "run/SongFileCheck.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A server on 127.0.0.1 that answers every connection with the current input, then closes it.
class RawServer {
public:
    RawServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        fuzz::Check(listener_ >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fuzz::Check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        fuzz::Check(::listen(listener_, 16) == 0);
        socklen_t length = sizeof address;
        fuzz::Check(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }
    int port() const { return port_; }
    void SetAnswer(std::string answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

private:
    void Serve() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            // The request's head, until its blank line (or a short wait).
            std::string head;
            char buffer[1024];
            pollfd ready{connection, POLLIN, 0};
            while (head.find("\r\n\r\n") == std::string::npos && ::poll(&ready, 1, 1000) > 0) {
                const ssize_t n = ::read(connection, buffer, sizeof buffer);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (std::size_t at = 0; at < answer.size();) {
                const ssize_t n = ::send(connection, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RawServer server;
    static WebClient client;
    fuzz::QuietLog();
    if (size == 0) return 0;
    // The first byte: which file it is, and whether the body cap is small.
    const bool music = data[0] & 1;
    client.maxBodyBytes = data[0] & 2 ? 4096 : 256LL * 1024 * 1024;
    server.SetAnswer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    const std::string ext = music ? ".mp3" : ".bin";
    auto request = client.Get("http://127.0.0.1:" + std::to_string(server.port()) + "/Song/a" + ext);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) client.Poll(0.05);
    // The server always closes: every answer ends the request.
    fuzz::Check(request->IsDone());
    fuzz::Check(client.activeCount() == 0);
    if (request->failed()) {
        fuzz::Check(request->body().empty());
        return 0;
    }
    fuzz::Check(static_cast<long long>(request->body().size()) <= client.maxBodyBytes);
    fuzz::Check(request->bytesReceived() == request->body().size());
    const std::string& body = request->body();
    const std::string& path = fuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), ".part");
    SongFileCheck::Problem(ext, path, body);
    return 0;
}
