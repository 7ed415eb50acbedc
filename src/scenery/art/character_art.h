// Vector pictures of the board figures, their items and effects, and the attack-marker icons.
//
// Sizes are world units: a figure fits one 0.5 board cell, centred on the cell centre with
// its feet near y = -0.17 (the life dots sit below, at y = -0.205). Parts meant to take the
// level colour are drawn in greys and white, so a sprite tint of that colour gives its shades;
// parts with their own colours (eyes, teeth, outlines) sit in separate pictures.
#pragma once

#include <memory>

#include "level/character_type.h"
#include "platform/core/math.h"

namespace zk {

class Picture;

namespace art {

using PictureRef = std::shared_ptr<const Picture>;

// The dark ink of outlines and features (a deep navy that reads on any world colour).
inline constexpr Color kInk = Color(0.05f, 0.03f, 0.1f, 1);

// A figure in layers, back to front: `back` (tinted with the level colour: horns, wings,
// hair), `body` (tinted), `face` (own colours: eyes, mouth, emblem).
struct FigureArt {
  PictureRef back;
  PictureRef body;
  PictureRef face;
};

// A soft ink shadow under a figure's feet.
PictureRef Shadow();

// Pawn, Bishop, Knight or King (others give the Pawn).
FigureArt Demon(CharacterType kind);
FigureArt HumanFigure();

// Trees for obstacles (greys, for the level-colour tint) on their ground block.
inline constexpr int kTreeKinds = 3;
PictureRef Tree(int kind);

// Items: a black-tinted outline under a filling that takes the level colour.
PictureRef SwordOutline();
PictureRef SwordFill();
PictureRef ShieldOutline();
PictureRef ShieldFill();

// Attack-marker icons, about 0.3 units, white where the tint goes.
PictureRef DemonIcon();
PictureRef HumanIcon();
PictureRef CrossIcon();

// Effects.
PictureRef HitFlash();   // a white star burst, about 0.5 across
PictureRef BloodDrop();  // a small drop, white (tinted)
PictureRef Bone();       // a small bone, its own colours
PictureRef Angel();      // a little haloed soul with wings, own colours
PictureRef AngelWing();  // one wing, pointing left, own colours
PictureRef Skull();      // own colours
PictureRef SmokePuff();  // a soft puff, white (tinted)

}  // namespace art
}  // namespace zk
