// Fitting the controls of layout-less windows to their translated texts.
#include "gui/common/text_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <vector>

#include "gui/common/language.h"

namespace tavolin {

namespace {

constexpr const char* kDesign = "tavolinDesignGeometry";  // the place the code gave
constexpr const char* kFitted = "tavolinFittedGeometry";  // the place the last fit gave
constexpr const char* kDesignSize = "tavolinDesignSize";  // of a window
constexpr const char* kFittedSize = "tavolinFittedSize";
constexpr const char* kKeepSize = "tavolinKeepSize";
constexpr const char* kGrowsLeft = "tavolinGrowsLeft";  // a frame fitted by growing leftwards
constexpr int kGap = 6;  // kept between a grown control and the next one on its row

// The place the window's code gave `w`: the one it has, unless that is the
// place the last fit gave it.
QRect DesignPlace(QWidget* w) {
    const QVariant fitted = w->property(kFitted);
    const QVariant design = w->property(kDesign);
    if (!design.isValid() || !fitted.isValid() || w->geometry() != fitted.toRect())
        w->setProperty(kDesign, w->geometry());
    return w->property(kDesign).toRect();
}

void Place(QWidget* w, const QRect& r) {
    if (w->geometry() != r) w->setGeometry(r);
    w->setProperty(kFitted, r);
}

// The text as drawn: a single '&' marks a mnemonic and is not shown.
QString Drawn(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

bool KeepsSize(const QWidget* w) { return w->property(kKeepSize).toBool(); }

bool Wraps(const QLabel* l) { return l->wordWrap() || l->text().contains(QLatin1Char('\n')); }

// The width a control's text needs; 0 for one that does not grow sideways.
int NeededWidth(QWidget* w) {
    if (KeepsSize(w)) return 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return 0;
        if (!l->wordWrap()) return l->sizeHint().width();
        // A wrapping label needs its longest word on one line.
        int word = 0;
        for (const QString& part : l->text().split(QRegularExpression(QStringLiteral("\\s+"))))
            word = std::max(word, l->fontMetrics().horizontalAdvance(part));
        return word + 2 * (l->margin() + l->frameWidth()) + 2;
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty()) return 0;
        // The button's frame and margins around the text, as the style draws them.
        const int frame = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                          2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        return b->fontMetrics().horizontalAdvance(Drawn(b->text())) + frame + 2;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w))  // radio and check boxes
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    return 0;
}

// The height a wrapping label needs at its width; 0 for any other control.
int NeededHeight(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || KeepsSize(w) || l->text().isEmpty() || !Wraps(l)) return 0;
    return l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
}

struct Item {
    QWidget* w;
    QRect r;
};

bool RowsOverlap(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool ColumnsOverlap(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// Widens items[k] by `more`: into the free space right of it on its row,
// then by opening a column at its right edge. A control starting right of
// its left edge on its row counts as its neighbour even where the design
// lets the two overlap (a short Chinese text leaves the overlap empty).
void Widen(std::vector<Item>& items, std::size_t k, int more) {
    QRect& r = items[k].r;
    std::vector<bool> beside(items.size(), false);
    int next = INT_MAX;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != k && items[i].r.left() > r.left() && RowsOverlap(items[i].r, r)) {
            beside[i] = true;
            next = std::min(next, items[i].r.left());
        }
    const int free = next == INT_MAX ? more : std::max(0, next - kGap - (r.right() + 1));
    const int into = std::min(free, more);
    r.setWidth(r.width() + into);
    const int edge = r.right() + 1;
    r.setWidth(r.width() + more - into);
    int column = more - into;
    if (next != INT_MAX) column = std::max(column, r.right() + 1 + kGap - next);
    if (column <= 0) return;
    // What spans the new column widens; a control lying on one of those (a
    // dimension on a sketch) stays where it is on it.
    std::vector<bool> spans(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i)
        spans[i] = i != k && !beside[i] && items[i].r.left() < edge && items[i].r.right() >= edge;
    auto onSpanning = [&](const QRect& o) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (spans[i] && items[i].r.contains(o)) return true;
        return false;
    };
    std::vector<QRect> moved(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        moved[i] = items[i].r;
        if (i == k) continue;
        if (spans[i]) moved[i].setWidth(moved[i].width() + column);
        else if ((beside[i] || items[i].r.left() >= edge) && !onSpanning(items[i].r))
            moved[i].translate(column, 0);
    }
    for (std::size_t i = 0; i < items.size(); ++i) items[i].r = moved[i];
}

