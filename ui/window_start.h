#pragma once
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace ui {

// Places a window at `top_left` with `outer` as its size frame included,
// moved just enough to lie inside the screen's free area where it would not
// fit there. The frame is known only once a window manager has drawn it, so
// size and place are corrected when the window first becomes active; then
// `on_first_active` runs.
void StartWindowAt(QWidget& window, QPoint top_left, QSize outer,
                   std::function<void()> on_first_active);

}  // namespace ui
