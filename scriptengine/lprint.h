// Listings of compiled code in the style of `luac -l'.
#ifndef lprint_h
#define lprint_h

#include <string>

#include "lobject.h"

// One instruction as "OPNAME A B C" followed by " ; comment" when it has one.
std::string luaU_listinstruction(const Proto *f, int pc);

// The whole listing of f and of its nested functions, depth first. Addresses of prototypes
// are printed only when withAddresses is set, so listings can be compared between runs.
std::string luaU_listing(const Proto *f, bool withAddresses);

#endif
