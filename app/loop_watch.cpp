// A watch on the event loop: a timeout every millisecond, whose lateness
// is the time a callback, a drawing or a step held the loop.
#include "app/loop_watch.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

const double tick_seconds = 0.001;
bool watched = false;
Clock::time_point last;
double longest = 0;

void tick(void*) {
  const Clock::time_point now = Clock::now();
  const double held = std::chrono::duration<double>(now - last).count() - tick_seconds;
  if (held > longest) longest = held;
  last = now;
  Fl::repeat_timeout(tick_seconds, tick);
}

}  // namespace

void watch_event_loop() {
  if (std::getenv("BRINDLEWOOD_WATCH_LOOP") == nullptr) return;
  watched = true;
  last = Clock::now();
  Fl::add_timeout(tick_seconds, tick);
}

void say_event_loop_held() {
  if (!watched) return;
  char line[80];
  std::snprintf(line, sizeof line, "the event loop was held for at most %.1f ms", longest * 1000);
  platform::say(line);
}
