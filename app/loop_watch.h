// A watch on the event loop, for the benchmark and the tests: how long the
// windows went unanswered at most, from one turn of the loop to the next.
#pragma once

// With BRINDLEWOOD_WATCH_LOOP set in the environment, the loop is looked at
// every millisecond from now on (else nothing is done).
void watch_event_loop();

// The longest time the loop was held since the watch began, said on the
// terminal ("the event loop was held for at most 12.3 ms"), when watched.
void say_event_loop_held();
