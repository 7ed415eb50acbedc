// The autoplay bot's moves on the tutorial and level complete screens: it accepts the privacy
// prompt, taps through the mascot's lines once each has been said, solves the tutorial board
// from its hints, and taps on at the level complete screen.
#pragma once

namespace zk {

class Host;

// Adds the two screens' moves to the bot on the host's tree, if there is one (--autoplay).
void InstallTutorialAutoplay(Host& host);

}  // namespace zk
