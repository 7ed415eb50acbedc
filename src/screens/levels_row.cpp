// A row of the World screen's level path.
#include "screens/levels_row.h"

#include "platform/draw/shape.h"
#include "screens/level_cell.h"

namespace zk {

// Lays out level cells on a path that runs right along the top line and back left along the lower
// one, and forwards their taps. For example, cell 3 is in column 3 above and cell 4 in column 7 -
// 4 = 3 right below it. The constructor creates links and cells, Setup colours and indexes them,
// and SetupLevel then compares those indices with the player's progress, so Setup must come first.
Vec2 LevelsRow::CellPosition(int i) {
  const float half = kHalfDistance * 0.5f;
  int column = i < 4 ? i : 7 - i;
  return {(static_cast<float>(column) - 1.5f) * kCellStep, i < 4 ? half : -half};
}

LevelsRow::LevelsRow(std::string name) : Node(std::move(name)) {
  // Links first so the cells lie over them.
  auto link = [this](Vec2 a, Vec2 b) {
    return AddChild<Shape>("Line", ShapeDesc::Segment(a, b, kLineThickness, LineCap::Round),
                           Color::White());
  };
  for (int i = 0; i + 1 < kCells; ++i) lines.push_back(link(CellPosition(i), CellPosition(i + 1)));
  Vec2 last = CellPosition(kCells - 1);
  // The drop ends at kHalfDistance / 2 - kHeight, which is where the first cell of a row placed
  // kHeight lower would be.
  lastLine = link(last, last - Vec2(0, kHeight - kHalfDistance));
  lines.push_back(lastLine);
  for (int i = 0; i < kCells; ++i) {
    auto* cell = AddChild<LevelCell>("LevelCell" + std::to_string(i));
    Vec2 p = CellPosition(i);
    cell->localPosition = {p.x, p.y, 0};
    levelCells[static_cast<size_t>(i)] = cell;
  }
}

void LevelsRow::Setup(int startIndex, Color mainColor, Color secColor, Color bkgColor,
                      Color softColor, Color textColor, Color lockColor, AudioSource* clickSource) {
  for (int i = 0; i < kCells; ++i) {
    LevelCell* cell = levelCells[static_cast<size_t>(i)];
    cell->audioSource = clickSource;
    cell->Setup(bkgColor, mainColor, secColor, softColor, textColor, lockColor, startIndex + i);
    cell->OnClick.Subscribe([this](LevelCell* c, int index) { Handle_OnClickLevel(c, index); });
  }
  for (Shape* line : lines) line->color = mainColor;
}

void LevelsRow::HideLinkLine() {
  if (lastLine) lastLine->SetActive(false);
}

void LevelsRow::SetupLevel(int lastLevel) {
  for (LevelCell* cell : levelCells) {
    // With a row starting at 8 and lastLevel 10, cells 8 and 9 are solved, 10 is open and the rest
    // are locked.
    if (cell->GetIndex() < lastLevel) {
      cell->Complete();
    } else if (cell->GetIndex() == lastLevel) {
      cell->Unlock();
    } else {
      cell->Lock();
    }
  }
}

void LevelsRow::Handle_OnClickLevel(LevelCell* cell, int index) {
  OnClickLevel.Raise(cell, index);
}

}  // namespace zk
