// The CSV command of the result windows' tables.
#include "gui/results/table_export.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

#include "gui/common/prompt.h"
#include "gui/common/safe_file.h"
#include "core/plots/table_csv.h"

namespace tavolin {

bool SaveTableCsv(const QString& tableText, const std::string& element, const QString& path,
                  QString& error) {
    ResultTable t;
    if (!ParseResultTable(tableText.toStdString(), t)) {
        error = QObject::tr("表中没有可以保存的数值。");
        return false;
    }
    const std::string csv = ResultTableCsv(t, element);
    QString reason;
    if (!WriteFileBytes(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), nullptr, &reason)) {
        error = QObject::tr("不能写入文件：%1（%2）").arg(path, reason);
        return false;
    }
    return true;
}

void AddTableCsvExport(QWidget* window, QPlainTextEdit* table, Prompt& prompt,
                       std::function<std::string(const ResultTable&)> element) {
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [=, &prompt](QPoint at) {
        QMenu* menu = table->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        QAction* save = menu->addAction(QObject::tr("保存为CSV文件..."));
        save->setObjectName(QStringLiteral("SaveCsv"));
        QObject::connect(save, &QAction::triggered, table, [=, &prompt] {
            const QString text = table->toPlainText();  // the table as it is now
            const QString path = prompt.saveFileName(window, QObject::tr("保存为CSV文件"),
                                                     QObject::tr("CSV 文件(*.csv)|*.csv"));
            if (path.isEmpty()) return;
            if (QFileInfo::exists(path) &&
                prompt.ask(window, QObject::tr("该文件已经存在，要覆盖吗？"), QObject::tr("注意"),
                           PromptIcon::None, PromptButtons::YesNo) != PromptAnswer::Yes)
                return;
            ResultTable t;
            ParseResultTable(text.toStdString(), t);
            QString error;
            if (!SaveTableCsv(text, element(t), path, error))
                prompt.ask(window, QObject::tr("保存CSV文件失败：") + error, QObject::tr("警告！"),
                           PromptIcon::Critical, PromptButtons::Ok);
        });
        menu->popup(table->mapToGlobal(at));
    });
}

}  // namespace tavolin
