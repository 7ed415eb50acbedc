// Vector pictures of the demon boss (body and the seven sin heads), its symbol circle, the
// sword mascot Zirka and the completion marks (board crack, check).
//
// Sizes are world units. The boss is drawn around its circle's centre: the head (about 1 unit
// across) sits just above it and the body with its wings below, all inside a radius of about
// 0.9, so the symbol circle (radius 1) rings it. Parts that take a colour are drawn in greys
// and white, so a sprite tint of that colour gives its shades.
#pragma once

#include <memory>

#include "level/character_type.h"
#include "platform/core/math.h"
#include "scenery/art/character_art.h"

namespace zk::art {

inline constexpr int kBossHeadCount = 7;

// One head in layers, back to front: `secondBack` (rims, tinted with the second colour),
// `main` (tinted with the level colour), `secondFront` (mouths and lids, second colour),
// `face` (own colours: eyes, teeth, gold, flames).
struct BossHeadArt {
  PictureRef secondBack;
  PictureRef main;
  PictureRef secondFront;
  PictureRef face;
};

// The head of a world: 0 lust, 1 gluttony, 2 greed, 3 envy, 4 sloth, 5 wrath, 6 pride (others
// give lust). Centred on the head's middle.
BossHeadArt BossHead(int worldIndex);
// Where a head's middle sits in the boss's space.
inline constexpr Vec2 kBossHeadOffset{0, 0.12f};

// The body, all tinted with the level colour: wings behind, torso, claws in front.
struct BossBodyArt {
  PictureRef wings;
  PictureRef torso;
  PictureRef claws;
};
BossBodyArt BossBody();

// A crack running over a head that has been struck down (own colours, white = tint).
PictureRef HeadCrack();

// Circle elements, white (tinted), about 0.24 across, drawn to stand on the ring with their
// top pointing away from the centre once turned into their slot.
PictureRef CircleKindSymbol(CharacterType kind);  // Pawn, Bishop, Knight, King
PictureRef CircleLine();
PictureRef CircleDot();
// A rune ember for the boss's particle cloud (white).
PictureRef Ember();

// Zirka, the sword with eyes, pointing down with its tip at the origin; about 2.6 tall.
// `blink` draws the eyes closed.
PictureRef SwordMascot(bool blink = false);
inline constexpr float kSwordLength = 2.62f;
// The broken spot where the blade enters the board, centred on the entry point.
PictureRef SwordHole();
// A chip of broken board flying off at the strike (white, tinted).
PictureRef BoardChip();

// The crack over the whole board (white, tinted), about 4.2 across, centred.
PictureRef Crack();
// A round check badge (white = tint) with a dark tick, about 1 across.
PictureRef CheckBadge();

}  // namespace zk::art
