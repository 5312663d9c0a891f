// Texts of the engine's messages, exactly as the user sees them.
#include "core/model/engine_messages.h"

namespace tavolin {

// Builds the engine's messages from fixed Chinese text, a title and an icon; only the slider
// message takes input, placing the name as given.
UserMessage SliderWithoutGuideMessage(const std::string& sliderName) {
    return {"滑块" + sliderName + "在哪个滑道上？", "提醒", MessageIcon::Information};
}

UserMessage NoDriverMessage() { return {"缺少原动件", "警告", MessageIcon::Critical}; }

UserMessage MissingConditionsMessage() {
    return {"缺少条件不能分析出结果，很有可能你的系统不是都由二级杆组组成！"
            "或者该系统的自由度数比原动件数少",
            "警告", MessageIcon::Critical};
}

// The 500 and 100 are plain text here and must follow any change of the plan's limits.
UserMessage PlanCapacityMessage() {
    return {"机构太复杂，分析步骤超出了容量（最多500步，每类杆组最多100步），不能分析！",
            "警告", MessageIcon::Critical};
}

UserMessage ReciprocatingRefusedMessage() {
    return {"在本情况下，不能使用往返模式！", "提醒", MessageIcon::Information};
}

}  // namespace tavolin
