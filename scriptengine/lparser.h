// Parser state: expression descriptors and per-function compile state.
#ifndef lparser_h
#define lparser_h

#include "llimits.h"
#include "lobject.h"
#include "lzio.h"

// Kinds of expression descriptors.
enum expkind {
  VVOID,      // no value
  VNIL,
  VTRUE,
  VFALSE,
  VK,         // info = constant index
  VLOCAL,     // info = local register
  VUPVAL,     // info = upvalue index
  VGLOBAL,    // info = constant index of the name
  VINDEXED,   // info = table register, aux = key RK
  VJMP,       // info = pc of the comparison's jump
  VRELOCABLE, // info = pc of an instruction whose A is still free
  VNONRELOC,  // info = result register
  VCALL       // info = pc of an open call
};

struct expdesc {
  expkind k;
  int info, aux;
  int t;  // patch list of the exit when true
  int f;  // patch list of the exit when false
};

struct BlockCnt;  // defined in lparser.cpp

// Compile state of one function.
struct FuncState {
  Proto *f;
  Table *h;                 // constant value -> index
  FuncState *prev;          // enclosing function
  struct LexState *ls;
  lua_State *L;
  BlockCnt *bl;             // innermost block
  int pc;                   // next instruction
  int lasttarget;           // pc of the last jump target
  int jpc;                  // jumps to the next instruction
  int freereg;              // first free register
  int nk;                   // constants in use
  int np;                   // nested prototypes in use
  int nlocvars;             // local-variable records in use
  int nactvar;              // active locals
  expdesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];      // local-variable record of each active local
};

Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff);

#endif
