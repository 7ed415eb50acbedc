// Drawing layers of the board, bottom to top, and a helper that puts a subtree on one.
#pragma once

namespace zk {

class Node;

// Registers "Board", "PlaceBlocks", "Characters" and "AttackBlocks" in this order (after
// "Default"): cells, then lying pieces, then the figures standing on them, then markers.
void RegisterBoardLayers();
// Puts `node` and every node below it on sorting layer `layer` (orders are kept).
void SetLayerRecursive(Node* node, int layer);

}  // namespace zk
