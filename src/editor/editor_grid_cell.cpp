// Editor cell: figures, painted blocks side by side, and the block count.
#include "editor/editor_grid_cell.h"

#include <algorithm>

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/physics.h"
#include "scenery/art/character_art.h"
#include "scenery/board_layers.h"

namespace zk {

namespace {

constexpr float kHalfAlpha = 0.5f;
constexpr float kBlockAlpha = 0.92f;

// A figure drawing: shadow, tinted back and body, face in its own colours.
Node* AddFigure(Node* parent, std::string name, const art::FigureArt& figure, bool tint) {
  const int layer = SortingLayer("Characters");
  Node* root = parent->AddChild<Node>(std::move(name));
  int order = 0;
  // Adds one part above those before it. A missing picture is skipped without using up an order
  // number, so the parts present stay consecutive: shadow 0, back 1, body 2, face 3 for a complete
  // figure.
  auto add = [&](std::shared_ptr<const Picture> pic, bool tinted) {
    if (!pic) return;
    auto* s = root->AddChild<Sprite>("Part", std::move(pic));
    s->sortingLayer = layer;
    s->sortingOrder = order++;
    if (tinted) s->color = EditorGridCell::kFigureTint;
  };
  add(art::Shadow(), false);
  add(figure.back, tint);
  add(figure.body, tint);
  add(figure.face, false);
  // Hidden until SetCharacter picks it; the cell holds every figure from the start and only
  // switches them on and off.
  root->SetActive(false);
  return root;
}

Node* AddTree(Node* parent) {
  const int layer = SortingLayer("Characters");
  Node* root = parent->AddChild<Node>("Tree");
  auto* shadow = root->AddChild<Sprite>("Shadow", art::Shadow());
  shadow->sortingLayer = layer;
  auto* s = root->AddChild<Sprite>("Part", art::Tree(0));
  s->sortingLayer = layer;
  s->sortingOrder = 1;
  s->color = Color(0.55f, 0.85f, 0.6f, 1);
  root->SetActive(false);
  return root;
}

}  // namespace

EditorBlock::EditorBlock(std::string name) : Node(std::move(name)) {
  block = AddChild<Shape>(
      "Block",
      ShapeDesc::RoundedRect({EditorGridCell::kBlockSize, EditorGridCell::kBlockSize}, 0.06f),
      Color::White());
  block->sortingLayer = SortingLayer("PlaceBlocks");
}

void EditorBlock::Setup(Color color, int idx) {
  mainColor = color;
  index = idx;
  Plain();
}

// Order 1 lifts this block over its neighbours, which stay at 0. Disguised and Plain both set 0
// again, otherwise a block chosen earlier would remain on top.
void EditorBlock::Highlight() {
  block->color = mainColor;
  block->sortingOrder = 1;
}

void EditorBlock::Disguised() {
  block->color = mainColor.WithAlpha(kHalfAlpha);
  block->sortingOrder = 0;
}

void EditorBlock::Plain() {
  block->color = mainColor.WithAlpha(kBlockAlpha);
  block->sortingOrder = 0;
}

EditorGridCell::EditorGridCell(std::string name) : Node(std::move(name)) {
  // Must come before the SortingLayer lookups by name below and in the figures and blocks built
  // here.
  RegisterBoardLayers();
  const int board = SortingLayer("Board");
  bkgImage = AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius),
                             Color::White().WithAlpha(0.07f));
  bkgImage->sortingLayer = board;
  ShapeDesc frame = ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius);
  frame.stroke = true;
  frame.thickness = 0.02f;
  borderImage = AddChild<Shape>("Border", frame, Color::White().WithAlpha(0.16f));
  borderImage->sortingLayer = board;
  borderImage->sortingOrder = 1;
  content = AddChild<Node>("Content");
  // The order in demons is fixed: SetCharacter finds a figure by its character code minus 3.
  demons[0] = AddFigure(this, "Pawn", art::Demon(CharacterType::Pawn), true);
  demons[1] = AddFigure(this, "Bishop", art::Demon(CharacterType::Bishop), true);
  demons[2] = AddFigure(this, "Knight", art::Demon(CharacterType::Knight), true);
  human = AddFigure(this, "Human", art::HumanFigure(), false);
  tree = AddTree(this);
  countLabel = AddChild<Label>("Count", "", 0.11f);
  countLabel->bold = true;
  countLabel->color = Color::White().WithAlpha(0.7f);
  countLabel->localPosition = {kSize * 0.5f - 0.07f, -kSize * 0.5f + 0.07f, 0};
  countLabel->sortingLayer = SortingLayer("AttackBlocks");
  countLabel->SetActive(false);
  collider = AddChild<TriggerArea>("Collider");
  // Covers the cell square alone; with cells 0.54 apart, the 0.04 strip between two of them
  // belongs to neither.
  collider->SetBox({kSize, kSize});
}

