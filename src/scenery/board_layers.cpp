// Board drawing layers.
#include "scenery/board_layers.h"

#include "platform/scene/node.h"

namespace zk {

void RegisterBoardLayers() {
  // Implicit registration appends in call order; layers met before keep their place.
  SortingLayer("Board");
  SortingLayer("PlaceBlocks");
  SortingLayer("Characters");
  SortingLayer("AttackBlocks");
}

void SetLayerRecursive(Node* node, int layer) {
  node->sortingLayer = layer;
  for (const auto& child : node->Children()) SetLayerRecursive(child.get(), layer);
}

}  // namespace zk
