// Decoration groups: recolour, fades and parallax.
#include "scenery/bkg_content.h"

#include "platform/draw/picture.h"

namespace zk {

BkgContent::BkgContent(std::string name) : Node(std::move(name)) {}

void BkgContent::SetColor(Color color) {
  for (Sprite* s : images) s->color = color.WithAlpha(s->color.a);
}

void BkgContent::SetAlpha(float alpha) {
  // Base alphas are captured again only when the image count changes, with the group alpha divided
  // back out: an image at 0.3 under group alpha 0.5 gets base 0.6. At group alpha 0 nothing can be
  // divided, so the image's own alpha is taken.
  if (_baseAlphas.size() != images.size()) {
    _baseAlphas.clear();
    for (Sprite* s : images) _baseAlphas.push_back(_alpha > 0 ? s->color.a / _alpha : s->color.a);
  }
  _alpha = Clamp01(alpha);
  for (size_t i = 0; i < images.size(); ++i) images[i]->color.a = _baseAlphas[i] * _alpha;
}

void BkgContent::FadeIn(float duration) {
  // A fade still running would write the same alpha as the new one, so it is stopped first.
  if (_fade) _fade->Kill();
  SetAlpha(0);
  _fade = tween::To<float>(
      this, [this] { return _alpha; }, [this](float a) { SetAlpha(a); }, 1.f, duration);
}

void BkgContent::FadeOut(float duration) {
  if (_fade) _fade->Kill();
  SetAlpha(_alpha);
  _fade = tween::To<float>(
      this, [this] { return _alpha; }, [this](float a) { SetAlpha(a); }, 0.f, duration);
}

void BkgContent::Follow(Vec2 cameraPosition) {
  localPosition = {basePosition.x + cameraPosition.x * kParallax.x,
                   basePosition.y + cameraPosition.y * kParallax.y, basePosition.z};
}

}  // namespace zk