void EditorGridCell::Setup(int x, int y, bool isActive) {
  matPos = {x, y};
  isAvailable = isActive;
  SetActive(isActive);
}

EditorBlock* EditorGridCell::GetBlock(int index) const {
  for (EditorBlock* b : blocks) {
    if (b->index == index) return b;
  }
  return nullptr;
}

// Does not look for an existing block of the same slot. ManageBlock does so first, which keeps the
// list at one block per slot.
EditorBlock* EditorGridCell::CreateBlock(int index, Color color) {
  auto* b = content->AddChild<EditorBlock>("Block_" + std::to_string(index));
  b->Setup(color, index);
  blocks.push_back(b);
  LayoutBlocks();
  return b;
}

// A toggle: on a cell with slots 0, 2 and 5, calling it with 2 leaves 0 and 5, and calling it
// again puts 2 at the end, after 5.
bool EditorGridCell::ManageBlock(int index, Color color) {
  bool added = false;
  if (EditorBlock* b = GetBlock(index)) {
    // Taken off the list before it is destroyed, so that LayoutBlocks and later loops over blocks
    // never reach it. The SetActive call relies on the node still existing after Destroy.
    std::erase(blocks, b);
    b->Destroy();
    b->SetActive(false);
  } else {
    CreateBlock(index, color);
    added = true;
  }
  // Needed for the removal, where the remaining stripes must widen; the adding branch has already
  // been laid out by CreateBlock.
  LayoutBlocks();
  return added;
}

// On a cell without this slot every block is dimmed, which makes the chosen piece stand out across
// the board.
void EditorGridCell::ColorizeBlock(int index) {
  for (EditorBlock* b : blocks) {
    if (b->index == index) {
      b->Highlight();
    } else {
      b->Disguised();
    }
  }
}

void EditorGridCell::PlainBlocks() {
  for (EditorBlock* b : blocks) b->Plain();
}

// Several slots on one cell share it in side-by-side stripes, so every colour shows.
void EditorGridCell::LayoutBlocks() {
  const size_t n = blocks.size();
  // The max keeps the division valid when the last block has been removed. Two blocks get 0.21
  // each and are centred at -0.105 and 0.105.
  const float width = kBlockSize / static_cast<float>(std::max<size_t>(n, 1));
  for (size_t i = 0; i < n; ++i) {
    ShapeDesc d = ShapeDesc::RoundedRect({width, kBlockSize}, 0.06f);
    if (n > 1) {
      const float r = 0.06f;
      const bool first = i == 0, last = i + 1 == n;
      // Only the outer corners of the row are rounded, so neighbouring stripes meet along straight
      // edges. A lone block keeps all four rounded corners.
      d.cornerRadii = {first ? r : 0.f, last ? r : 0.f, last ? r : 0.f, first ? r : 0.f};
    }
    blocks[i]->block->desc = d;
    blocks[i]->localPosition = {-kBlockSize * 0.5f + width * (static_cast<float>(i) + 0.5f), 0, 0};
  }
  countLabel->text = std::to_string(n);
  countLabel->SetActive(n > 0);
}

void EditorGridCell::HideCharacters() {
  for (Node* d : demons) d->SetActive(false);
  human->SetActive(false);
  tree->SetActive(false);
}

// Pawn on a pawn empties the cell, while Pawn on a human replaces the human. Code that must end
// with a given figure, whatever was there, needs SetCharacter instead.
void EditorGridCell::ManageCharacter(CharacterType type) {
  SetCharacter(_character == type ? CharacterType::Empty : type);
}

void EditorGridCell::SetCharacter(CharacterType type) {
  // Hiding everything first means at most one figure shows, whatever the cell held before.
  HideCharacters();
  _character = type;
  switch (type) {
    case CharacterType::Obstacle:
      tree->SetActive(true);
      break;
    case CharacterType::Human:
      human->SetActive(true);
      break;
    case CharacterType::Pawn:
    case CharacterType::Bishop:
    case CharacterType::Knight:
      // Relies on the three demon codes being 3, 4 and 5 in the order of demons, so code 4 shows
      // demons[1]. Renumbering CharacterType without changing this would show the wrong figure or
      // index outside the array.
      demons[static_cast<size_t>(static_cast<int>(type) - 3)]->SetActive(true);
      break;
    default:
      // A value with no figure is stored as Empty, so the code reported by GetCharacterIndex
      // always matches what the cell shows.
      _character = CharacterType::Empty;
      break;
  }
}

// LayoutBlocks is not called, so the count is reset by hand. matPos stays, and Setup with isActive
// true brings the cell back into use.
void EditorGridCell::Clear() {
  SetCharacter(CharacterType::Empty);
  for (EditorBlock* b : blocks) b->Destroy();
  blocks.clear();
  countLabel->text = "0";
  countLabel->SetActive(false);
  isAvailable = false;
  SetActive(false);
}

}  // namespace zk
