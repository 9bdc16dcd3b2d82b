#include "window_start.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "window_place.h"

namespace ui {

namespace {

QPoint InsideScreen(const QWidget& window, QPoint top_left, QSize outer) {
  return PlaceInside({top_left, outer}, window.screen()->availableGeometry());
}

class FirstActivation : public QObject {
 public:
  FirstActivation(QWidget& window, QSize outer, std::function<void()> then)
      : QObject(&window), window_(window), outer_(outer), then_(std::move(then)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    window_.removeEventFilter(this);
    const QSize frame = window_.frameGeometry().size() - window_.geometry().size();
    if (!frame.isNull()) window_.resize(outer_ - frame);
    // A window manager may have put it elsewhere, or the frame made it
    // larger than it was thought to be.
    const QPoint place = window_.frameGeometry().topLeft();
    const QPoint inside = InsideScreen(window_, place, outer_);
    if (inside != place) window_.move(inside);
    then_();
    deleteLater();
    return false;
  }

 private:
  QWidget& window_;
  QSize outer_;
  std::function<void()> then_;
};

}  // namespace

void StartWindowAt(QWidget& window, QPoint top_left, QSize outer,
                   std::function<void()> on_first_active) {
  // move() places the frame; resize() sets the inside, which without a
  // window manager is all there is.
  window.move(InsideScreen(window, top_left, outer));
  window.resize(outer);
  new FirstActivation(window, outer, std::move(on_first_active));
}

}  // namespace ui
