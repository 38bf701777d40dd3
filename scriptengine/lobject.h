// The value model of the engine: tagged values and the collectable objects they refer to.
#ifndef lobject_h
#define lobject_h

#include <cstdarg>

#include "llimits.h"
#include "lua.h"

// Tags of the internal objects, above the script-visible ones.
#define LUA_TPROTO (LUA_TWSTRING + 1)
#define LUA_TUPVAL (LUA_TWSTRING + 2)
// Number of tags a value can carry (0 to 9).
#define NUM_TAGS (LUA_TWSTRING + 1)
// Slots of the type default metatables (0 to 10).
#define NUM_TYPEMETA (LUA_TPROTO + 1)

union GCObject;

// Header shared by all collectable objects.
#define CommonHeader \
  GCObject *next;    \
  lu_byte tt;        \
  lu_byte marked

struct GCheader {
  CommonHeader;
};

union Value {
  GCObject *gc;
  void *p;
  lua_Number n;
  int b;
};

// A tagged value.
struct TObject {
  int tt;
  Value value;
};

// Tag tests.
#define ttisnil(o) (ttype(o) == LUA_TNIL)
#define ttisnumber(o) (ttype(o) == LUA_TNUMBER)
#define ttisstring(o) (ttype(o) == LUA_TSTRING)
#define ttiswstring(o) (ttype(o) == LUA_TWSTRING)
#define ttistable(o) (ttype(o) == LUA_TTABLE)
#define ttisfunction(o) (ttype(o) == LUA_TFUNCTION)
#define ttisboolean(o) (ttype(o) == LUA_TBOOLEAN)
#define ttisuserdata(o) (ttype(o) == LUA_TUSERDATA)
#define ttisthread(o) (ttype(o) == LUA_TTHREAD)
#define ttislightuserdata(o) (ttype(o) == LUA_TLIGHTUSERDATA)

// Accessors.
#define ttype(o) ((o)->tt)
#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define tsvalue(o) (&(o)->value.gc->ts)
#define uvalue(o) (&(o)->value.gc->u)
#define clvalue(o) (&(o)->value.gc->cl)
#define hvalue(o) (&(o)->value.gc->h)
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (&(o)->value.gc->th)

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

// Setters.
#define setnvalue(obj, x) { TObject *i_o = (obj); i_o->tt = LUA_TNUMBER; i_o->value.n = (x); }
#define chgnvalue(obj, x) ((obj)->value.n = (x))
#define setpvalue(obj, x) { TObject *i_o = (obj); i_o->tt = LUA_TLIGHTUSERDATA; i_o->value.p = (x); }
#define setbvalue(obj, x) { TObject *i_o = (obj); i_o->tt = LUA_TBOOLEAN; i_o->value.b = (x); }
#define setsvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TSTRING; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
#define setwsvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TWSTRING; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
// A string object of either kind, keeping its own tag.
#define setanystrvalue(obj, x) \
  { TObject *i_o = (obj); TString *i_s = (x); i_o->tt = i_s->tsv.tt; i_o->value.gc = reinterpret_cast<GCObject *>(i_s); }
#define setuvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TUSERDATA; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
#define setthvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TTHREAD; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
#define setclvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TFUNCTION; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
#define sethvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TTABLE; i_o->value.gc = reinterpret_cast<GCObject *>(x); }
#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)

#define setobj(obj1, obj2) \
  { const TObject *o2 = (obj2); TObject *o1 = (obj1); o1->tt = o2->tt; o1->value = o2->value; }

// The stock variants by destination; all copy the same way here.
#define setobjs2s setobj  // stack to stack
#define setobj2s setobj   // to stack
#define setsvalue2s setsvalue
#define setobjt2t setobj  // table to same table
#define setobj2t setobj   // to table
#define setobj2n setobj   // to new object

#define setttype(obj, tt_) (ttype(obj) = (tt_))

#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

typedef TObject *StkId;  // index to the stack's elements

// Narrow and wide strings share this header; the characters follow it.
union TString {
  L_Umaxalign dummy;  // alignment of the characters
  struct {
    CommonHeader;
    lu_byte reserved;
    lu_int32 hash;
    size_t len;  // bytes for a narrow string, 16-bit units for a wide one
  } tsv;
};

#define getstr(ts) (reinterpret_cast<const char *>((ts) + 1))
#define svalue(o) getstr(tsvalue(o))
#define getwstr(ts) (reinterpret_cast<const lua_WChar *>((ts) + 1))
#define wsvalue(o) getwstr(tsvalue(o))

union Udata {
  L_Umaxalign dummy;  // alignment of the block
  struct {
    CommonHeader;
    struct Table *metatable;
    size_t len;  // even for ordinary userdata, 1 for a userdata box
  } uv;
};

// A userdata box: recorded length 1, the block holds one pointer.
#define UDATA_BOXLEN 1
#define isudatabox(u) ((u)->uv.len == UDATA_BOXLEN)
#define udatablock(u) (reinterpret_cast<void *>((u) + 1))

// Function prototypes.
struct Proto {
  CommonHeader;
  TObject *k;  // constants
  Instruction *code;
  struct Proto **p;  // nested functions
  int *lineinfo;  // source line of each instruction
  struct LocVar *locvars;
  TString **upvalues;  // upvalue names
  TString *source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject *gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

struct LocVar {
  TString *varname;
  int startpc;  // first point where the variable is active
  int endpc;    // first point where the variable is dead
};

// Upvalues: open ones point into a stack, closed ones at their own value.
struct UpVal {
  CommonHeader;
  TObject *v;
  TObject value;
};

// Closures.
#define ClosureHeader \
  CommonHeader;       \
  lu_byte isC;        \
  lu_byte nupvalues;  \
  GCObject *gclist

struct CClosure {
  ClosureHeader;
  lua_CFunction f;
  TObject upvalue[1];
};

struct LClosure {
  ClosureHeader;
  struct Proto *p;
  TObject g;  // environment (globals table)
  UpVal *upvals[1];
};

union Closure {
  CClosure c;
  LClosure l;
};

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->c.isC)
#define isLfunction(o) (ttype(o) == LUA_TFUNCTION && !clvalue(o)->c.isC)

// Tables.
struct Node {
  TObject i_key;
  TObject i_val;
  struct Node *next;  // chain of colliding keys
};

struct Table {
  CommonHeader;
  lu_byte flags;      // 1<<p: tag method p known to be absent
  lu_byte lsizenode;  // log2 of the node count
  struct Table *metatable;
  TObject *array;
  Node *node;
  Node *firstfree;    // every node after this one is in use
  GCObject *gclist;
  int sizearray;
};

// `module' operation for hashing (size is always a power of 2).
#define lmod(s, size) (cast(int, (s) & ((size)-1)))

#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

extern const TObject luaO_nilobject;

#define ceillog2(x) (luaO_log2((x)-1) + 1)

int luaO_log2(unsigned int x);
// Encodes an integer as a "floating point byte" (eeeeexxx), rounding up.
int luaO_int2fb(unsigned int x);
#define fb2int(x) (((x) & 7) << ((x) >> 3))

// Raw equality of two values of any types.
int luaO_rawequalObj(const TObject *t1, const TObject *t2);
// Reads a narrow text as a number; 1 and the value, or 0.
int luaO_str2d(const char *s, lua_Number *result);

// Formats into a new string on the top of the stack; %% %s %c %d %f only.
const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp);
const char *luaO_pushfstring(lua_State *L, const char *fmt, ...);
// The readable name of a chunk for messages, at most bufflen-1 characters.
void luaO_chunkid(char *out, const char *source, int len);

#endif
