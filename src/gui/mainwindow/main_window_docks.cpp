// The panels beside the canvas: the windows that are not the design's own
// (the cycle diagram, the structure, the design) live in dock widgets, so a
// click on the canvas never hides them behind the main window.
//
// A panel's dock is made the first time the panel opens and kept, hidden,
// when the panel closes, so that it comes back where the user left it. The
// places of all docks are kept in the settings (QMainWindow::saveState) and
// given back to a dock the first time it is made in a later session.
#include <QCloseEvent>
#include <QDockWidget>
#include <QLayout>
#include <QScrollArea>
#include <QSettings>
#include <QTimer>

#include "gui/common/settings_file.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

const QString kDockStateKey = QStringLiteral("MainWindow/DockState");
constexpr int kDockStateVersion = 1;

// The program's settings, where the recent files are kept too.
QSettings DockSettings() { return QSettings(QStringLiteral("tavolin"), QStringLiteral("tavolin")); }

// The scroll area a panel sits in: it asks for the width given at first use
// rather than the panel's own (which would take most of a small screen).
class PanelScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    int preferredWidth = 0;
    QSize sizeHint() const override {
        QSize s = QScrollArea::sizeHint();
        if (preferredWidth > 0) s.setWidth(preferredWidth);
        return s;
    }
};

// A dock whose close box closes its panel (which deletes itself) too.
class PanelDock : public QDockWidget {
public:
    PanelDock(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}
    // The panel is deleted with the dock, after the dock's own part is gone:
    // by then it must no longer call back into it.
    ~PanelDock() override {
        disconnect(panelGone_);
        if (QWidget* p = panel()) p->removeEventFilter(this);
    }

    void setPanel(QWidget* panel, int preferredWidth) {
        auto* scroll = new PanelScroll(this);
        scroll->preferredWidth = preferredWidth;
        // Small screens: the panel scrolls rather than losing its lower
        // controls below the screen's edge.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(panel);
        setWidget(scroll);
        setWindowTitle(panel->windowTitle());
        // The panel closed by its own "关闭" (hidden at once, deleted later):
        // the dock goes with it.
        panel->installEventFilter(this);
        panelGone_ = connect(panel, &QObject::destroyed, this, [this] {
            if (!closing_) hideNow();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::HideToParent && watched == panel() && !closing_) hideNow();
        return QDockWidget::eventFilter(watched, event);
    }

    // Hidden, with the canvas given its room back at once rather than at the
    // main window's next layout pass.
    void hideNow() {
        hide();
        if (QWidget* owner = parentWidget())
            if (QLayout* l = owner->layout()) l->activate();
    }

    QWidget* panel() const {
        auto* scroll = qobject_cast<QScrollArea*>(widget());
        return scroll ? scroll->widget() : nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget* p = panel();
        closing_ = true;
        const bool closed = !p || p->close();
        closing_ = false;
        if (closed)
            QDockWidget::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool closing_ = false;
    QMetaObject::Connection panelGone_;
};

}  // namespace

void MainWindow::restoreDockState() {
    const QByteArray state = DockSettings().value(kDockStateKey).toByteArray();
    if (!state.isEmpty()) restoreState(state, kDockStateVersion);
}

void MainWindow::storeDockState() {
    QSettings settings = DockSettings();
    if (!StoreSetting(settings, kDockStateKey, saveState(kDockStateVersion)))
        BZT(tr("无法保存程序的设置：%1").arg(settings.fileName()));
}

QList<QDockWidget*> MainWindow::panelDocks() const {
    return findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

bool MainWindow::panelDocked() const {
    for (QDockWidget* d : panelDocks())
        if (!d->isHidden() && !d->isFloating()) return true;
    return false;
}

QDockWidget* MainWindow::dockPanel(QWidget* panel) {
    const QString name = panel->objectName() + QStringLiteral("_Dock");
    auto* dock = findChild<PanelDock*>(name, Qt::FindDirectChildrenOnly);
    if (!dock) {
        dock = new PanelDock(panel->windowTitle(), this);
        dock->setObjectName(name);
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea |
                              Qt::BottomDockWidgetArea);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        dock->setPanel(panel, width() / 3);
        if (!restoreDockWidget(dock)) {
            // First use: on the right, a third of the width, tabbed with the
            // panels already there.
            QDockWidget* beside = nullptr;
            for (QDockWidget* d : panelDocks())
                if (d != dock && !d->isHidden() && !d->isFloating() &&
                    dockWidgetArea(d) == Qt::RightDockWidgetArea)
                    beside = d;
            addDockWidget(Qt::RightDockWidgetArea, dock);
            if (beside)
                tabifyDockWidget(beside, dock);
            else
                resizeDocks({dock}, {width() / 3}, Qt::Horizontal);
        } else if (!dock->isFloating() && dockWidgetArea(dock) != Qt::BottomDockWidgetArea &&
                   dock->width() > width() / 2) {
            // A place kept from a wider screen: no more than the canvas keeps.
            resizeDocks({dock}, {width() / 3}, Qt::Horizontal);
        }
        auto store = [this] { storeDockState(); };
        connect(dock, &QDockWidget::dockLocationChanged, this, store);
        connect(dock, &QDockWidget::topLevelChanged, this, store);
    } else if (dock->panel() != panel) {
        dock->setPanel(panel, dock->width());
    }
    dock->show();
    dock->raise();  // its tab in front when tabbed
    panel->show();
    return dock;
}

}  // namespace tavolin
