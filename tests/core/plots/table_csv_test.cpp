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

// A small CSV reader (no quoting needed for these tables): rows of fields,
// the byte order mark dropped.
std::vector<std::vector<std::string>> Rows(std::string csv) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(csv.compare(0, bom.size(), bom), 0);
    csv.erase(0, bom.size());
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        const std::string line = csv.substr(at, end - at);
        std::vector<std::string> f(1);
        for (char ch : line) {
            if (ch == ',') f.emplace_back();
            else f.back() += ch;
        }
        rows.push_back(f);
        at = end + 2;
    }
    return rows;
}

TEST(ResultTableWideCsv, HoldsTheLongFormsValuesOneRowASample) {
    ResultTable t;
    ASSERT_TRUE(ParseResultTable("X方向加速度，Y方向加速度:\n12.50000，-3.00000\n0.10000，2.00000\n"
                                 "-7.25000，0.00000\n",
                                 t));
    const std::vector<TableStamp> stamps{{40.5, 0, true}, {41.5, 0.0125, true}, {42.5, 0.025, true}};
    const auto wide = Rows(ResultTableWideCsv(t, "点 3", "杆 1 转角（°）", stamps));
    const auto longForm = Rows(ResultTableCsv(t, "点 3"));
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0], (std::vector<std::string>{"序号", "杆 1 转角（°）", "时间（时间单位）",
                                                 "点 3 X方向加速度（长度单位/时间单位²）",
                                                 "点 3 Y方向加速度（长度单位/时间单位²）"}));
    // Every value of the long form, found in the wide form at its sample's
    // row and its quantity's column, the headers naming the same unit.
    ASSERT_EQ(longForm.size(), 1 + 3 * 2u);
    for (std::size_t r = 1; r < longForm.size(); ++r) {
        const auto& l = longForm[r];  // element, quantity, unit, sample, value
        const std::size_t row = std::stoul(l[3]);
        const std::size_t column = l[1] == "X方向加速度" ? 3 : 4;
        EXPECT_EQ(wide[row][column], l[4]);
        EXPECT_EQ(wide[0][column], l[0] + " " + l[1] + "（" + l[2] + "）");
    }
    for (std::size_t row = 1; row < wide.size(); ++row) {
        EXPECT_EQ(wide[row][0], std::to_string(row));
        EXPECT_DOUBLE_EQ(std::stod(wide[row][1]), stamps[row - 1].Driver);
        EXPECT_DOUBLE_EQ(std::stod(wide[row][2]), stamps[row - 1].Time);
    }
    // Stamps that do not match the rows (a table typed over), or a driver
    // unknown: the position and time cells empty, the values all there.
    for (const std::vector<TableStamp>& other :
         {std::vector<TableStamp>{{1, 0, true}}, std::vector<TableStamp>(3)}) {
        const auto rows = Rows(ResultTableWideCsv(t, "点 3", "杆 1 转角（°）", other));
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "", "", "0.10000", "2.00000"}));
    }
}

}  // namespace
}  // namespace tavolin
