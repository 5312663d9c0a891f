// The result windows' numeric tables saved as CSV from the table's context
// menu: the point velocity table, the bar's angular table and the path's
// coordinates, each row a value with its element, quantity and unit; a file
// that cannot be written is reported and nothing replaced.
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "result_window_rig.h"
#include "gui/results/angular_curve_window.h"
#include "gui/results/point_curve_window.h"
#include "gui/results/result_windows.h"
#include "gui/results/trajectory_window.h"

using namespace tavolin;
using namespace tavolin::testing;

class TestTableCsv : public QObject, private ResultWindowRig {
    Q_OBJECT

private slots:
    void init() {
        setUp();
        buildFourBar();
        watch();
        QVERIFY(dir.isValid());
    }
    void cleanup() { tearDown(); }

    void everyTableSavesWithElementQuantityAndUnit();
    void unwritableFileIsReported();

private:
    // The table's context menu, its CSV command chosen.
    void saveFromMenu(QPlainTextEdit* table) {
        emit table->customContextMenuRequested(QPoint(5, 5));
        QAction* save = nullptr;
        for (QMenu* menu : table->findChildren<QMenu*>())
            if (!save) save = menu->findChild<QAction*>(QStringLiteral("SaveCsv"));
        QVERIFY(save);
        save->trigger();
    }
    QStringList csvLines(const QString& path, QByteArray& raw) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        raw = f.readAll();
        return QString::fromUtf8(raw.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
};

void TestTableCsv::everyTableSavesWithElementQuantityAndUnit() {
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        const char* toggle;
        QStringList quantities;
        QString unit;
        QString element;
    };
    const Case cases[] = {
        {"velocity", [&] { return OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity); }, "Command12",
         {"X方向速度", "Y方向速度"}, "长度单位/时间单位", QString::fromStdString(m->Points[pointC].Name)},
        {"bar", [&] { return OpenBarCurveWindow(*w, coupler); }, "Command12", {"角位移"}, "弧度",
         QString::fromStdString(m->Bars[coupler].Name)},
        {"path", [&] { return OpenTrajectoryWindow(*w, pointC); }, "Command7", {"X坐标", "Y坐标"}, "长度单位",
         QString::fromStdString(m->Points[pointC].Name)},
    };
    for (const Case& c : cases) {
        QWidget* win = c.open();
        QVERIFY2(win, c.name);
        QTest::mouseClick(Button(win, c.toggle), Qt::LeftButton);
        auto* table = win->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(table && !table->isHidden());
        QTRY_VERIFY(table->toPlainText().count(QLatin1Char('\n')) >= 3);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        prompt->clear();
        prompt->fileNames = {file};
        saveFromMenu(table);
        QCOMPARE(prompt->dialogs, QStringList{QStringLiteral("save:保存为CSV文件")});
        QVERIFY2(prompt->asked.empty(), c.name);
        QByteArray raw;
        const QStringList lines = csvLines(file, raw);
        QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(lines.value(0), QStringLiteral("元素,物理量,单位,序号,数值"));
        QVERIFY(lines.size() >= 1 + 3 * c.quantities.size());
        QCOMPARE((lines.size() - 1) % c.quantities.size(), 0);
        for (int k = 1; k < lines.size(); ++k) {
            const QStringList f = lines[k].split(QLatin1Char(','));
            QCOMPARE(f.size(), 5);
            QCOMPARE(f[0], c.element);
            QCOMPARE(f[1], c.quantities[(k - 1) % c.quantities.size()]);
            QCOMPARE(f[2], c.unit);
            QCOMPARE(f[3].toInt(), (k - 1) / int(c.quantities.size()) + 1);
            bool number = false;
            f[4].toDouble(&number);
            QVERIFY(number);
        }
        win->close();
    }
}

void TestTableCsv::unwritableFileIsReported() {
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    prompt->fileNames = {dir.filePath(QStringLiteral("no/such/folder.csv"))};
    saveFromMenu(v->table());
    QCOMPARE(prompt->asked.size(), std::size_t{1});
    QVERIFY(prompt->asked[0].text.startsWith(QStringLiteral("保存CSV文件失败：不能写入文件：")));
    QCOMPARE(prompt->asked[0].icon, PromptIcon::Critical);
}

QTEST_MAIN(TestTableCsv)
#include "test_table_csv.moc"
