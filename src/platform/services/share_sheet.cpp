// The desktop share sheet panel and the clipboard.
#include "platform/services/share_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/shape.h"
#include "platform/draw/tessellate.h"
#include "platform/draw/text.h"
#include "platform/draw/texture_store.h"
#include "platform/input/back_key.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/web_share.h"
#include "platform/storage/files.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"

namespace zk {

namespace {

// Shows a picture and its text in a panel over the game. Share first loads the picture into a
// texture, so an unreadable file leaves the last request and an open panel as they were. It then
// records the request, passes the text to the clipboard or the browser page, and builds the panel
// under the current tree's root. No field holds the panel: closing, the back key and Panel() look
// it up by name through FindPanel.
ShareSheet* g_override = nullptr;

// A texture drawn as a quad of `size` centred on the node (local units).
class ImageQuad : public Node {
 public:
  ImageQuad(std::string name, TextureId tex, Vec2 size)
      : Node(std::move(name)), texture(tex), size(size) {}
  ~ImageQuad() override {
    // The node owns its texture. At process exit the shared store may be destroyed before the
    // node, so it is asked whether it is alive before the release.
    if (texture && TextureStore::IsAlive(&TextureStore::Shared()))
      TextureStore::Shared().Release(texture);
  }
  TextureId texture;
  Vec2 size;
  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override {
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    Vec2 corners[4] = {ctx.transform.Apply({-hw, hh}), ctx.transform.Apply({hw, hh}),
                       ctx.transform.Apply({hw, -hh}), ctx.transform.Apply({-hw, -hh})};
    AddTexturedQuad(*ctx.list, ctx.clip, texture, corners, ctx.tint);
  }
};

// Reads a picture file into the shared texture store; 0 when it is not a readable image.
TextureId LoadPicture(const std::string& path, int& width, int& height) {
  auto bytes = ReadWholeFile(path, nullptr, 32u << 20);
  if (!bytes || bytes->empty()) return 0;
  // SDL reads straight from this memory without copying it, so `bytes` has to stay alive until the
  // image is decoded.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!rw) return 0;
  // The 1 makes SDL_image close `rw` itself, on failure too.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return 0;
  width = rgba->w;
  height = rgba->h;
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
  SDL_LockSurface(rgba);
  for (int y = 0; y < height; ++y) {
    // Rows are copied one by one because the surface's pitch may be larger than width * 4, while
    // the store gets tightly packed pixels.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + width * 4, pixels.begin() + static_cast<ptrdiff_t>(y * width * 4));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return TextureStore::Shared().Create(width, height, std::move(pixels));
}

// The panel under the current tree's root, looked up each time (a tree torn down takes its
// panel with it).
Node* FindPanel() {
  SceneTree* tree = SceneTree::Current();
  if (!tree) return nullptr;
  for (const auto& child : tree->Root().Children()) {
    if (child->Name() == SystemShareSheet::PanelName && !child->IsDestroyed()) return child.get();
  }
  return nullptr;
}

}  // namespace

ShareSheet& ShareSheet::Shared() {
  static SystemShareSheet system;
  return g_override ? *g_override : system;
}

void ShareSheet::SetShared(ShareSheet* sheet) {
  // Only the pointer is kept, so the caller has to set another sheet or nullptr before destroying
  // this one.
  g_override = sheet;
}

Node* SystemShareSheet::Panel() const {
  return FindPanel();
}

void SystemShareSheet::Close() {
  if (Node* panel = FindPanel()) panel->Destroy();
}

bool SystemShareSheet::Share(const ShareRequest& request) {
  int w = 0, h = 0;
  TextureId tex = LoadPicture(request.imagePath, w, h);
  if (!tex || w <= 0 || h <= 0) {
    Log("Share sheet: the picture cannot be read");
    return false;
  }
  // Recorded before the tree is looked up, so a share without a scene tree still counts and
  // returns true.
  Remember(request);
#ifdef __EMSCRIPTEN__
  ShareInBrowser(request.imagePath, request.text);
  Log("Share sheet: picture downloaded, text copied to the clipboard");
#else
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(request.text.c_str()) == 0) {
    Log("Share sheet: text copied to the clipboard");
  } else {
    Log("Share sheet: no clipboard here; the text is: " + request.text);
  }
#endif
  SceneTree* tree = SceneTree::Current();
  if (!tree) {
    // No node will take the texture over, so it is released here.
    TextureStore::Shared().Release(tex);
    return true;
  }
  Close();
  // Escape closes the sheet while it is up (one taker serves every sheet).
  static const Subscription backKey = BackKeyTakers::Add([] {
    Node* panel = FindPanel();
    if (!panel) return false;
    panel->Destroy();
    return true;
  });
  auto* canvas = tree->Root().AddChild<Canvas>(PanelName, SortOrder);
  auto* dim = canvas->AddChild<Button>("Backdrop", Vec2(4000, 6000));
  dim->pressedScale = 1;
  // Keeps keyboard focus off the backdrop, so that it can go to the close mark.
  dim->focusable = false;
  dim->AddChild<Shape>("Dim", ShapeDesc::RoundedRect({4000, 6000}, 0), Color(0, 0, 0, 0.7f));
  dim->OnClick.Subscribe([this] { Close(); });
  // The card: picture on top, text below.
  constexpr float kCardW = 860, kPicH = 1100;
  // Fits the picture by height, then by width if it is too wide. 1080x1920 gives 618.75 x 1100 and
  // stays; 1920x1080 would be about 1956 wide, over the limit of 780, so it becomes 780 x 438.75.
  float picW = kPicH * static_cast<float>(w) / static_cast<float>(h);
  float picH = kPicH;
  if (picW > kCardW - 80) {
    picW = kCardW - 80;
    picH = picW * static_cast<float>(h) / static_cast<float>(w);
  }
  // The font size and width must match those of the label below, or the card's height will not fit
  // its text.
  Vec2 textSize = MeasureText(request.text, 40, false, kCardW - 100);
  // The 180 is 40 above the picture, 50 between picture and text, and 90 below the text.
  float cardH = picH + textSize.y + 180;
  Node* card = canvas->AddChild<Node>("Card");
  card->AddChild<Shape>("Shadow", ShapeDesc::RoundedRect({kCardW + 10, cardH + 10}, 50),
                        Color(0, 0, 0, 0.4f))
      ->localPosition = {0, -12, 0};
  card->AddChild<Shape>("Face", ShapeDesc::RoundedRect({kCardW, cardH}, 46),
                        Color(0.96f, 0.96f, 0.98f, 1));
  // From here the ImageQuad owns `tex` and releases it when the panel goes.
  auto* pic = card->AddChild<ImageQuad>("Picture", tex, Vec2(picW, picH));
  pic->localPosition = {0, cardH * 0.5f - 40 - picH * 0.5f, 0};
  auto* label = card->AddChild<Label>("Text", request.text, 40);
  label->maxWidth = kCardW - 100;
  label->color = Color(0.1f, 0.1f, 0.15f, 1);
  label->localPosition = {0, cardH * 0.5f - 40 - picH - 50 - textSize.y * 0.5f, 0};
  // Close mark in the corner.
  auto* close = card->AddChild<Button>("Close", Vec2(110, 110));
  close->SetCircle(55);
  close->localPosition = {kCardW * 0.5f - 20, cardH * 0.5f - 20, 0};
  close->AddChild<Shape>("Disc", ShapeDesc::Circle(96), Color(0.15f, 0.15f, 0.2f, 1));
  close->AddChild<Shape>("A", ShapeDesc::Segment({-20, -20}, {20, 20}, 9, LineCap::Round),
                         Color::White());
  close->AddChild<Shape>("B", ShapeDesc::Segment({-20, 20}, {20, -20}, 9, LineCap::Round),
                         Color::White());
  close->OnClick.Subscribe([this] { Close(); });
  canvas->AddChild<FocusGroup>()->SetPreferred(close);  // keys reach the close mark
  Log("Share sheet: showing the picture and its text");
  return true;
}

}  // namespace zk
