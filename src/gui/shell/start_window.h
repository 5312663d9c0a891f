// The start-up splash "start": a borderless title screen with the series
// banner, the program title, a linkage picture, a row of character tiles and
// the button "进 入". The button, or any key pressed while the splash has the
// focus, hands over to the main window. Nothing is initialised here.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace tavolin {

class StartWindow : public QWidget {
    Q_OBJECT
public:
    // `drawing` is the main window shown on entering; it maximises itself.
    explicit StartWindow(QWidget* drawing, QWidget* parent = nullptr);

    // "进 入": the splash closes, then the main window is shown.
    void enter();

signals:
    // The splash was closed without entering (for example by the window
    // manager): nothing else is on the screen, so the program should end.
    void closedWithoutEntering();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnScreen();

    QPointer<QWidget> drawing_;
    bool entered_ = false;
};

}  // namespace tavolin
