#ifndef QUILLON_SYS_SDLEVENTSOURCE_H
#define QUILLON_SYS_SDLEVENTSOURCE_H

#include <deque>
#include <memory>

#include "sys/eventsource.h"

union SDL_Event;

namespace sys {

class TEventScript;

// The desktop source: SDL's event queue. Typed text is split into one event per code
// point. Positions are mapped from window pixels into the content's pixels.
class TSdlEventSource : public TEventSource
{
public:
  TSdlEventSource();
  ~TSdlEventSource() override;

  EPoll Poll(unsigned timeoutMs, TInputEvent* event) override;
  void Sleep(unsigned ms) override;
  void ShowSystemCursor(bool show) override;
  bool IsSystemCursorShown() const override;

  // Turns one SDL event into the events it stands for (none, one, or one per typed
  // code point), tracking modifiers and pointer as it goes.
  void Translate(const SDL_Event& sdl, std::deque<TInputEvent>* out);

private:
  std::deque<TInputEvent> mPending;
  std::unique_ptr<TEventScript> mScript;
  bool mCursorShown;
  bool mStarted;
  unsigned mQuitSignalsSeen;  // quit signals already turned into quit requests
};

// Where the content lies in the window: window pixel = offset + content pixel * scale.
// Set by the drawing context when a frame is shown scaled on a larger display.
void SetContentMapping(int offsetX, int offsetY, float scale);
void WindowToContent(int wx, int wy, int* cx, int* cy);

}  // namespace sys

#endif
