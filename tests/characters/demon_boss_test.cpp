// The demon boss and its symbol circle: slots and kinds, hits and life give-backs, pulses,
// the head switch, the turn, the boss's states.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/demon_big.h"
#include "characters/demon_boss.h"
#include "characters/demon_circle.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/draw/raster.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"

namespace zk {
namespace {

using T = CharacterType;
// Runs the boss, its ring of symbols and its heads through whole levels on a headless host stepped
// at 60 frames a second. A level follows a fixed order: Setup builds the symbols and picks the
// head, Show brings the boss in, ShowFirstSymbols lights the ring, hits and give-backs change
// symbols by kind, and Reset clears the ring for the next Setup. Many effects are delayed or
// tweened, so the tests step time to just before, inside or after them. Colours are compared with
// this one level colour in most places.
constexpr Color kLevelColor = Color::FromHex(0xFF2E88);

// Turns a position into its angle around the centre, counter-clockwise from the x axis, in the
// range 0 to 360. atan2 gives negative angles below the axis, so (0, -1) comes out as -90 and is
// shifted to 270.
float Degrees(Vec3 p) {
  float a = std::atan2(p.y, p.x) * 180.f / 3.14159265f;
  return a < 0 ? a + 360.f : a;
}

// Difference of two angles folded into -180..180.
float AngleDiff(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough. For 5 and 355 the
  // difference is -350, which becomes 10.
  float d = std::fmod(a - b, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Counts the demon symbols that match both the kind and the lit or dark state, leaving out the
// lines and dots between them.
int CountOfKind(const DemonCircle& c, T kind, bool visible) {
  int n = 0;
  for (CircleSymbol* s : c.symbols) n += s->IsDemonType(visible, kind) ? 1 : 0;
  return n;
}

// Gives each test a boss under a fresh host, with the random seed fixed so that runs repeat. The
// circle belongs to the boss and is kept here just as a shortcut.
class DemonBossTest : public ::testing::Test {
 protected:
  DemonBossTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    Random::Shared().SetSeed(11);
    boss = host.Tree().Root().AddChild<DemonBoss>();
    circle = boss->demonCircle;
  }
  // Rounds up to whole frames, so at least the wanted time passes: 0.12 s is 7.2 frames and
  // becomes 8. The small subtraction stops a rounding error just above a whole number from adding
  // a frame.
  void Seconds(float s) { host.StepFrames(static_cast<int>(std::ceil(s * 60.f - 1e-3f))); }
  // Setup, show and light every symbol, as a level does.
  void Start(std::vector<T> kinds, int world = 0) {
    boss->Setup(world, kLevelColor, kinds);
    boss->Show();
    // Long enough for the show to end, so the boss is idle and the ring turning before the symbols
    // light.
    Seconds(0.7f);
    boss->ShowFirstSymbols();
    // The first lights come on with delays; this wait lets the symbols finish lighting before a
    // test strikes them.
    Seconds(1.1f);
  }

  Host host;
  DemonBoss* boss = nullptr;
  DemonCircle* circle = nullptr;
};

TEST_F(DemonBossTest, ThreeDemonsGiveTwelveSlotsWithLineDotLineBetweenSymbols) {
  boss->Setup(0, kLevelColor, {T::Pawn, T::Bishop, T::Pawn});
  // Each demon brings four slots: its symbol, a line, a dot and a line. Three demons make 12
  // slots, 30 degrees apart.
  ASSERT_EQ(circle->allSymbols.size(), 12u);
  ASSERT_EQ(circle->symbols.size(), 3u);
  const T kinds[] = {T::Pawn, T::Bishop, T::Pawn};
  for (int slot = 0; slot < 12; ++slot) {
    CircleSymbol* e = circle->allSymbols[static_cast<size_t>(slot)];
    const float angle = 30.f * static_cast<float>(slot);
    SCOPED_TRACE("slot " + std::to_string(slot));
    // Compares through the folded difference, since a position at slot 0 may come out as just
    // under 360 instead of 0.
    EXPECT_NEAR(AngleDiff(Degrees(e->localPosition), angle), 0, 1e-3f);
    EXPECT_NEAR(e->localPosition.xy().Length(), DemonCircle::kRadius, 1e-4f);
    // The quarter turn added to the slot's angle sets each element at right angles to its radius.
    EXPECT_NEAR(e->localRotation, angle + 90, 1e-3f);
    EXPECT_EQ(e->Parent(), circle->content);
    // Slots 0, 4 and 8 hold the demons' symbols in order. Of the rest, odd slots are lines and
    // slots 2, 6 and 10 are dots.
    if (slot % 4 == 0) {
      EXPECT_EQ(e, circle->symbols[static_cast<size_t>(slot / 4)]);
      EXPECT_EQ(e->DemonType(), kinds[slot / 4]);
      EXPECT_FALSE(e->isVisible);
      EXPECT_EQ(e->spriteRender->color.a, 0) << "symbols start invisible";
      EXPECT_EQ(e->shadowRender->color.a, 0);
    } else {
      EXPECT_EQ(e->spriteRender->picture, slot % 2 == 1 ? e->lineSymbol : e->circleSymbol)
          << "line, dot, line after each symbol";
      EXPECT_EQ(e->spriteRender->color, kLevelColor.WithAlpha(DemonCircle::SoftAlpha));
    }
  }
  EXPECT_EQ(circle->circle->color, kLevelColor.WithAlpha(DemonCircle::LightAlpha));
  for (Shape* b : circle->borders) EXPECT_EQ(b->color, kLevelColor.WithAlpha(0.25f));
  for (Shape* l : circle->lines) EXPECT_EQ(l->color, kLevelColor.WithAlpha(1));
}

TEST_F(DemonBossTest, EveryDemonGetsASymbolOfItsKindInRowOrder) {
  // Pawn and Knight appear twice, so the test covers repeated kinds as well as the order of the
  // row.
  const std::vector<T> kinds{T::Knight, T::Pawn, T::King, T::Bishop, T::Pawn, T::Knight};
  boss->Setup(2, kLevelColor, kinds);
  ASSERT_EQ(circle->symbols.size(), 6u);
  ASSERT_EQ(circle->allSymbols.size(), 24u);
  std::set<const Picture*> pictures;
  for (size_t i = 0; i < kinds.size(); ++i) {
    CircleSymbol* s = circle->symbols[i];
    EXPECT_EQ(s->DemonType(), kinds[i]);
    // The pictures are stored from the demon kind with enum value 3 upwards, so the value minus 3
    // is the index. Reordering the enum or the pictures breaks this link.
    const auto& expected = s->symbols[static_cast<size_t>(static_cast<int>(kinds[i]) - 3)];
    EXPECT_EQ(s->spriteRender->picture, expected);
    EXPECT_EQ(s->shadowRender->picture, expected);
    EXPECT_NEAR(AngleDiff(Degrees(s->localPosition), 60.f * static_cast<float>(i)), 0, 1e-3f);
    // The set drops repeats, so six demons of four kinds must leave four entries; fewer would mean
    // that two kinds look alike.
    pictures.insert(expected.get());
  }
  EXPECT_EQ(pictures.size(), 4u) << "the four kinds have four different pictures";

  // A new level replaces the elements.
  boss->Reset();
  boss->Setup(2, kLevelColor, {T::Bishop});
  // The children are counted after a frame has run, when the old level's elements must be gone and
  // just the new four remain.
  host.StepFrames(1);
  EXPECT_EQ(circle->allSymbols.size(), 4u);
  EXPECT_EQ(circle->content->Children().size(), 4u);
}

TEST_F(DemonBossTest, HitsDarkenSymbolsOfTheStruckKindAndGiveBacksLightThem) {
  struct Case {
    std::vector<T> kinds;
    int darkAfterTwoHits;
  };
  // In the second row the one Knight is dark after the first hit, and the second hit finds no lit
  // Knight. It must not darken another kind instead.
  const Case cases[] = {{{T::Knight, T::Pawn, T::Knight}, 2}, {{T::Pawn, T::Knight, T::Bishop}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.darkAfterTwoHits);
    boss->Reset();
    Start(c.kinds);
    // The expected number of dark Knights equals the number of Knights in the row, so it also
    // serves as the count lit at the start.
    ASSERT_EQ(CountOfKind(*circle, T::Knight, true), c.darkAfterTwoHits) << "all lit at first";
    boss->HideSymbol(T::Knight);
    boss->Damage();
    boss->HideSymbol(T::Knight);
    boss->Damage();
    // The fade to black takes about half a second, so the colours are read after it has ended.
    Seconds(0.6f);
    EXPECT_EQ(CountOfKind(*circle, T::Knight, false), c.darkAfterTwoHits);
    EXPECT_EQ(CountOfKind(*circle, T::Knight, true), 0);
    for (CircleSymbol* s : circle->symbols) {
      if (s->DemonType() == T::Knight) {
        EXPECT_EQ(s->spriteRender->color, Color::Black()) << "a dark symbol stays a black shape";
      } else {
        EXPECT_TRUE(s->isVisible) << "other kinds stay lit";
        EXPECT_EQ(s->spriteRender->color, kLevelColor);
      }
    }
    // The first dark Knight lights again on a life given back.
    boss->ShowSymbol(T::Knight);
    EXPECT_EQ(CountOfKind(*circle, T::Knight, true), 1);
    CircleSymbol* firstKnight = nullptr;
    // Finds the first Knight in row order, the one that a give-back has to light before any later
    // Knight.
    for (CircleSymbol* s : circle->symbols)
      if (!firstKnight && s->DemonType() == T::Knight) firstKnight = s;
    EXPECT_TRUE(firstKnight->isVisible);
    EXPECT_EQ(firstKnight->spriteRender->color, kLevelColor);
  }
}

TEST_F(DemonBossTest, NoDemonsGiveAnEmptyCircle) {
  // With no demons there are no slots to space out, and the later calls must cope with empty
  // lists. The circle, its borders and its lines are drawn all the same.
  boss->Setup(1, kLevelColor, {});
  boss->Show();
  boss->ShowFirstSymbols();
  boss->HideSymbol(T::Pawn);
  boss->ShowSymbol(T::King);
  Seconds(1);
  EXPECT_TRUE(circle->allSymbols.empty());
  EXPECT_TRUE(circle->symbols.empty());
  EXPECT_TRUE(circle->content->Children().empty());
  EXPECT_TRUE(circle->circle->ActiveInHierarchy());
  EXPECT_EQ(circle->borders.size(), 2u);
  EXPECT_FALSE(circle->lines.empty());
  EXPECT_EQ(circle->borders[0]->color.a, DemonCircle::SoftAlpha);
}

TEST_F(DemonBossTest, HidingADarkOrShowingALitSymbolChangesNothing) {
  Start({T::Pawn, T::Bishop});
  CircleSymbol* pawn = circle->symbols[0];
  CircleSymbol* bishop = circle->symbols[1];
  ASSERT_TRUE(pawn->isVisible);
  boss->HideSymbol(T::Pawn);
  // Lets the fade end, so that the count of running tweens taken next is not about to drop by
  // itself.
  Seconds(0.6f);
  ASSERT_FALSE(pawn->isVisible);

  TweenEngine& tweens = host.Tree().Tweens();
  // An unwanted pulse or fade would raise this number at once, before its effect on colour or
  // scale could be seen.
  const size_t before = tweens.ActiveCount();
  const Vec3 pawnShadow = pawn->shadowRender->localScale;
  const Vec3 bishopShadow = bishop->shadowRender->localScale;
  // Tries each useless change twice: directly on the symbol, which has to check its own state, and
  // through the boss, which has to find no matching symbol.
  pawn->Hide();
  boss->HideSymbol(T::Pawn);  // no lit Pawn left
  bishop->Show();
  boss->ShowSymbol(T::Bishop);  // no dark Bishop
  EXPECT_EQ(tweens.ActiveCount(), before) << "no pulse or fade started";
  host.StepFrames(2);
  EXPECT_FALSE(pawn->isVisible);
  EXPECT_EQ(pawn->spriteRender->color, Color::Black());
  EXPECT_EQ(pawn->shadowRender->localScale, pawnShadow);
  EXPECT_TRUE(bishop->isVisible);
  EXPECT_EQ(bishop->spriteRender->color, kLevelColor);
  EXPECT_EQ(bishop->shadowRender->localScale, bishopShadow);
  EXPECT_EQ(bishop->shadowRender->color.a, 0) << "the earlier pulse ended and none began";
}

TEST_F(DemonBossTest, ShowingPulsesTheShadowAndHidingShrinksIt) {
  boss->Setup(0, kLevelColor, {T::King});
  CircleSymbol* king = circle->symbols[0];
  king->Show();
  EXPECT_TRUE(king->isVisible);
  EXPECT_EQ(king->spriteRender->color, kLevelColor);
  // Samples the pulse halfway through its half second: the shadow is growing towards three times
  // its size while it fades out.
  Seconds(0.25f);
  EXPECT_GT(king->shadowRender->localScale.x, 1.5f);
  EXPECT_LT(king->shadowRender->color.a, 0.9f);
  Seconds(0.3f);
  EXPECT_NEAR(king->shadowRender->localScale.x, 3, 1e-3f);
  EXPECT_NEAR(king->shadowRender->color.a, 0, 1e-3f);
  king->Hide();
  Seconds(0.25f);
  // The red channel lies strictly between the level colour and black, which shows a gradual fade
  // and not a jump.
  EXPECT_LT(king->spriteRender->color.r, kLevelColor.r);
  EXPECT_GT(king->spriteRender->color.r, 0);
  Seconds(0.3f);
  EXPECT_EQ(king->spriteRender->color, Color::Black());
  // Hiding shrinks the shadow to nothing, whereas showing lets it grow and turn transparent.
  EXPECT_NEAR(king->shadowRender->localScale.x, 0, 1e-3f);
}

TEST_F(DemonBossTest, AHitBeforeASymbolLightsUpStillDarkensIt) {
  boss->Setup(0, kLevelColor, {T::Pawn, T::Pawn});
  boss->ShowFirstSymbols();
  // Struck at once, before either delayed light came on.
  boss->HideSymbol(T::Pawn);
  // After a second both delayed lights are due. The struck Pawn must stay dark when its time
  // comes, while the other one lights as planned.
  Seconds(1);
  EXPECT_EQ(CountOfKind(*circle, T::Pawn, false), 1);
  EXPECT_EQ(CountOfKind(*circle, T::Pawn, true), 1);
  // Checks the drawn colours as well as the flags, since a late light could recolour a symbol that
  // is already marked dark.
  int black = 0, lit = 0;
  for (CircleSymbol* s : circle->symbols) {
    black += s->spriteRender->color == Color::Black() ? 1 : 0;
    lit += s->spriteRender->color == kLevelColor ? 1 : 0;
  }
  EXPECT_EQ(black, 1);
  EXPECT_EQ(lit, 1);
}

TEST_F(DemonBossTest, SetupActivatesExactlyTheWorldsHeadAfterATenthOfASecond) {
  ASSERT_EQ(boss->heads.size(), 7u);
  for (DemonBossHead* h : boss->heads) EXPECT_FALSE(h->ActiveSelf());
  // Lists the indices of the active heads, so a comparison with one number also proves that no
  // other head is on.
  auto activeHeads = [&] {
    std::vector<int> on;
    for (int i = 0; i < 7; ++i)
      if (boss->heads[static_cast<size_t>(i)]->ActiveSelf()) on.push_back(i);
    return on;
  };
  const Color green = Color::FromHex(0x3DDC5A);
  boss->Setup(3, green, {T::Pawn});
  EXPECT_EQ(boss->CurrentHead(), boss->heads[3]);
  // Five frames stay below the tenth of a second and seven go past it, which pins the delay of the
  // switch from both sides.
  host.StepFrames(5);  // 0.083 s
  EXPECT_TRUE(activeHeads().empty());
  host.StepFrames(2);  // 0.117 s
  EXPECT_EQ(activeHeads(), std::vector<int>{3});

  // Colours: main parts take the level colour (their alpha kept), second parts black.
  for (Sprite* s : boss->heads[3]->mainRenders) {
    EXPECT_EQ(s->color, green);
  }
  for (Sprite* s : boss->heads[3]->secondRenders) EXPECT_EQ(s->color, Color::Black());
  for (Sprite* s : boss->bodyRenders) EXPECT_EQ(s->color, green);
  // The particles start transparent in the level colour, are fully opaque at 0.3 of their life and
  // end as transparent black.
  const ColorGradient& g = boss->particles->colorOverLifetime;
  EXPECT_EQ(g.Evaluate(0).r, green.r);
  EXPECT_EQ(g.Evaluate(0).a, 0);
  EXPECT_EQ(g.Evaluate(0.3f).a, 1);
  EXPECT_EQ(g.Evaluate(1), Color(0, 0, 0, 0));

  // The next world's head replaces it; a reset leaves none.
  boss->heads[6]->mainRenders[0]->color.a = 0.5f;
  // The alpha of 0.5 set just before must survive, because Setup replaces the colour of a main
  // part but keeps its transparency.
  boss->Setup(6, green, {});
  EXPECT_EQ(boss->heads[6]->mainRenders[0]->color, green.WithAlpha(0.5f));
  host.StepFrames(7);
  EXPECT_EQ(activeHeads(), std::vector<int>{6});
  boss->Setup(1, green, {});
  boss->Reset();
  // Ten frames are 0.167 s, so the switch asked for by the Setup before the Reset would have
  // happened by now.
  host.StepFrames(10);
  EXPECT_TRUE(activeHeads().empty()) << "a reset cancels a pending head switch";

  // A world index with no head is reported and shows the first head, never a stray one.
  LogCapture log;
  boss->Setup(-1, green, {});
  host.StepFrames(7);
  EXPECT_EQ(activeHeads(), std::vector<int>{0});
  EXPECT_TRUE(log.Contains("no head for world -1"));
}

TEST_F(DemonBossTest, TheCircleTurnsFromTheEndOfTheShowUntilTheReset) {
  boss->Setup(0, kLevelColor, {T::Pawn, T::Bishop, T::Knight});
  boss->Show();
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Show");
  // Half a second is still inside the show, so the ring must be at rest, with slot 1 at its built
  // rotation of 120.
  Seconds(0.5f);
  for (CircleSymbol* s : circle->allSymbols) EXPECT_FALSE(s->IsRotating());
  EXPECT_NEAR(circle->allSymbols[1]->localRotation, 30 + 90, 1e-3f);
  // Rounded up to 8 frames, this brings the total to 38, or 0.63 s, just past the end of the show.
  Seconds(0.12f);
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Idle");
  for (CircleSymbol* s : circle->allSymbols) EXPECT_TRUE(s->IsRotating());

  std::vector<float> angles, turns;
  for (CircleSymbol* s : circle->allSymbols) {
    angles.push_back(Degrees(s->localPosition));
    turns.push_back(s->localRotation);
  }
  host.StepFrames(60);  // one second: 20 degrees counter-clockwise
  for (size_t i = 0; i < angles.size(); ++i) {
    CircleSymbol* s = circle->allSymbols[i];
    // The folded difference is needed for elements that pass the zero mark: one going from 350 to
    // 10 has turned 20 degrees, not -340.
    EXPECT_NEAR(AngleDiff(Degrees(s->localPosition), angles[i]), 20, 0.05f);
    // The element's own rotation grows by the same 20 degrees, so it keeps its angle to the radius
    // while it travels.
    EXPECT_NEAR(s->localRotation - turns[i], 20, 0.05f);
    // The turn must leave the distance from the centre unchanged, or the ring would slowly grow or
    // shrink.
    EXPECT_NEAR(s->localPosition.xy().Length(), DemonCircle::kRadius, 1e-3f);
  }
  boss->Reset();
  host.StepFrames(1);
  EXPECT_TRUE(circle->allSymbols.empty());
  EXPECT_TRUE(circle->content->Children().empty());
}

TEST_F(DemonBossTest, BossCircleAndHeadFollowTheLevel) {
  Start({T::Pawn, T::Bishop}, 4);
  DemonBossHead* head = boss->heads[4];
  ASSERT_TRUE(head->ActiveSelf());

  // A hit: wince, the head's damage and a damage ring that bursts out and is removed.
  boss->Damage();
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Damage");
  EXPECT_EQ(head->animator->CurrentStateName(), "BossHead_Damage");
  EXPECT_EQ(circle->DamageRingCount(), 1);
  // Stops while the damage ring is still alive, since it is removed at the end of its burst and
  // could not be inspected later.
  Seconds(0.25f);
  Shape* ring = nullptr;
  // The ring has no member to read it from, so it is found by name among the circle's children.
  // The cast relies on that name being given to a Shape.
  for (const auto& c : circle->Children())
    if (c->Name() == "damageRing") ring = static_cast<Shape*>(c.get());
  ASSERT_NE(ring, nullptr);
  EXPECT_GT(ring->localScale.x, 1.1f);
  EXPECT_LT(ring->color.a, 0.9f);
  // Together with the wait before, 0.6 s have passed since the hit: the ring is gone, and boss and
  // head are idle again.
  Seconds(0.35f);
  EXPECT_EQ(circle->DamageRingCount(), 0);
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Idle");
  EXPECT_EQ(head->animator->CurrentStateName(), "BossHead_Idle");

  // The completing drop hides the circle.
  boss->HideCircle();
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Damage");
  EXPECT_EQ(circle->animator->CurrentStateName(), "DemonCircle_Hide");
  // The boss winces as on a normal hit, but the circle plays its hide without a damage ring.
  EXPECT_EQ(circle->DamageRingCount(), 0);
  Seconds(0.5f);

  // Next level in place: everything back to idle, nothing left on the circle.
  boss->Reset();
  EXPECT_FALSE(head->ActiveSelf());
  EXPECT_EQ(circle->animator->CurrentStateName(), "DemonCircle_Idle");
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Idle");
  host.StepFrames(1);
  EXPECT_TRUE(circle->content->Children().empty());

  // The world's last level: the boss dies and the circle freezes with a last ring.
  Start({T::King}, 4);
  // The kill switches off the node of the circle's animator, which holds the circle where it is,
  // and leaves one last ring.
  boss->Kill();
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Kill");
  EXPECT_EQ(head->animator->CurrentStateName(), "BossHead_Kill");
  EXPECT_FALSE(circle->animator->ActiveSelf());
  EXPECT_EQ(circle->DamageRingCount(), 1);
  // The Reset has to switch that animator back on. Without this the next level's circle would stay
  // frozen.
  boss->Reset();
  EXPECT_TRUE(circle->animator->ActiveSelf());
  EXPECT_EQ(circle->animator->CurrentStateName(), "DemonCircle_Idle");

  // A solved challenge: the boss shows with its circle gone.
  boss->Setup(6, kLevelColor, {T::Pawn});
  // Takes the place of Show after a Setup: the boss appears in the usual way while the circle goes
  // to its hide state.
  boss->ShowEmpty();
  EXPECT_EQ(boss->animator->CurrentStateName(), "DemonBoss_Show");
  EXPECT_EQ(circle->animator->CurrentStateName(), "DemonCircle_Hide");
}

TEST(DemonBigTest, ColoursAlphaAndDamage) {
  Host host(std::make_unique<HeadlessBackend>(540, 960));
  auto* canvas = host.Tree().Root().AddChild<Canvas>();
  auto* big = canvas->AddChild<DemonBig>(5, true);
  host.StepFrames(1);
  // The colour checks below loop over these lists and would pass without testing anything if they
  // were empty.
  ASSERT_FALSE(big->mainColorImages.empty());
  ASSERT_FALSE(big->secColorImages.empty());
  const Color main = Color::FromHex(0xF23A3A), sec = Color::FromHex(0x4A0E10);
  big->SetupColor(main, sec);
  for (Sprite* s : big->mainColorImages) EXPECT_EQ(s->color, main);
  for (Sprite* s : big->secColorImages) EXPECT_EQ(s->color, sec);
  big->ManageAlpha(0.3f);
  // The alpha reaches the parts with their own colours too, although SetupColor is given colours
  // just for the main and second parts.
  for (auto* list : {&big->mainColorImages, &big->secColorImages, &big->ownColorImages})
    for (Sprite* s : *list) EXPECT_FLOAT_EQ(s->color.a, 0.3f);
  EXPECT_EQ(big->mainColorImages[0]->color.r, main.r) << "alpha only";
  big->PlayDamageAnim();
  EXPECT_EQ(big->animator->CurrentStateName(), "DemonBig_Damage");
  // 40 frames, or 0.67 s, are enough for the damage animation to run out and return to idle by
  // itself.
  host.StepFrames(40);
  EXPECT_EQ(big->animator->CurrentStateName(), "DemonBig_Idle");
}

}  // namespace
}  // namespace zk
