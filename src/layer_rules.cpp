// Anchor unit of the rules library (standard library and JSON only).
