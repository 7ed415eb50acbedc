// The autoplay bot's moves on the tutorial screen: it accepts the privacy prompt, taps through
// the mascot's lines once each has been said and solves the tutorial board from its hints.
#pragma once

namespace zk {

class Host;

// Adds the tutorial's moves to the bot on the host's tree, if there is one (--autoplay).
void InstallTutorialAutoplay(Host& host);

}  // namespace zk
