// The CSV command of the result windows' tables.
#include "gui/results/table_export.h"

#include <QAction>

#include <cmath>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

#include "gui/common/prompt.h"
#include "gui/common/safe_file.h"
#include "core/analysis/cycle.h"
#include "core/plots/cycle_table.h"
#include "core/plots/table_csv.h"

namespace tavolin {

namespace {
constexpr double kDegreesPerRadian = 57.295779513082320876798;
}  // namespace

void TableStamps::add(const Mechanism& m) {
    const CycleDriver d = FirstCycleDriver(m);
    TableStamp s;
    if (!lines_.empty()) time_ += std::abs(m.TimeStep);
    s.Time = time_;
    if (d.Index > 0) {
        const CycleChannel c{d.Element, d.Index, d.Rotary ? CycleQuantity::Angle : CycleQuantity::Position};
        s.Driver = ReadQuantity(m, c) * (d.Rotary ? kDegreesPerRadian : 1.0);
        s.Known = true;
    }
    lines_.push_back(s);
}

std::string DriverColumnTitle(const Mechanism& m) {
    CycleResult shape;
    shape.Driver = FirstCycleDriver(m);
    if (shape.Driver.Index <= 0) return "原动件位置";
    return AxisTitle(m, shape, CycleAxis::Driver).str();
}

bool SaveTableCsv(const QString& tableText, const std::string& element, const QString& path,
                  QString& error, const WideColumns* wide) {
    ResultTable t;
    if (!ParseResultTable(tableText.toStdString(), t)) {
        error = QObject::tr("表中没有可以保存的数值。");
        return false;
    }
    const std::string csv = wide ? ResultTableWideCsv(t, element, wide->DriverTitle, wide->Stamps)
                                 : ResultTableCsv(t, element);
    QString reason;
    if (!WriteFileBytes(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), nullptr, &reason)) {
        error = QObject::tr("不能写入文件：%1（%2）").arg(path, reason);
        return false;
    }
    return true;
}

void AddTableCsvExport(QWidget* window, QPlainTextEdit* table, Prompt& prompt,
                       std::function<std::string(const ResultTable&)> element,
                       const Mechanism& model, const TableStamps& stamps) {
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [=, &prompt, &model, &stamps](QPoint at) {
        QMenu* menu = table->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        QAction* save = menu->addAction(QObject::tr("保存为CSV文件..."));
        save->setObjectName(QStringLiteral("SaveCsv"));
        QAction* saveLong = menu->addAction(QObject::tr("保存为CSV文件（每行一个数值）..."));
        saveLong->setObjectName(QStringLiteral("SaveCsvLong"));
        for (QAction* a : {save, saveLong}) {
        QObject::connect(a, &QAction::triggered, table, [=, &prompt, &model, &stamps] {
            const QString text = table->toPlainText();  // the table as it is now
            const WideColumns wide{DriverColumnTitle(model), stamps.lines()};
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
            if (!SaveTableCsv(text, element(t), path, error, a == save ? &wide : nullptr))
                prompt.ask(window, QObject::tr("保存CSV文件失败：") + error, QObject::tr("警告！"),
                           PromptIcon::Critical, PromptButtons::Ok);
        });
        }
        menu->popup(table->mapToGlobal(at));
    });
}

}  // namespace tavolin
