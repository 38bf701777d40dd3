#ifndef QUILLON_CORE_RENDERERHUD_H
#define QUILLON_CORE_RENDERERHUD_H

// What the renderer draws over each finished frame while its HUD is switched on. The
// renderer makes it on the first such frame, with the maker installed through
// TRenderer::SetHUDMaker, and deletes it when it shuts down.
class TRendererHUD
{
public:
  virtual ~TRendererHUD() {}
  // Called after the frame's end; fps is the last measured frame rate.
  virtual void Draw(float fps) = 0;
};

#endif
