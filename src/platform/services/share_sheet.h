// The share sheet: shows a picture file with its text over the game, copies the text to the
// clipboard, and keeps what was last shared (a tests' fake replaces it).
#pragma once

#include <string>

namespace zk {

class Node;

struct ShareRequest {
  std::string imagePath;  // a PNG file
  std::string text;
  std::string subject;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;

  // The sheet in use: the one set with SetShared, else the system sheet.
  static ShareSheet& Shared();
  // Replaces the sheet (nullptr = back to the system sheet); the caller keeps ownership.
  static void SetShared(ShareSheet* sheet);

  // Opens the sheet for the request. False (and a log line, nothing shown) when the picture
  // cannot be read as an image.
  virtual bool Share(const ShareRequest& request) = 0;

  const ShareRequest& LastRequest() const { return _last; }
  int ShareCount() const { return _count; }

 protected:
  void Remember(const ShareRequest& request) {
    _last = request;
    ++_count;
  }

 private:
  ShareRequest _last;
  int _count = 0;
};

// The desktop sheet: a panel over the game (under the root of the current scene tree) with
// the picture, the text and a close button; the text goes to the clipboard when the video
// subsystem runs (a headless run logs instead). A tap anywhere closes it.
class SystemShareSheet : public ShareSheet {
 public:
  static constexpr int SortOrder = 1250;
  static constexpr const char* PanelName = "ShareSheet";

  bool Share(const ShareRequest& request) override;
  // The panel now shown (nullptr when none).
  Node* Panel() const;
  void Close();
};

}  // namespace zk
