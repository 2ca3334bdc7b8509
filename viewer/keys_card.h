// The viewer's keys card: a small window that lists every key and mouse
// action of the viewers, with the program's version in its title.
#pragma once

// Shows the card, made once and raised again each time it is asked for.
void show_keys_card();
