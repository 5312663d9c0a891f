// The animation export's dialog.
#include "gui/export/animation_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavolin {

// Gathers an animation's size, rate and cycle count in spin boxes, then writes it while the dialog
// serves as the progress display. The widgets hold the current settings; options() reads them back
// over the stored defaults, and the path given at construction decides which rules the check
// applies. The export button accepts the dialog only if the check leaves the error label empty;
// the writing itself is a separate call to run(). There, cancelled_ links reject() with the
// progress callback, which looks at it after each frame.
AnimationDialog::AnimationDialog(QWidget* parent, const QString& path, const AnimationOptions& defaults)
    : QDialog(parent), path_(path), defaults_(defaults) {
    setObjectName(QStringLiteral("AnimationDialog"));
    setWindowTitle(tr("导出动画"));
    auto* form = new QFormLayout;
    form->addRow(tr("文件："), new QLabel(QFileInfo(path).fileName()));
    width_ = new QSpinBox;
    height_ = new QSpinBox;
    for (QSpinBox* b : {width_, height_}) {
        b->setRange(16, kMaxAnimationSide);
        b->setSuffix(tr(" 像素"));
    }
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(new QLabel(QStringLiteral("×")));
    size->addWidget(height_);
    form->addRow(tr("尺寸（宽×高）："), size);
    rate_ = new QSpinBox;
    rate_->setRange(kMinAnimationRate, kMaxAnimationRate);
    rate_->setSuffix(tr(" 帧/秒"));
    form->addRow(tr("帧率："), rate_);
    cycles_ = new QSpinBox;
    cycles_->setRange(kMinAnimationCycles, kMaxAnimationCycles);
    form->addRow(tr("周期数："), cycles_);
    error_ = new QLabel;
    error_->setStyleSheet(QStringLiteral("color: #c00000"));
    error_->setWordWrap(true);
    progress_ = new QProgressBar;
    progress_->setRange(0, 1);
    progress_->setValue(0);
    auto* buttons = new QDialogButtonBox;
    export_ = buttons->addButton(tr("导 出"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(tr("取 消"), QDialogButtonBox::RejectRole);
    connect(export_, &QPushButton::clicked, this, [this] {
        showOptionsError();
        if (error_->text().isEmpty()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &AnimationDialog::reject);
    // An edit takes the message away, since it spoke about the former values; the next click on
    // the export button checks again.
    for (QSpinBox* b : {width_, height_, rate_, cycles_})
        connect(b, qOverload<int>(&QSpinBox::valueChanged), this, [this] { error_->clear(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(error_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);
    // Comes last: the spin boxes clamp to the ranges set above, and a changed value fires the
    // handlers that clear error_, which must exist by now.
    setOptions(defaults);
}

AnimationOptions AnimationDialog::options() const {
    AnimationOptions o = defaults_;
    o.Size = QSize(width_->value(), height_->value());
    o.Rate = rate_->value();
    o.Cycles = cycles_->value();
    return o;
}

void AnimationDialog::setOptions(const AnimationOptions& o) {
    width_->setValue(o.Size.width());
    height_->setValue(o.Size.height());
    rate_->setValue(o.Rate);
    cycles_->setValue(o.Cycles);
}

void AnimationDialog::showOptionsError() {
    error_->setText(AnimationOptionsError(options(), AnimationKindOf(path_)));
}

void AnimationDialog::reject() {
    // While frames are being written the dialog must not close under run(), so the request is only
    // noted; the progress callback passes it on.
    if (running_) {
        cancelled_ = true;
        return;
    }
    QDialog::reject();
}

AnimationResult AnimationDialog::run(const AnimationFrames& frames, const ViewRect& view) {
    running_ = true;
    cancelled_ = false;
    for (QSpinBox* b : {width_, height_, rate_, cycles_}) b->setEnabled(false);
    export_->setEnabled(false);
    progress_->setRange(0, frames.count());
    progress_->setValue(0);
    const AnimationResult r = WriteAnimation(frames, view, options(), path_, [this](int done, int all) {
        progress_->setMaximum(all);
        progress_->setValue(done);
        // The writing runs on this same thread, so a click on the cancel button is delivered here;
        // without this call cancelled_ would not change before the end.
        QCoreApplication::processEvents();
        return !cancelled_;
    });
    running_ = false;
    for (QSpinBox* b : {width_, height_, rate_, cycles_}) b->setEnabled(true);
    export_->setEnabled(true);
    return r;
}

}  // namespace tavolin
