// Result tables as CSV: the header's quantities and their units, the rows as
// shown, the byte order mark and quoting, tables that are none.
#include <gtest/gtest.h>

#include "core/plots/table_csv.h"

namespace tavolin {
namespace {

TEST(ResultTableCsv, OneRowAValueWithElementQuantityAndUnit) {
    ResultTable t;
    ASSERT_TRUE(ParseResultTable("X方向速度，Y方向速度:\n12.50000，-3.00000\n0.10000，2.00000\n", t));
    ASSERT_EQ(t.Quantities, (std::vector<std::string>{"X方向速度", "Y方向速度"}));
    EXPECT_FALSE(t.Angular);
    EXPECT_EQ(ResultTableCsv(t, "点 3"),
              "\xEF\xBB\xBF"
              "元素,物理量,单位,序号,数值\r\n"
              "点 3,X方向速度,长度单位/时间单位,1,12.50000\r\n"
              "点 3,Y方向速度,长度单位/时间单位,1,-3.00000\r\n"
              "点 3,X方向速度,长度单位/时间单位,2,0.10000\r\n"
              "点 3,Y方向速度,长度单位/时间单位,2,2.00000\r\n");
}

TEST(ResultTableCsv, EveryTableHeaderGivesItsQuantityAndUnit) {
    struct Case {
        const char* header;
        const char* quantity;
        const char* unit;
        bool angular;
    };
    const Case cases[] = {
        {"X坐标，Y坐标:", "X坐标", "长度单位", false},
        {"X方向加速度，Y方向加速度:", "X方向加速度", "长度单位/时间单位²", false},
        {"角位移大小：", "角位移", "弧度", true},
        {"角速度大小：", "角速度", "弧度/时间单位", true},
        {"角加速度大小:", "角加速度", "弧度/时间单位²", true},
    };
    for (const Case& c : cases) {
        ResultTable t;
        ASSERT_TRUE(ParseResultTable(std::string(c.header) + "\r\n", t)) << c.header;
        EXPECT_EQ(t.Quantities.front(), c.quantity);
        EXPECT_EQ(QuantityUnit(t.Quantities.front()), c.unit);
        EXPECT_EQ(t.Angular, c.angular);
        EXPECT_TRUE(t.Rows.empty());
    }
}

TEST(ResultTableCsv, QuotesFieldsThatNeedItAndRefusesWhatIsNoTable) {
    ResultTable t;
    ASSERT_TRUE(ParseResultTable("角速度大小：\n1.00000\n", t));
    EXPECT_NE(ResultTableCsv(t, "杆 \"A\",1").find("\"杆 \"\"A\"\",1\",角速度"), std::string::npos);
    EXPECT_FALSE(ParseResultTable("X坐标，Y坐标:\n1.00000\n", t));  // one value short
    EXPECT_FALSE(ParseResultTable("：\n", t));                      // names nothing
}

}  // namespace
}  // namespace tavolin
