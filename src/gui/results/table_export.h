// "保存为CSV文件...": the context menu of a result window's numeric table
// saves the table as a CSV file (views/table_csv.h has the layout).
#pragma once

#include <functional>
#include <string>

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace tavolin {

class Prompt;
struct ResultTable;

// Adds the command to the table's context menu; `element` names the element
// of the table read (angular tables belong to a bar, the others to a point).
void AddTableCsvExport(QWidget* window, QPlainTextEdit* table, Prompt& prompt,
                       std::function<std::string(const ResultTable&)> element);

// Writes the table's text as CSV to `path`. False, with the reason in
// `error`, when the text is no table or the file cannot be written (an
// existing file is then left as it was).
bool SaveTableCsv(const QString& tableText, const std::string& element, const QString& path,
                  QString& error);

}  // namespace tavolin
