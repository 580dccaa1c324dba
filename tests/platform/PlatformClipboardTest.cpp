// Text on the system clipboard, in and out.
#include "platform/Clipboard.h"
#include <gtest/gtest.h>

TEST(PlatformClipboard, TextGoesInAndComesBackWhole) {
    for (const std::wstring& text : {std::wstring(L"plain"), std::wstring(L"C:\\Program Files\\\U0001F600 app"),
                                    std::wstring(L"two\r\nlines"), std::wstring()}) {
        ASSERT_TRUE(platform::SetClipboardText(text));
        EXPECT_TRUE(platform::ClipboardHasText());
        EXPECT_EQ(platform::ClipboardText().value_or(L"<none>"), text);
    }
}

TEST(PlatformClipboard, NoTextWhenTheClipboardHoldsSomethingElse) {
    ASSERT_TRUE(platform::SetClipboardText(L"x"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(platform::ClipboardHasText());
    EXPECT_FALSE(platform::ClipboardText().has_value());
}
