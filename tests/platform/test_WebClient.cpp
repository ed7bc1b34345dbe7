/*
 * Runs WebClient over real transfers from a local server, where the first part of the path picks
 * how the server answers. Bytes arrive on a network thread, but a finished transfer is handed to
 * its request only when the test calls Poll. The tests therefore start requests, poll until they
 * end or a wall time limit passes, and then check the outcome. The caller owns each request:
 * dropping it cancels the transfer, and it may outlive its client.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/MirrorServer.h"
#include "platform/TempDir.h"
#include "platform/net/WebClient.h"

namespace {

using enginetest::MirrorServer;
using enginetest::TempDir;

// A body big enough to come in several pieces.
std::string Payload() {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// Polls until the request ends (bounded by wall time: these are real transfers).
void Finish(WebClient& client, WebRequest& request, double limitSeconds = 20.0) {
    // On reaching the limit this returns with the request still running, so callers that depend on
    // the end check IsDone themselves. Each poll waits 10 ms at most, which keeps the limit close.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) client.Poll(0.01);
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("Song/a.mp3", Payload());
        ASSERT_TRUE(server_.running());
    }
    // The order matters: the server is built from the folder's path, and as members are destroyed
    // in reverse, it goes before the folder does.
    TempDir dir_;
    MirrorServer server_{dir_.str()};
};

TEST_F(WebClientTest, EachServerAnswerEndsAsItShould) {
    // Success and the right body are separate columns because the client judges the transfer, not
    // its content. The modes wrong, html and cutoff all succeed with a body that is not the
    // file's, so a caller who cares has to check what came.
    struct Case {
        const char* mode;
        bool fails;
        const char* errorPart;
        bool sameBody;
    };
    const Case cases[] = {
        {"ok", false, "", true},          {"404", true, "404", false},      {"500", true, "500", false},
        {"truncate", true, "", false},    {"nolength", false, "", true},    {"wrong", false, "", false},
        {"html", false, "", false},       {"chunked", false, "", true},     {"cutoff", false, "", false},
    };
    // One client serves all the cases in turn, so a failed transfer must not spoil the ones after
    // it.
    WebClient client;
    for (const Case& c : cases) {
        auto request = client.Get(server_.base() + c.mode + "/Song/a.mp3");
        Finish(client, *request);
        ASSERT_TRUE(request->IsDone()) << c.mode;
        EXPECT_EQ(request->failed(), c.fails) << c.mode << ": " << request->error();
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.mode << ": " << request->error();
        EXPECT_EQ(request->body() == Payload(), c.sameBody) << c.mode;
        // A finished success reads as full progress even when no length was announced; for
        // failures nothing is promised here.
        if (!c.fails) {
            EXPECT_EQ(request->progress(), 1.0f) << c.mode;
        }
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebClientTest, ProgressFollowsTheAnnouncedLengthAndStaysZeroWithoutOne) {
    WebClient client;
    auto stalled = client.Get(server_.base() + "stall/Song/a.mp3");
    auto unannounced = client.Get(server_.base() + "nolengthslow/Song/a.mp3");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the stalled transfer has its half and the other has at least something, so both
    // are caught in the middle. The time limit keeps a broken server from hanging the test.
    while ((stalled->bytesReceived() < Payload().size() / 2 || unannounced->bytesReceived() == 0) &&
           std::chrono::steady_clock::now() < end) {
        client.Poll(0.01);
    }
    // Half of the 20000 bytes have come, 10000 / 20000. The other request has bytes too but no
    // total to divide by, so it stays at 0.
    EXPECT_FLOAT_EQ(stalled->progress(), 0.5f);
    EXPECT_FALSE(stalled->IsDone());
    EXPECT_GT(unannounced->bytesReceived(), 0u);
    EXPECT_EQ(unannounced->progress(), 0.0f);

    // Cancelled, the transfer leaves the client at once.
    stalled->Abort("Request stalled");
    EXPECT_TRUE(stalled->failed());
    EXPECT_EQ(stalled->error(), "Request stalled");
    // Dropping the handle cancels the transfer just as Abort does.
    unannounced.reset();
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebClientTest, OnlyPackagedReadsTakeFileAddressesAndOtherSchemesAreRefused) {
    dir_.Write("with space/b.bin", "chart bytes");
    // The space in the folder name has to survive being turned into an address and read back as a
    // path.
    const std::string fileUrl = WebClient::FileUrl(dir_.str() + "/with space/b.bin");
    WebClient client;
    auto file = client.GetPackaged(fileUrl);
    auto missing = client.GetPackaged(WebClient::FileUrl(dir_.str() + "/nothing.bin"));
    auto web = client.GetPackaged(server_.base() + "ok/Song/a.mp3");
    auto outside = client.Get(fileUrl);
    auto bare = client.Get("Song/a.mp3");
    auto ftp = client.Get("ftp://127.0.0.1/a");
    // The six share one client, so polling for one moves the others along as well.
    for (WebRequest* r : {file.get(), missing.get(), web.get(), outside.get(), bare.get(), ftp.get()}) Finish(client, *r);
    EXPECT_FALSE(file->failed()) << file->error();
    EXPECT_EQ(file->body(), "chart bytes");
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(web->body(), Payload());
    // An address from a setting or a table never reads the device's files.
    for (WebRequest* r : {outside.get(), bare.get(), ftp.get()}) {
        // A refused address still gives a request, one that has failed, so callers need no
        // separate null check for it.
        EXPECT_TRUE(r->failed()) << r->url();
        EXPECT_NE(r->error().find("Unsupported address"), std::string::npos) << r->url();
        EXPECT_TRUE(r->body().empty());
    }
}

TEST_F(WebClientTest, TransfersRunBetweenPollsAndAWaitingPollReturnsWhenOneEnds) {
    WebClient client;
    // Nothing polls: the network thread fetches the whole body meanwhile.
    auto request = client.Get(server_.base() + "ok/Song/a.mp3");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only sleeps and reads the byte count. A Poll in this loop could end the request and defeat
    // the check that it has not ended yet.
    while (request->bytesReceived() < Payload().size() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(request->bytesReceived(), Payload().size());
    // It ends only when the main thread takes it.
    EXPECT_FALSE(request->IsDone());
    client.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->body(), Payload());

    // A poll that may wait comes back as soon as a transfer ends, not after its whole wait.
    auto next = client.Get(server_.base() + "ok/Song/a.mp3");
    const auto began = std::chrono::steady_clock::now();
    while (!next->IsDone() && std::chrono::steady_clock::now() < end) client.Poll(5.0);
    EXPECT_TRUE(next->IsDone());
    // The limit of 4 seconds lies below the 5 that one poll may wait, so a poll that slept through
    // its whole wait would be caught.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
}

TEST_F(WebClientTest, TheBodyCapCountsWhatArrivesWithOrWithoutALength) {
    dir_.Write("Song/big.mp3", std::string(300000, 'b'));
    WebClient client;
    // The cap lies below the 300000 bytes of the file, so both the announced and the chunked
    // transfer must run into it.
    client.maxBodyBytes = 200000;
    auto announced = client.Get(server_.base() + "ok/Song/big.mp3");
    auto endless = client.Get(server_.base() + "endless/Song/big.mp3");
    auto chunked = client.Get(server_.base() + "chunked/Song/big.mp3");
    for (WebRequest* r : {announced.get(), endless.get(), chunked.get()}) {
        Finish(client, *r);
        ASSERT_TRUE(r->IsDone()) << r->url();
        EXPECT_TRUE(r->failed()) << r->url();
        // What had arrived before the cap was reached is not handed out as a body.
        EXPECT_TRUE(r->body().empty()) << r->url();
        EXPECT_LE(r->bytesReceived(), 200000u) << r->url();
    }
    EXPECT_NE(endless->error().find("larger than 200000 bytes"), std::string::npos) << endless->error();
}

TEST_F(WebClientTest, RequestsStillRunningWhenTheClientGoesEndWithAnError) {
    // Declared outside the block so that it outlives the client, which has to end a request it
    // does not own.
    std::unique_ptr<WebRequest> request;
    {
        WebClient client;
        request = client.Get(server_.base() + "stall/Song/a.mp3");
        // A short poll gives the transfer time to get under way before the client goes.
        client.Poll(0.05);
    }
    EXPECT_TRUE(request->failed());
}

} // namespace
