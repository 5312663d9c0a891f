// "保存为CSV文件...": the context menu of a result window's numeric table
// saves the table as a CSV file, one row a sample (the wide form, for
// spreadsheets); "保存为CSV文件（每行一个数值）..." keeps the long form, one
// row a value (core/plots/table_csv.h has both layouts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/plots/table_csv.h"

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace tavolin {

class Prompt;
struct Mechanism;

// Where the motion was at each line a window added to its table, for the
// wide form's position and time columns.
class TableStamps {
public:
    // The table began again (its header alone).
    void clear() {
        lines_.clear();
        time_ = 0;
    }
    // A line was added with the mechanism as it stands: the first driver's
    // position, and the time one step after the previous line.
    void add(const Mechanism& m);
    const std::vector<TableStamp>& lines() const { return lines_; }

private:
    std::vector<TableStamp> lines_;
    double time_ = 0;
};

// The wide form's title of the driver's column: "杆 1 转角（°）".
std::string DriverColumnTitle(const Mechanism& m);

// Adds the command to the table's context menu; `element` names the element
// of the table read (angular tables belong to a bar, the others to a point).
// `model` is the mechanism the table is of, `stamps` the table's lines' places.
void AddTableCsvExport(QWidget* window, QPlainTextEdit* table, Prompt& prompt,
                       std::function<std::string(const ResultTable&)> element,
                       const Mechanism& model, const TableStamps& stamps);

// The wide form's columns besides the values.
struct WideColumns {
    std::string DriverTitle;
    std::vector<TableStamp> Stamps;
};

// Writes the table's text as CSV to `path`: the wide form with `wide`, the
// long form without. False, with the reason in `error`, when the text is no
// table or the file cannot be written (an existing file is then left as it
// was).
bool SaveTableCsv(const QString& tableText, const std::string& element, const QString& path,
                  QString& error, const WideColumns* wide = nullptr);

}  // namespace tavolin
