#include "run/EndGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result line is logged before the score is saved; a song path that is not UTF-8 must not
// make it throw and cost the run its result.
TEST(EndGame, AResultLineWithBytesThatAreNotUtf8IsWrittenWithReplacements) {
    EndGame::Result r;
    r.song = "caf\xe9.mp3";
    r.score = 12;
    std::string line;
    ASSERT_NO_THROW(line = EndGame::ToJson(r));
    EXPECT_NE(line.find("caf\xef\xbf\xbd.mp3"), std::string::npos) << line;
    EXPECT_NE(line.find("\"score\":12"), std::string::npos) << line;
}

} // namespace
