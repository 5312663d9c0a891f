// The result windows' numeric tables saved as CSV from the table's context
// menu: the point velocity table, the bar's angular table and the path's
// coordinates, in the long form (each row a value with its element, quantity
// and unit) and the wide form (each row a sample with the driver's position
// and the time), the two holding the same values; a file that cannot be
// written is reported and nothing replaced.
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
    // The order matters: the rig has to exist before the four-bar is built in it, and the
    // mechanism has to be there before watch() is called.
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
    // The table's context menu, one of its CSV commands chosen ("SaveCsv"
    // the wide form, "SaveCsvLong" the long one).
    void saveFromMenu(QPlainTextEdit* table, const char* command = "SaveCsv") {
        emit table->customContextMenuRequested(QPoint(5, 5));
        QAction* save = nullptr;
        for (QMenu* menu : table->findChildren<QMenu*>())
            if (!save) save = menu->findChild<QAction*>(QString::fromLatin1(command));
        QVERIFY(save);
        save->trigger();
        for (QMenu* menu : table->findChildren<QMenu*>()) delete menu;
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
        const QString wideFile = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("_wide.csv"));
        prompt->clear();
        prompt->fileNames = {file, wideFile};
        saveFromMenu(table, "SaveCsvLong");
        saveFromMenu(table, "SaveCsv");
        QCOMPARE(prompt->dialogs, (QStringList{QStringLiteral("save:保存为CSV文件"),
                                               QStringLiteral("save:保存为CSV文件")}));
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
        // The wide form: the same values, one row a sample, the quantity's
        // column headed with the element and the unit.
        QByteArray wideRaw;
        const QStringList wide = csvLines(wideFile, wideRaw);
        QVERIFY(wideRaw.startsWith("\xEF\xBB\xBF"));
        const QStringList head = wide.value(0).split(QLatin1Char(','));
        QCOMPARE(head.mid(0, 3), (QStringList{QStringLiteral("序号"),
                                              QString::fromStdString(m->Bars[1].Name) + QStringLiteral(" 转角（°）"),
                                              QStringLiteral("时间（时间单位）")}));
        QCOMPARE(head.size(), 3 + int(c.quantities.size()));
        for (int q = 0; q < c.quantities.size(); ++q)
            QCOMPARE(head[3 + q], c.element + QLatin1Char(' ') + c.quantities[q] + QStringLiteral("（") + c.unit +
                                      QStringLiteral("）"));
        QCOMPARE(wide.size() - 1, (lines.size() - 1) / int(c.quantities.size()));
        for (int k = 1; k < lines.size(); ++k) {
            const QStringList f = lines[k].split(QLatin1Char(','));
            const QStringList row = wide[f[3].toInt()].split(QLatin1Char(','));
            QCOMPARE(row[0], f[3]);
            QCOMPARE(row[3 + (k - 1) % int(c.quantities.size())], f[4]);
        }
        // The crank turns at 2 rad per time unit: between two lines its angle
        // moves on by 2 x the time between them, in degrees.
        for (int r = 2; r < wide.size(); ++r) {
            const QStringList a = wide[r - 1].split(QLatin1Char(',')), b = wide[r].split(QLatin1Char(','));
            const double dt = b[2].toDouble() - a[2].toDouble();
            QVERIFY(dt > 0);
            const double turned = std::remainder(b[1].toDouble() - a[1].toDouble(), 360.0);
            QVERIFY2(std::abs(turned - 2 * dt * 180 / kPi) < 1e-6,
                     qPrintable(wide[r - 1] + QStringLiteral(" / ") + wide[r]));
        }
        win->close();
    }
}

void TestTableCsv::unwritableFileIsReported() {
    PointCurveWindow* v = OpenPointCurveWindow(*w, pointC, PointQuantity::Velocity);
    // The folder does not exist, so the file cannot be created there.
    prompt->fileNames = {dir.filePath(QStringLiteral("no/such/folder.csv"))};
    saveFromMenu(v->table());
    QCOMPARE(prompt->asked.size(), std::size_t{1});
    // Just the fixed start of the message is compared, as the rest depends on the temporary path.
    QVERIFY(prompt->asked[0].text.startsWith(QStringLiteral("保存CSV文件失败：不能写入文件：")));
    QCOMPARE(prompt->asked[0].icon, PromptIcon::Critical);
}

QTEST_MAIN(TestTableCsv)
#include "test_table_csv.moc"
