// Outside text (names from a replay file, paths, messages quoting a file) reaches the log
// only with its control characters escaped, so a file can neither forge log lines nor
// send escape sequences to the terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace quarry {
namespace {

TEST(LogTest, ControlCharactersAreEscaped) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, \"quoted\" and caf\xC3\xA9", "plain text, \"quoted\" and caf\xC3\xA9"},
        {"name\nerror: forged line", "name\\x0aerror: forged line"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"cr\rtab\tdel\x7f", "cr\\x0dtab\\x09del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"C1 CSI \xC2\x9B"
         "31m",
         "C1 CSI \\u009b31m"},
        {"lone high bytes \x9b\xff", "lone high bytes \x9b\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(EscapeControl(c.in), c.out);
    }
}

TEST(LogTest, EveryLogLineIsEscaped) {
    LogCapture log;
    Debug::Log("replay name \"a\nwarning: forged\"");
    Debug::LogWarning("bad \x1b[31mred");
    Debug::LogError("tab\there");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "replay name \"a\\x0awarning: forged\"");
    EXPECT_EQ(log.lines()[1], "warning: bad \\x1b[31mred");
    EXPECT_EQ(log.lines()[2], "error: tab\\x09here");
}

}  // namespace
}  // namespace quarry
