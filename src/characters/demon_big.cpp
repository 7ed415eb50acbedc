// The big boss figure of the interface screens.
#include "characters/demon_big.h"

#include <utility>

#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"

namespace zk {

// Assembles the boss from separate pictures and files each sprite in one of three colour lists.
// SetupColor tints the main and secondary lists, while ManageAlpha reaches all three. The animator
// states move `visual`, so the fixed scale that fits the art to `height` on the node below is left
// alone. A hit plays its state and then falls back to the breathing idle.
DemonBig::DemonBig(int worldIndex, bool cracked, float height, std::string name)
    : Node(std::move(name)), _worldIndex(worldIndex), _cracked(cracked) {
  visual = AddChild<Node>("visual");
  Node* art = visual->AddChild<Node>("art");
  // At a height of 700 one art unit becomes 700 / 2 = 350 pixels, and the figure is lifted by 56.
  const float scale = height / kArtHeight;
  art->localScale = {scale, scale, 1};
  art->localPosition = {0, height * 0.08f, 0};

  const art::BossBodyArt body = art::BossBody();
  const art::BossHeadArt head = art::BossHead(worldIndex);
  auto add = [art](const char* n, art::PictureRef pic, std::vector<Sprite*>& into, Vec2 at = {}) {
    auto* s = art->AddChild<Sprite>(n, std::move(pic));
    s->localPosition = {at, 0};
    into.push_back(s);
    return s;
  };
  // Added from back to front, wings first and claws last. No sorting order is set here, so keep
  // this sequence when adding a piece.
  add("wings", body.wings, mainColorImages);
  add("torso", body.torso, mainColorImages);
  add("secondBack", head.secondBack, secColorImages, art::kBossHeadOffset);
  add("main", head.main, mainColorImages, art::kBossHeadOffset);
  add("secondFront", head.secondFront, secColorImages, art::kBossHeadOffset);
  add("face", head.face, ownColorImages, art::kBossHeadOffset);
  // Listed with the own-colour images, so it is never tinted but fades with the rest.
  if (cracked) add("crack", art::HeadCrack(), ownColorImages, art::kBossHeadOffset);
  add("claws", body.claws, mainColorImages);

  animator = AddChild<Animator>("animator");
  Node* v = visual;
  // The states capture this copy, so a sprite added to the lists later would not flash.
  std::vector<Sprite*> all = mainColorImages;
  all.insert(all.end(), secColorImages.begin(), secColorImages.end());
  all.insert(all.end(), ownColorImages.begin(), ownColorImages.end());
  animator->AddState(
      "DemonBig_Idle", 2.4f,
      [v, all] {
        for (Sprite* s : all) s->flash = 0;
        v->localScale = {1, 1, 1};
        v->localPosition = {};
        // Each way takes 1.2 s, so one breath out and back fills the 2.4 s state.
        tween::ScaleTo(v, Vec3{1.02f, 0.98f, 1}, 1.2f)
            ->SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
      },
      true);
  animator
      ->AddState("DemonBig_Damage", 0.5f,
                 [v, all, height] {
                   for (Sprite* s : all) {
                     tween::To(s, &Sprite::flash, 0.f, 0.3f)->SetFrom(1.f);
                   }
                   v->localScale = {1.1f, 0.9f, 1};
                   tween::ScaleTo(v, 1.f, 0.45f)->SetEase(Ease::OutElastic);
                   // The shake grows with the figure: 21 pixels at a height of 700.
                   tween::ShakePosition(v, 0.35f, height * 0.03f, 30, 90, false, true);
                 })
      .next = "DemonBig_Idle";
  animator->AddTransition(Animator::kAnyState, DamageTrigger, "DemonBig_Damage");
  animator->SetDefaultState("DemonBig_Idle");
}

void DemonBig::SetupColor(Color mainColor, Color secColor) {
  // Replaces alpha too, so a fade set by ManageAlpha has to be applied after this call to last.
  for (Sprite* s : mainColorImages) s->color = mainColor;
  for (Sprite* s : secColorImages) s->color = secColor;
}

void DemonBig::ManageAlpha(float value) {
  for (auto* list : {&mainColorImages, &secColorImages, &ownColorImages}) {
    for (Sprite* s : *list) s->color.a = value;
  }
}

void DemonBig::PlayDamageAnim() {
  animator->SetTrigger(DamageTrigger);
}

}  // namespace zk
