#ifndef QUILLON_SYS_EVENTSCRIPT_H
#define QUILLON_SYS_EVENTSCRIPT_H

#include <memory>
#include <string>
#include <vector>

namespace sys {

// A test driver: a file of timed input steps that are put into the window system's
// event queue as if a user had made them, so they take the same road as real input.
// Named by the environment variable QUILLON_EVENTSCRIPT. One step a line:
//   wait MS | move X Y | down X Y [left|right|middle] | up X Y [button] | click X Y
//   key NAME [shift+ctrl+alt] | type TEXT | capture FILE.png | frames PREFIX COUNT |
//   close | quit
// "frames" writes the next COUNT presented frames to PREFIX-01.png, PREFIX-02.png ...
// Coordinates are window pixels; NAME is a character or return, escape, backspace,
// tab, delete, left, right, up, down, f1 ... f12.
class TEventScript
{
public:
  // Null when the variable is not set; a file that cannot be read is logged.
  static std::unique_ptr<TEventScript> FromEnvironment();
  static std::unique_ptr<TEventScript> FromText(const std::string& text);

  // Puts every step that is due into the event queue.
  void Pump();
  bool Finished() const { return mNext >= mSteps.size(); }

private:
  struct TStep
  {
    std::vector<std::string> words;
    int line;
  };

  void Run(const TStep& step);

  std::vector<TStep> mSteps;
  size_t mNext = 0;
  bool mWaiting = false;
  unsigned long long mWaitUntil = 0;
  int mPointerX = 0;
  int mPointerY = 0;
};

}  // namespace sys

#endif
