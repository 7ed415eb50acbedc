// Anchor unit of the game library.
