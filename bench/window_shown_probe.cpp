// Loaded into the real zadizaze with LD_PRELOAD by the benchmark: when the
// main window is first exposed, prints that moment on the monotonic clock
// and ends the program, so its start is timed without changing it.
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class WindowShownProbe final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose) return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr || !window->isExposed() ||
        window->title() != QStringLiteral("QOR Papertape Conversion")) {
      return false;
    }
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%.6f\n", static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9);
    std::fflush(stdout);
    ::_exit(0);
  }
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new WindowShownProbe); }

// Runs before main; the routine runs inside the application's constructor.
__attribute__((constructor)) void RegisterProbe() { qAddPreRoutine(InstallProbe); }

}  // namespace
