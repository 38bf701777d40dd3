#ifndef GASTROVA_RESTAURANT_GVFXEVILNOTE_H
#define GASTROVA_RESTAURANT_GVFXEVILNOTE_H

// An effect type nothing makes: its registry TStorage<TGVFXEvilNote, 0> exists and the
// level walks, prunes and clears it with the others, and it stays empty.
class TGVFXEvilNote
{
public:
  TGVFXEvilNote() {}
  virtual ~TGVFXEvilNote() {}
  virtual void Update() {}

private:
  TGVFXEvilNote(const TGVFXEvilNote&) = delete;
  TGVFXEvilNote& operator=(const TGVFXEvilNote&) = delete;
};

#endif
