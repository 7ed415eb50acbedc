// The autoplay bot's guides through the menu screens: at the end of a world it goes back to
// the menu, opens the next world with levels left and taps its next level.
#pragma once

namespace zk {

class Autoplay;
class Host;

// Adds the guides to `bot`.
void AddScreenGuides(Autoplay& bot);
// Adds them to the bot in the host's tree, if there is one.
void AddScreenGuides(Host& host);

}  // namespace zk
