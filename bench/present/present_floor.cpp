// What presenting the animation costs on a desktop before anything of the
// mechanism is drawn: a window of the canvas's size whose only work each
// 20 ms tick is to fill some rectangles with one of two colours, alternately,
// and let Qt hand them to the window system (the repaint, the backing store's
// round trip to the X server, the event loop). The canvas pays this on every
// tick as well; its CPU share, measured as the program's is,
//
//     animation-cpu.sh build-bench/bench/present/present_floor ANY_FILE 10
//
// is the floor under the program's own figure. TAVOLIN_FLOOR=N,W,H chooses
// N rectangles of W x H pixels laid side by side (default 100,32,30: about
// the part of the canvas a six-bar tick repaints); the pixels are written
// straight into the window's image where Qt paints into one, as the canvas
// writes them.
#include <QApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow(int n, int w, int h) : n_(n), w_(w), h_(h) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Titled as the program's main window, which the measuring script
        // looks for to give it the focus.
        setWindowTitle(QString::fromUtf8("图形输入"));
    }

    void tick() {
        ++tick_;
        QRegion r;
        for (int k = 0; k < n_; ++k)
            r += QRect(100 + (k % 20) * (w_ + 8), 50 + (k / 20) * (h_ + 8) + (tick_ & 1), w_, h_);
        update(r);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRgb colour = (tick_ & 1) ? 0xFF0A246Au : 0xFF00FF00u;
        QPainter p(this);
        QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
        const QTransform t = p.deviceTransform();
        if (device && device->devType() == QInternal::Image && t.type() == QTransform::TxTranslate &&
            static_cast<QImage*>(device)->depth() == 32) {
            auto* image = static_cast<QImage*>(device);
            const QRect inside = image->rect();
            uchar* bits = image->bits();
            for (const QRect& r : event->region()) {
                const QRect d = r.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy())) & inside;
                for (int y = d.top(); y <= d.bottom(); ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(bits + y * image->bytesPerLine()) + d.left(),
                                d.width(), colour);
            }
            return;
        }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) p.fillRect(r, QColor::fromRgb(colour));
    }

private:
    int n_, w_, h_;
    int tick_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int n = 100, w = 32, h = 30;
    if (const char* spec = std::getenv("TAVOLIN_FLOOR")) std::sscanf(spec, "%d,%d,%d", &n, &w, &h);
    FloorWindow window(std::max(0, n), std::max(1, w), std::max(1, h));
    window.resize(1900, 1000);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window, &FloorWindow::tick);
    timer.start(20);
    return app.exec();
}
