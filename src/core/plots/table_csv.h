// The numeric tables of the result windows as CSV files.
//
// A table as the windows show it is a header naming its quantities ("X方向速度，
// Y方向速度:", "角速度大小：") and one line of values a sample, separated by the
// full-width comma. As CSV it is UTF-8 with a byte order mark (so that
// spreadsheets read the Chinese names), CR LF line ends, and one row a value:
//
//     元素,物理量,单位,序号,数值
//     点 3,X方向速度,长度单位/时间单位,1,12.50000
//
// Values are written as the table shows them. That long form suits a
// database; a spreadsheet wants the wide form, one row a sample:
//
//     序号,杆 1 转角（°）,时间（时间单位）,点 3 X方向速度（长度单位/时间单位），...
//     1,40.624,0,12.50000,...
//
// with the driver's position and the time of the motion at each line.
#pragma once

#include <string>
#include <vector>

namespace tavolin {

struct ResultTable {
    std::vector<std::string> Quantities;  // from the header, "大小" dropped
    std::vector<std::vector<std::string>> Rows;  // one value per quantity
    bool Angular = false;  // angles of a bar rather than a point's motion
};

// Reads the text of a result window's table. False when the header names no
// quantity or a line has another number of values than the header names.
bool ParseResultTable(const std::string& text, ResultTable& table);

// The unit of a quantity the tables show: user units for positions, per time
// unit of the motion for rates, radians for angles.
std::string QuantityUnit(const std::string& quantity);

// The CSV file's bytes for the table of the named element (the long form).
std::string ResultTableCsv(const ResultTable& table, const std::string& element);

// Where the motion was at a line of the table: the first driver's position
// (degrees, or length units for a slider) and the time since the table's
// first line. Known false: the mechanism had no driver.
struct TableStamp {
    double Driver = 0;
    double Time = 0;
    bool Known = false;
};

// The wide form: 序号, the driver's position headed `driverTitle`, the time,
// then one column per quantity headed "<element> <quantity>（<unit>）". The
// stamps belong to the rows when there are as many as rows; otherwise (a
// table typed over) the position and time cells are left empty.
std::string ResultTableWideCsv(const ResultTable& table, const std::string& element,
                               const std::string& driverTitle, const std::vector<TableStamp>& stamps);

}  // namespace tavolin