// Makes items[k] taller by `more`: into the free space below it, then by
// opening a row at its bottom edge.
void Heighten(std::vector<Item>& items, std::size_t k, int more) {
    QRect& r = items[k].r;
    int next = INT_MAX;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != k && items[i].r.top() > r.bottom() && ColumnsOverlap(items[i].r, r))
            next = std::min(next, items[i].r.top());
    const int free = next == INT_MAX ? more : std::max(0, next - kGap - (r.bottom() + 1));
    const int into = std::min(free, more);
    r.setHeight(r.height() + into);
    const int row = more - into;
    if (row <= 0) return;
    const int edge = r.bottom() + 1;
    r.setHeight(r.height() + row);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == k) continue;
        QRect& o = items[i].r;
        if (o.top() >= edge) o.translate(0, row);
        else if (o.bottom() >= edge) o.setHeight(o.height() + row);
    }
}

QSize Extent(const std::vector<Item>& items) {
    QSize e(0, 0);
    for (const Item& i : items) e = e.expandedTo(QSize(i.r.right() + 1, i.r.bottom() + 1));
    return e;
}

// Places the children of `box` for their texts, from their design places;
// returns the size `box` needs, given its design size.
QSize Fit(QWidget* box, QSize designSize) {
    std::vector<Item> items;
    for (QObject* o : box->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) items.push_back({w, DesignPlace(w)});
    const QSize designExtent = Extent(items);

    // Sideways first, narrowest right edge first, so that a column opened
    // for one control gives the controls beside it room too.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items[a].r.right() < items[b].r.right();
    });
    for (std::size_t k : order) {
        QWidget* w = items[k].w;
        int need = NeededWidth(w);
        if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->layout()) {
            const QSize inner = Fit(g, items[k].r.size());
            need = inner.width();
            if (inner.height() > items[k].r.height()) Heighten(items, k, inner.height() - items[k].r.height());
        }
        if (need > items[k].r.width()) Widen(items, k, need - items[k].r.width());
    }
    for (Item& i : items) Place(i.w, i.r);
    // Downwards, at the widths now given.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items[a].r.bottom() < items[b].r.bottom();
    });
    for (std::size_t k : order) {
        const int need = NeededHeight(items[k].w);
        if (need > items[k].r.height()) Heighten(items, k, need - items[k].r.height());
    }
    for (Item& i : items) Place(i.w, i.r);
    return designSize + (Extent(items) - designExtent).expandedTo(QSize(0, 0));
}

bool Fits(QWidget* container) { return CurrentLanguage() == kEnglish && !container->layout(); }

class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::LayoutRequest) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // The window, or the control frame that grows to its left, holding
        // the control whose text changed.
        while (w && !w->isWindow() && !w->property(kGrowsLeft).isValid()) w = w->parentWidget();
        if (!w || (event->type() == QEvent::Show && watched != w)) return false;
        if (busy_) return false;
        busy_ = true;
        FitTexts(w, w->property(kGrowsLeft).toBool() ? GrowTo::Left : GrowTo::Right);
        busy_ = false;
        return false;
    }

private:
    bool busy_ = false;
};

WindowFitter*& Fitter() {
    static WindowFitter* fitter = nullptr;
    return fitter;
}

}  // namespace

void FitTexts(QWidget* container, GrowTo grow) {
    if (!container || !Fits(container)) return;
    if (grow == GrowTo::Left) container->setProperty(kGrowsLeft, true);
    if (container->isWindow()) {
        // A window's design is its size (where it stands is nobody's
        // design): a fixed size as the code last set it, a sizable window's
        // size when it was first fitted. A sizable window the user made
        // larger keeps its size.
        const bool fixed = container->minimumSize() == container->maximumSize();
        const QVariant fitted = container->property(kFittedSize);
        if (!container->property(kDesignSize).isValid() ||
            (fixed && container->size() != fitted.toSize()))
            container->setProperty(kDesignSize, container->size());
        const QSize design = container->property(kDesignSize).toSize();
        const QSize need = Fit(container, design).expandedTo(design);
        if (fixed) container->setFixedSize(need);
        else if (container->size().expandedTo(need) != container->size())
            container->resize(container->size().expandedTo(need));
        container->setProperty(kFittedSize, container->size());
        return;
    }
    const QRect design = DesignPlace(container);
    QRect r(design.topLeft(), Fit(container, design.size()).expandedTo(design.size()));
    if (grow == GrowTo::Left) r.moveRight(design.right());
    if (r.left() < 0) r.moveLeft(0);
    Place(container, r);
}

void KeepWindowsFitted(bool on) {
    WindowFitter*& fitter = Fitter();
    if (on && !fitter) {
        fitter = new WindowFitter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(fitter);
    } else if (!on && fitter) {
        delete fitter;
        fitter = nullptr;
    }
}

void KeepSize(QWidget* control) { control->setProperty(kKeepSize, true); }

}  // namespace tavolin
