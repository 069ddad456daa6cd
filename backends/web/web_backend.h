// The page's backend: shows the screen model on the page's <canvas> and takes its keys from
// the page, for the WebAssembly build. It speaks to the page's script (page.js) through a
// queue of events there: keys (DOM key names, or typed text), key scripts from the page's
// address, "the canvas changed size", and "start again in this folder".
//
// The picture: the screen rendered to palette indices, the text cursor laid over it as the
// window lays it, and that scaled to the canvas's own pixel size (a 4:3 box the page keeps)
// with the window's smoothing: blown up by whole factors, then filtered linearly. Where the
// page scales on the GPU it takes the indices as they are; elsewhere the window's scaler
// scales them here. The page keeps the screen's own pixels (without the cursor) of every
// present, for its PNG download and its tests.
//
// The key wait awaits a promise that the page resolves when an event arrives (Asyncify), so
// an idle page runs no code at all.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/settings.h"
#include "backends/window_scale.h"

namespace velmorance {

class WebBackend final : public Backend {
 public:
  explicit WebBackend(Adapter adapter);

  bool CanShowMode(ScreenMode mode) const override { return AdapterShowsMode(adapter_, mode); }
  std::string RefusalNote(ScreenMode) const override { return {}; }  // the adapter's refusal says it all
  // Shows each screen presented, keys queued or not, as the window does: the page's tests and
  // its copied links rely on every key's screen having been on the canvas.
  void Present(const ScreenModel& model) override;
  // Awaits the page's next event while no key is queued; meanwhile redraws the screen when
  // the canvas changed size.
  KeyResult NextKey(const ScreenModel& model, bool wait) override;
  // The line the page's status line adds to the end of the run.
  void ReportFailure(const std::string& line) override { failure_ = line; }
  void Finish(const ScreenModel& model) override;
  // The page names the display shown in its address.
  bool NamesDisplays() const override { return true; }
  void DisplayShown(const DisplayName& shown) override;

  // A new run starts: the keys taken so far are forgotten (the page's link starts afresh).
  void StartRun();
  // After a run: tells the page how it ended, keeps the last screen on the canvas (redrawn at
  // each change of size) and waits for the page to ask for a new run. The folder to run in.
  std::string AwaitRestart(int status);

 private:
  // Takes the page's queued events; with `wait`, first waits until there is one.
  void TakeEvents(bool wait);
  void TakeKey(const std::string& dom_key, bool alt);
  void PresentIfNeeded(const ScreenModel& model);
  // Draws the model on the canvas and hands the page its pixels and its text.
  void Show(const ScreenModel& model);

  Adapter adapter_;
  std::deque<KeyText> keys_;
  std::optional<InputEnd> ended_;       // a restart was asked for during the run
  std::optional<std::string> restart_;  // the folder of the run asked for
  std::optional<uint64_t> presented_version_;
  std::optional<ScreenModel> last_;  // the last screen of the run that ended, for redraws
  std::string failure_;              // why the run failed, when it did
  bool dirty_ = true;                        // the canvas changed size since the last present
  PictureScaler scaler_;
  std::vector<uint32_t> canvas_;  // RGBA bytes, as the canvas's ImageData holds them
  std::array<uint32_t, 16> colours_;
};

}  // namespace velmorance
