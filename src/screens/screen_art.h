// Vector icons and decorations of the menu screens, in reference pixels, drawn in white so a
// sprite's tint gives their colour.
#pragma once

#include <memory>

namespace zk {

class Picture;

namespace screen_art {

using PictureRef = std::shared_ptr<const Picture>;

PictureRef Padlock();    // about 56 x 70
PictureRef Gear();       // about 70 across
PictureRef MapIcon();    // a folded map with a path and a cross, about 70 wide
PictureRef BackArrow();  // about 60 wide
PictureRef Heart();      // about 100 across
PictureRef Calendar();   // a day sheet with a star, about 90 across
PictureRef Check();      // a tick, about 60 wide
PictureRef Star();       // a five-pointed star, about 60 across
// Faint background decoration: a rune circle with a star inside, about 600 across.
PictureRef RuneCircle();
// A scatter of small dots and crosses over about 1000 x 1000.
PictureRef Sparkles(int seed);

}  // namespace screen_art
}  // namespace zk
