#pragma once
#include <csignal>
#include <cstdio>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/net/WebClient.h"

namespace enginetest {

// The test mirror (tools/mirror/fault_server.py) on 127.0.0.1 over a folder, for as long as the
// object lives: base() + "ok/Song/x.mp3" serves the file, base() + "404/..." fails and so on (the
// script lists the modes). It stops when the object goes, and by itself after ten minutes.
class MirrorServer {
public:
    explicit MirrorServer(const std::string& root) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0) return;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            const std::string script = std::string(SONGROAD_SOURCE_DIR) + "/tools/mirror/fault_server.py";
            ::execlp("python3", "python3", script.c_str(), "--root", root.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        stdin_ = toChild[1];
        if (pid_ < 0) {
            ::close(fromChild[0]);
            return;
        }
        FILE* out = ::fdopen(fromChild[0], "r");
        int port = 0;
        if (out && std::fscanf(out, "port %d", &port) == 1) port_ = port;
        if (out) std::fclose(out);
    }
    ~MirrorServer() {
        if (stdin_ >= 0) ::close(stdin_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    MirrorServer(const MirrorServer&) = delete;
    MirrorServer& operator=(const MirrorServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // How often each path was asked for, through a client that is stepped until it answers.
    nlohmann::json Counts() const {
        WebClient client;
        auto request = client.Get(base() + "counts");
        for (int i = 0; i < 500 && !request->IsDone(); ++i) client.Poll(0.01);
        if (request->failed()) return nlohmann::json::object();
        nlohmann::json counts = nlohmann::json::parse(request->body(), nullptr, false);
        return counts.is_object() ? counts : nlohmann::json::object();
    }
    int Count(const std::string& path) const {
        const nlohmann::json counts = Counts();
        return counts.contains(path) ? counts[path].get<int>() : 0;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

} // namespace enginetest
