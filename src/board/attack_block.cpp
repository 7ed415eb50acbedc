// Attack marker looks.
#include "board/attack_block.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "scenery/art/character_art.h"

namespace zk {

namespace {
// Icons are drawn about kIconSize across; the art comes at about 0.3.
Sprite* AddIcon(Node* parent, const char* name, art::PictureRef picture) {
  auto* s = parent->AddChild<Sprite>(name, std::move(picture));
  // Scales the art from about 0.3 to kIconSize: now 0.3 / 0.3 = 1, while a kIconSize of 0.45 would
  // give 1.5.
  s->localScale = {AttackBlock::kIconSize / 0.3f, AttackBlock::kIconSize / 0.3f, 1};
  s->SetActive(false);
  return s;
}
}  // namespace

// The drawings start in neutral colours with the icons off; the piece's colours arrive with the
// colour overload of Setup.
AttackBlock::AttackBlock(std::string name) : Node(std::move(name)) {
  box =
      AddChild<Shape>("Box", ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius), Color::White());
  ShapeDesc frame = ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius);
  frame.stroke = true;
  frame.thickness = 0.03f;
  border = AddChild<Shape>("Border", frame, Color::Black().WithAlpha(0.25f));
  demonIcon = AddIcon(this, "DemonIcon", art::DemonIcon());
  humanIcon = AddIcon(this, "HumanIcon", art::HumanIcon());
  crossIcon = AddIcon(this, "CrossIcon", art::CrossIcon());
}

// Resets the marker and must run before the overload for a cell's type. That one reads mainColor
// and switches an icon on but none off, so a marker going from Human to Obstacle without this
// reset would show both icons.
void AttackBlock::Setup(Color color, Color dColor) {
  mainColor = color;
  box->color = color.WithAlpha(0.85f);
  border->color = Color(0, 0, 0, 0.25f);
  demonIcon->SetActive(false);
  humanIcon->SetActive(false);
  crossIcon->SetActive(false);
  // Has its own colour because its square is filled with the piece colour, on which an icon of
  // that same colour would be lost.
  demonIcon->color = dColor;
  // White icons on a white square would vanish: they take the piece colour.
  humanIcon->color = color;
  crossIcon->color = color;
}

void AttackBlock::Setup(CharacterType type) {
  switch (type) {
    case CharacterType::Empty:
      // Nothing lies there, so the look from the reset stays: square at alpha 0.85, faint black
      // frame, no icon.
      break;
    case CharacterType::Obstacle:
      box->color = Color::White().WithAlpha(0.5f);
      crossIcon->SetActive(true);
      border->color = mainColor;
      break;
    case CharacterType::Human:
      box->color = Color::White().WithAlpha(0.5f);
      humanIcon->SetActive(true);
      border->color = mainColor;
      break;
    case CharacterType::Pawn:
    case CharacterType::Bishop:
    case CharacterType::Knight:
    case CharacterType::King:
      // The four types share one look, so the marker does not tell them apart. The square keeps
      // the piece colour but drops from alpha 0.85 to 0.5.
      box->color = mainColor.WithAlpha(0.5f);
      demonIcon->SetActive(true);
      border->color = mainColor;
      break;
  }
}

// Takes three orders in a row: with order 5 the square gets 5, the frame 6 and the icons 7, so a
// drawing meant to lie above the marker needs 8 or more.
void AttackBlock::ChangeSortingOrder(int layer, int order) {
  box->sortingLayer = border->sortingLayer = layer;
  box->sortingOrder = order;
  border->sortingOrder = order + 1;
  for (Sprite* icon : {demonIcon, humanIcon, crossIcon}) {
    icon->sortingLayer = layer;
    icon->sortingOrder = order + 2;
  }
}

}  // namespace zk
