// TransitionScreen: the circle transition, a full-screen cover with a circular opening and a
// ring around it, closed on a point before a screen change and opened on the next screen.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/viewport.h"
#include "platform/draw/canvas.h"
#include "platform/scene/tween.h"

namespace zk {

class EventSystem;
class Shape;

// A canvas drawn over everything. Sizes are the opening's diameter in reference pixels: 0
// covers the screen, MaxSize uncovers it. Every size change is a tween.
class TransitionScreen : public Canvas {
 public:
  static constexpr int SortOrder = 1000;
  static constexpr float CloseSeconds = 0.4f;   // closing, and the move to a focus size
  static constexpr float FocusHold = 0.85f;     // from the call until a focus closes or opens
  static constexpr float OpenSeconds = 0.85f;   // opening from nothing
  static constexpr float FocusSeconds = 0.15f;  // a focus closing or opening the rest
  static constexpr float BorderWidth = 26;      // reference pixels

  explicit TransitionScreen(std::string name = "TransitionScreen");
  ~TransitionScreen() override;

  Node* center = nullptr;        // the opening's centre (canvas position)
  Shape* bkgImage = nullptr;     // the cover around the opening
  Node* circleImage = nullptr;   // the opening itself (its size is `OpeningSize()`)
  Shape* borderImage = nullptr;  // the ring along the opening's edge
  // Diameter at which the whole screen is uncovered: twice the canvas diagonal.
  float MaxSize = 1280;
  EventSystem* eventSystem = nullptr;
  std::unique_ptr<AudioSource> audioSource;
  AudioClipRef openingClip;  // played when the circle opens and sound effects are on

  // Cover and ring take `color` (the ring keeps its own translucency).
  void SetupColor(Color color);
  // Centre of the opening at a canvas point (reference pixels, origin at the centre, y up).
  void SetCenter(Vec2 canvasPos);
  Vec2 Center() const;

  // Closes the opening: size 0 → to nothing over 0.4 s, returns 0.4; a focus size → to that
  // size over 0.4 s, then from 0.85 s to nothing over 0.15 s, returns 1.0. Input is off.
  float FadeIn(float size);
  // Opens: size 0 → after `delay`, input on, sound, to MaxSize over 0.85 s, returns 0.85; a
  // focus size → to it over 0.4 s, after delay + 0.85 s input on, sound, to MaxSize over
  // 0.15 s, returns 1.0. The return value leaves the delay out.
  float FadeOut(float delay, float size);
  // Shrinks the opening to 0 over 0.15 s.
  void CloseFadeInFocus();

  float OpeningSize() const { return _opening; }
  // Sets the opening at once (no tween); stops a running movement.
  void SetOpening(float size);
  bool IsMoving() const;

  // MaxSize for a canvas of this size (reference pixels).
  static float MaxSizeFor(float canvasWidth, float canvasHeight);

  void Awake() override;

 private:
  // A resized window changes MaxSize; a fully open circle stays fully open, a closed one
  // keeps covering the whole screen.
  void FitViewport(const Viewport& viewport);
  Subscription _viewportChanged;
  void ApplyOpening(float size);
  void Stop();
  void SetInput(bool enabled);
  void PlayOpeningSound();
  std::shared_ptr<ValueTween<float>> SizeTween(float from, float to, float seconds);

  float _opening = 0;
  Color _color = Color::Black();
  SequencePtr _sequence;
};

}  // namespace zk
