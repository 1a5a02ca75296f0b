#include "hook/HookHelperArguments.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(HookHelperArguments, WhatTheKeyboardWritesTheHelperReadsBack) {
    for (const HookHelperArguments arguments :
         {HookHelperArguments{1, 0}, HookHelperArguments{4242, 0x00010A2C},
          HookHelperArguments{UINT32_MAX, UINT32_MAX}}) {
        const auto read = ParseHookHelperArguments(FormatHookHelperArguments(arguments));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->keyboardProcess, arguments.keyboardProcess);
        EXPECT_EQ(read->mainWindow, arguments.mainWindow);
    }
    const auto spaced = ParseHookHelperArguments(u"  12   34 ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->keyboardProcess, 12u);
    EXPECT_EQ(spaced->mainWindow, 34u);
}

TEST(HookHelperArguments, AnythingElseIsRefused) {
    for (const std::u16string_view line :
         {u"", u"12", u"12 ", u"0 34", u"12 34 56", u"12,34", u"1234", u"-12 34", u"12 -34",
          u"4294967296 1", u"1 99999999999999999999", u"12 0x22", u"\u0661\u0662 34"})
        EXPECT_FALSE(ParseHookHelperArguments(line)) << std::string(line.begin(), line.end());
}

} // namespace
} // namespace gw
