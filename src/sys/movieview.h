#ifndef QUILLON_SYS_MOVIEVIEW_H
#define QUILLON_SYS_MOVIEVIEW_H

#include <memory>
#include <string>

namespace sys {

// The window that shows a movie page in place of the game's window: a web view that
// loads a page from text, plays the movies it embeds and tells its location.
class TMovieView
{
public:
  virtual ~TMovieView() {}
  // Shows the view over the game window, which it hides.
  virtual void Show() = 0;
  // Hides the view and brings the game window back where the view was.
  virtual void Hide() = 0;
  virtual void LoadHTML(const std::string& html) = 0;
  // The page's answer to a script expression, as text.
  virtual std::string EvalScript(const std::string& script) = 0;
};

// The movie view of this system; null, with the reason, when there is none. This system
// has no movie player, so there is never one.
std::unique_ptr<TMovieView> CreateMovieView(std::string* reason);

}  // namespace sys

#endif
