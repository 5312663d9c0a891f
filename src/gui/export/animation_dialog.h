// "导出动画": the animation's size, frame rate and number of cycles, then the
// export itself with a progress bar and "取消", which stops it and leaves no
// file.
#pragma once

#include <QDialog>

#include "gui/export/animation_export.h"

class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tavolin {

class AnimationDialog : public QDialog {
    Q_OBJECT
public:
    AnimationDialog(QWidget* parent, const QString& path, const AnimationOptions& defaults);

    // The options as the user left them (the look is the defaults').
    AnimationOptions options() const;
    void setOptions(const AnimationOptions& o);

    // Writes the animation with the progress shown; "取消" (or closing the
    // dialog) during it stops it. The settings are locked meanwhile.
    AnimationResult run(const AnimationFrames& frames, const ViewRect& view);

    QSpinBox* widthBox() const { return width_; }
    QSpinBox* heightBox() const { return height_; }
    QSpinBox* rateBox() const { return rate_; }
    QSpinBox* cyclesBox() const { return cycles_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void reject() override;

private:
    void showOptionsError();

    QString path_;
    AnimationOptions defaults_;
    QSpinBox *width_, *height_, *rate_, *cycles_;
    QLabel* error_;
    QProgressBar* progress_;
    QPushButton *export_, *cancel_;
    bool running_ = false, cancelled_ = false;
};

}  // namespace tavolin
