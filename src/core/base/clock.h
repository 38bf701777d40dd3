#ifndef QUILLON_CORE_CLOCK_H
#define QUILLON_CORE_CLOCK_H

// A millisecond time base on the platform timer that can be paused; pausing a
// modal window's clock freezes its animations and scripts.
class TClock
{
public:
  TClock();
  virtual ~TClock() {}

  unsigned int GetTime() const;
  // True when the clock was already paused.
  bool Pause();
  // The very first start begins at 0, whatever was set before; a later start
  // goes on from the time shown while paused.
  void Start();
  void SetTime(unsigned int t);
  void Reset();

  bool IsPaused() const { return mPaused; }

  // The platform's millisecond counter; 0 while no platform exists.
  static unsigned int PlatformTime();
  // Installs the counter PlatformTime reads (the platform does when it is made); 0
  // while none is installed.
  static void SetPlatformTimer(unsigned int (*timer)());

private:
  bool mPaused;
  bool mStarted;
  unsigned int mStart;
  unsigned int mBase;
  unsigned int mFrozen;
  unsigned int mPausedTotal;
};

#endif
