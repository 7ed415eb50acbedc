// The autoplay bot's guides through the menu screens: at the end of a world it goes back to
// the menu, opens the next world with levels left and taps its next level; at the level
// complete screen it taps on once the mascot has spoken.
#pragma once

namespace zk {

class Autoplay;
class Host;

// Adds the guides and the level complete screen's moves to `bot`.
void AddScreenGuides(Autoplay& bot);
// Adds them to the bot in the host's tree, if there is one.
void AddScreenGuides(Host& host);

}  // namespace zk
