#pragma once
// Every event handler runs through RunGuarded: a failure that escapes the
// command ends the handler and is shown in the error box, so no exception
// ever reaches Qt's event loop.
#include <QString>
#include <exception>

#include "control/error_text.h"
#include "message_boxes.h"

namespace ui {

template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorBox(QString::fromStdString(control::ErrorBoxText(failure.what())));
  }
}

}  // namespace ui
