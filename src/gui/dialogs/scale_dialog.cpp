// The scale dialog.
#include "gui/dialogs/scale_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "gui/common/numeric_key_filter.h"
#include "gui/common/prompt.h"
#include "core/drawing/view_scale.h"
#include "gui/canvas/canvas_widget.h"
#include "gui/common/main_layout.h"
#include "gui/mainwindow/main_window.h"
#include "core/model/format.h"

namespace tavolin {

namespace {

QString Shown(double v) { return QString::fromStdString(FormatNumber(v, kEditablePattern)); }

}  // namespace

// Builds the controls only; the boxes stay blank until load() runs. Delete-on-close is not set
// here, so closing hides the dialog, and the boxes keep their old text until the next load().
ScaleDialog::ScaleDialog(MainWindow& owner, Prompt& prompt)
    : QDialog(&owner), owner_(owner), prompt_(prompt) {
    setObjectName(QStringLiteral("BiLiSuoFang"));
    setWindowTitle(tr("比例缩放"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(TwipsToPixels(6705), TwipsToPixels(5475));

    QFont labelFont(QStringLiteral("楷体_GB2312"));
    labelFont.setPointSizeF(15);
    QFont boxFont(QStringLiteral("宋体"));
    boxFont.setPointSizeF(14.25);
    QFont buttonFont(QStringLiteral("宋体"));
    buttonFont.setPointSizeF(15);

    // The captions reach tr() as variables, which the translation tools cannot extract, so each
    // call marks its literal with QT_TR_NOOP.
    auto label = [&](const char* name, const char* text, QRect where) {
        auto* l = new QLabel(tr(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelFont);
        l->setGeometry(where);
        return l;
    };
    label("Label1", QT_TR_NOOP("左下角坐标："), QRect(16, 74, 140, 32));
    label("Label2", QT_TR_NOOP("右上角坐标："), QRect(16, 134, 140, 32));
    // The column titles stand centred over their boxes.
    label("Label3_0", QT_TR_NOOP("X坐标"), QRect(182, 28, 80, 32))->setAlignment(Qt::AlignCenter);
    label("Label3_1", QT_TR_NOOP("Y坐标"), QRect(330, 28, 80, 32))->setAlignment(Qt::AlignCenter);

    // Text1 and Text3 form the lower-left row, Text2 and Text4 the upper-right;
    // each box holds a number of eleven characters such as "-123.456789".
    const QRect places[4] = {QRect(158, 74, 128, 32), QRect(158, 134, 128, 32),
                             QRect(306, 74, 128, 32), QRect(306, 134, 128, 32)};
    // boxes_[i] is the box named Text(i+1), so boxes_ runs left, right, bottom, top. apply()
    // checks the boxes and reads its values in this order.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        b->setFont(boxFont);
        b->setGeometry(places[i]);
        NumericKeyFilter::install(b);
        boxes_[static_cast<std::size_t>(i)] = b;
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
        line->setFrameShape(QFrame::HLine);
        // A short dash in the gap between the X and Y boxes, at mid-height of each 32-pixel row:
        // the rows start at 74 and 134, the dashes at 89 and 149.
        line->setGeometry(QRect(288, 89 + 60 * i, 16, 2));
    }

    QLabel* note = label("Label5",
                         QT_TR_NOOP("注意：为了使你的图形在纵横方向的比例一致，横向:纵向=1.8:1较为恰当,"
                                    "为了保证协调，系统会自动调整比例！"),
                         QRect(16, 186, 415, 110));
    note->setWordWrap(true);

    auto* ok = new QPushButton(tr("确  定"), this);
    ok->setObjectName(QStringLiteral("Command3"));
    ok->setFont(buttonFont);
    ok->setGeometry(QRect(60, 308, 130, 40));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { apply(); });
    auto* cancel = new QPushButton(tr("取  消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setFont(buttonFont);
    cancel->setGeometry(QRect(256, 308, 130, 40));
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Turns the surface's origin and extent into two corners. The bottom is top plus height, so an
// upward Y axis has a negative height: top 10 with height -20 shows -10 as the bottom.
void ScaleDialog::load() {
    const Surface& s = owner_.canvas()->surface();
    box(1)->setText(Shown(s.scaleLeft()));
    box(3)->setText(Shown(s.scaleTop() + s.scaleHeight()));
    box(2)->setText(Shown(s.scaleLeft() + s.scaleWidth()));
    box(4)->setText(Shown(s.scaleTop()));
}

// With the whole text selected, the next key typed replaces the rejected value.
void ScaleDialog::refuse(QLineEdit* b) {
    b->setFocus();
    b->selectAll();
}

// Checks in three stages: empty boxes, text that does not parse, then the rectangle as a whole.
// The surface is touched only after all three pass, so a refusal leaves the view as it was.
bool ScaleDialog::apply() {
    for (QLineEdit* b : boxes_) {
        if (!b->text().isEmpty()) continue;
        // The message box takes the activation from this dialog, and without the flag
        // changeEvent() would close the dialog behind it. The flag is cleared once the answer is
        // in.
        asking_ = true;
        prompt_.ask(this, tr("缺少参数，你必须输入所有的参数！"), tr("警告！"),
                    PromptIcon::Critical, PromptButtons::Ok);
        asking_ = false;
        return false;
    }
    // Text that is no number, or a rectangle without extent, changes nothing:
    // the dialog stays open on the box to correct.
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (ReadSingle(boxes_[static_cast<std::size_t>(i)]->text().toStdString(), v[i])) continue;
        refuse(boxes_[static_cast<std::size_t>(i)]);
        return false;
    }
    // The values come in box order, but ViewFromCorners takes left, bottom, right, top, so naming
    // them here keeps the axes from being mixed up.
    const float left = v[0], right = v[1], bottom = v[2], top = v[3];
    ViewRect view;
    if (!ViewFromCorners(left, bottom, right, top, owner_.WBH, view)) {
        // Points at the axis that failed, X first. Left 5 and right 5 select the right box; left
        // 0, right 10, bottom 3 and top 3 select the top box.
        refuse(right > left ? box(4) : box(2));
        return false;
    }
    ApplyView(owner_.canvas()->surface(), view);
    owner_.RedrawCanvas();
    close();
    return true;
}

void ScaleDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes for gaining the activation as well as losing it, hence the
    // isActiveWindow() test. The visibility test keeps a dialog that is already hidden from being
    // closed again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !asking_ && isVisible())
        close();
}

void ScaleDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the horizontal position and puts the window at the top of the desktop. The size is
    // fixed, so this mainly acts on the resize event that comes with showing the dialog.
    move(x(), 0);
}

}  // namespace tavolin
