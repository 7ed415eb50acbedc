// Grass tufts.
#include "scenery/grass.h"

#include "platform/core/random.h"
#include "platform/draw/picture.h"

namespace zk {

std::shared_ptr<const Picture> GrassTuftPicture(int kind) {
  // Each shape is built on first request and then shared by every tuft of that kind.
  static std::shared_ptr<const Picture> pictures[3];
  // Wraps into 0..2 for negative values too: -1 % 3 is -1, plus 3 is 2.
  kind = ((kind % 3) + 3) % 3;
  if (pictures[kind]) return pictures[kind];
  auto pic = std::make_shared<Picture>();
  // Blades: (base x, tip x, tip height, half width, grey)
  struct Blade {
    float base, tip, height, half, grey;
  };
  static const std::vector<Blade> sets[3] = {
      {{-0.12f, -0.2f, 0.24f, 0.045f, 0.75f},
       {0, 0.02f, 0.34f, 0.05f, 1},
       {0.11f, 0.2f, 0.26f, 0.045f, 0.85f}},
      {{-0.16f, -0.25f, 0.18f, 0.04f, 0.8f},
       {-0.05f, -0.08f, 0.3f, 0.05f, 1},
       {0.06f, 0.1f, 0.27f, 0.05f, 0.9f},
       {0.16f, 0.26f, 0.17f, 0.04f, 0.75f}},
      {{-0.06f, -0.12f, 0.22f, 0.045f, 0.85f}, {0.06f, 0.13f, 0.28f, 0.05f, 1}},
  };
  for (const Blade& b : sets[kind]) {
    float g = b.grey;
    pic->AddPolygon({{b.base - b.half, 0}, {b.base + b.half, 0}, {b.tip, b.height}},
                    Color(g, g, g, 1));
  }
  // A soft mound at the roots.
  pic->AddEllipse({0, 0.01f}, {0.42f, 0.07f}, Color(0.7f, 0.7f, 0.7f, 1));
  pictures[kind] = pic;
  return pic;
}

Grass::Grass(std::string name) : Node(std::move(name)) {}

void Grass::Build(float width, float spacing, uint64_t seed, float scale) {
  for (Sprite* s : tufts) s->Destroy();
  tufts.clear();
  Random random(seed);
  // At least one tuft, so `width / count` below never divides by zero. Width 2 at spacing 0.5
  // gives 4 tufts.
  int count = std::max(1, static_cast<int>(width / spacing));
  for (int i = 0; i < count; ++i) {
    // Each tuft starts at the middle of its equal share of the width, then shifts by up to 0.3 of
    // the spacing: in that example the first stands at -0.75, give or take 0.15.
    float x = -width * 0.5f + (i + 0.5f) * (width / count) + random.Range(-0.3f, 0.3f) * spacing;
    auto* s = AddChild<Sprite>("Tuft_" + std::to_string(i), GrassTuftPicture(random.Range(0, 3)));
    float k = scale * random.Range(0.75f, 1.25f);
    s->localPosition = {x, random.Range(-0.05f, 0.05f), 0};
    // A negative x scale mirrors the tuft, for more variety from three shapes. The row depends on
    // the order of the random draws, so adding or moving one changes the row of every seed.
    s->localScale = {random.Bool() ? k : -k, k, 1};
    tufts.push_back(s);
  }
}

void Grass::SetColor(Color color) {
  for (Sprite* s : tufts) s->color = color;
}

}  // namespace zk
