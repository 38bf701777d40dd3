#ifndef GASTROVA_FOUNDATION_GRAPHICSSYNC_H
#define GASTROVA_FOUNDATION_GRAPHICSSYNC_H

// A scene object whose sprites the play field brings up to date just before every
// draw; the level objects derive from it, so the sprite root needs no level code.
class TGraphicsSync
{
public:
  virtual ~TGraphicsSync() {}
  virtual void GraphicsSync() {}
};

#endif
