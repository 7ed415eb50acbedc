// SwordTuto: the mascot figure (a little sword with eyes) whose face shows its mood.
#pragma once

#include <array>
#include <memory>

#include "platform/draw/picture.h"
#include "platform/scene/node.h"
#include "platform/ui/text_reveal.h"

namespace zk {

// The figure stands blade up with its origin at the pommel's centre, so scaling it squashes it
// down onto its foot; it is about 170 x 370 reference pixels at scale 1 (tip at y 350).
class SwordTuto : public Node {
 public:
  static constexpr int EmotionCount = 3;

  explicit SwordTuto(std::string name = "SwordTuto");

  Node* figure = nullptr;  // holds the pictures, lifted so the pommel sits at the origin
  Sprite* body = nullptr;  // blade, guard, grip and cheeks: everything but the eyes
  // One face per emotion, indexed by the emotion's value; exactly one is shown.
  std::array<Sprite*, EmotionCount> pupilImages{};

  // Shows the face of `e` and hides the others. A value with no face is ignored.
  void SetEmotion(Emotion e);
  // Back to the resting face: every mood is hidden and the Regular eyes come back, so the
  // figure never stands there with empty eye sockets.
  void ResetPupils();
  void Reset();

  Emotion CurrentEmotion() const { return _emotion; }

 private:
  Emotion _emotion = Emotion::Regular;
};

namespace mascot {
// The figure's pictures, in the figure's local units (see SwordTuto).
std::shared_ptr<Picture> BodyPicture();
std::shared_ptr<Picture> FacePicture(Emotion e);
// Body and the Regular face in one picture (for small uses such as the loading spinner).
std::shared_ptr<Picture> FullPicture();
}  // namespace mascot

}  // namespace zk
