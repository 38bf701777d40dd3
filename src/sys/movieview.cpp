/*
 * Answers each request for a movie view with null and a reason.
 */
#include "sys/movieview.h"

namespace sys {

std::unique_ptr<TMovieView> CreateMovieView(std::string* reason)
{
  if (reason) *reason = "this system has no movie player";
  return nullptr;
}

}  // namespace sys
