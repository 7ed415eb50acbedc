// The hints alert: layout, colours and its show and hide states.
#include "play/hints_alert.h"

#include "localization/localization_manager.h"
#include "platform/input/back_key.h"
#include "platform/ui/focus_group.h"
#include "text/text_format.h"

namespace zk {

namespace {
constexpr Vec2 kPanelSize{900, 640};
constexpr Vec2 kOfferSize{720, 140};
constexpr Vec2 kCloseSize{420, 120};
constexpr float kTitleSize = 68;
}  // namespace

HintsAlert::HintsAlert(std::string name) : Canvas(std::move(name), overlay::PanelSortOrder) {}

void HintsAlert::Awake() {
  // The handler returns false while the panel fades, leaving the key untaken, and true when it has
  // closed the panel. It captures this panel, so OnDestroy must drop it.
  _backKey = BackKeyTakers::Add([this] {
    if (_isHiding) return false;
    Hide();
    return true;
  });
  _group = AddChild<CanvasGroup>("Group");
  backdrop = overlay::AddBackdrop(*_group);
  Node* panel = _group->AddChild<Node>("Panel");
  _panel = overlay::AddPanel(*panel, "Art", kPanelSize);
  titleLabel = panel->AddChild<Label>("Title", "", kTitleSize);
  titleLabel->bold = true;
  titleLabel->localPosition = {0, 220, 0};
  separator = overlay::AddSeparator(*panel, kPanelSize.x - 200, overlay::DefaultDarkSoft);
  separator->localPosition = {0, 150, 0};
  offerButton = overlay::AddFramedButton(*panel, "OfferButton", kOfferSize, 46);
  offerButton.button->localPosition = {0, 10, 0};
  closeButton = overlay::AddFramedButton(*panel, "CloseButton", kCloseSize, 44);
  closeButton.button->localPosition = {0, -190, 0};
  AddChild<FocusGroup>()->SetPreferred(offerButton.button);
  animator = AddChild<Animator>("Animator");
  overlay::AddPopStates(*animator, *_group, *panel, ShowState, HideState);

  offerButton.button->OnClick.Subscribe([this] {
    // A tap during the fade does nothing, so one panel cannot start the offer twice.
    if (_isHiding) return;
    // The callback is copied before Hide so that it stays callable whatever happens to the member,
    // and it runs last, when the panel already counts as hiding.
    auto offer = onOffer;
    Hide();
    if (offer) offer();
  });
  closeButton.button->OnClick.Subscribe([this] { Hide(); });
}

// Texts and colours are fetched on each call, so the panel follows the current language and world
// colours. The nodes it fills come from Awake.
void HintsAlert::Show(int videoHints) {
  const Color dark = overlay::DarkColor(), soft = overlay::DarkSoftColor();
  _panel.SetColors(dark, soft);
  titleLabel->text = Localize("hints_title");
  titleLabel->color = Color(1, 0.8f, 0.3f, 1);
  separator->color = soft;
  offerButton.label->text = Format(Localize("hints_value"), videoHints);
  offerButton.SetColors(soft, soft, Color::White());
  closeButton.label->text = Localize("default_close");
  closeButton.SetColors(dark, soft, Color::White());
  _isHiding = false;
  animator->Play(ShowState);
}

void HintsAlert::Hide() {
  if (_isHiding) return;
  _isHiding = true;
  animator->Play(HideState);
  // Removal waits 0.5 s so that the hide state has time to play. Until then the node still exists,
  // and IsHiding tells it from an open one.
  Destroy(RemoveDelay);
}

void HintsAlert::OnDestroy() {
  _backKey.Reset();
  // The callback is moved out and the member cleared before the call, so it runs at most once and
  // may itself touch onRemoved.
  auto removed = std::move(onRemoved);
  onRemoved = nullptr;
  if (removed) removed();
}

HintsAlert* HintsAlert::Open(Node& parent, int videoHints, std::function<void()> offer) {
  // The parent holds the panel and the caller gets a plain pointer, which is no longer valid once
  // the panel is removed. onRemoved is the signal to forget it.
  auto* alert = parent.AddChild<HintsAlert>();
  alert->onOffer = std::move(offer);
  alert->Show(videoHints);
  return alert;
}

}  // namespace zk
