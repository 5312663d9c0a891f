// The engine's messages, character for character with their titles and icons.
#include <gtest/gtest.h>

#include "core/model/engine_messages.h"

namespace tavolin {
namespace {

// The function adds 滑块 in front of a name that already begins with that word, so the doubled word
// in the first row is the expected text.
TEST(EngineMessages, TextsTitlesAndIcons) {
    struct Case {
        UserMessage message;
        const char* text;
        const char* title;
        MessageIcon icon;
    };
    const Case cases[] = {
        {SliderWithoutGuideMessage("滑块 3"), "滑块滑块 3在哪个滑道上？", "提醒",
         MessageIcon::Information},
        {NoDriverMessage(), "缺少原动件", "警告", MessageIcon::Critical},
        {MissingConditionsMessage(),
         "缺少条件不能分析出结果，很有可能你的系统不是都由二级杆组组成！或者该系统的自由度数比原动件数少",
         "警告", MessageIcon::Critical},
        {ReciprocatingRefusedMessage(), "在本情况下，不能使用往返模式！", "提醒",
         MessageIcon::Information},
    };
    for (const Case& c : cases) {
        // A mismatch here prints both texts, so only the title and icon checks below add the
        // expected text to tell which row failed.
        EXPECT_EQ(c.message.Text, c.text);
        EXPECT_EQ(c.message.Title, c.title) << c.text;
        EXPECT_EQ(c.message.Icon, c.icon) << c.text;
    }
}

}  // namespace
}  // namespace tavolin
