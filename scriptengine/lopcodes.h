// Instruction layout and the opcode set of the script dialect.
#ifndef lopcodes_h
#define lopcodes_h

#include <cstdint>

// Same type as the runtime's; a repeated identical typedef is harmless.
typedef uint32_t Instruction;

// Layout, low bits first: OP(6) C(9) B(9) A(8); Bx is B and C joined (B high).
enum OpMode { iABC, iABx, iAsBx };

#define SIZE_C 9
#define SIZE_B 9
#define SIZE_Bx (SIZE_C + SIZE_B)
#define SIZE_A 8
#define SIZE_OP 6

#define POS_C SIZE_OP
#define POS_B (POS_C + SIZE_C)
#define POS_Bx POS_C
#define POS_A (POS_B + SIZE_B)

#define MAXARG_Bx ((1 << SIZE_Bx) - 1)
#define MAXARG_sBx (MAXARG_Bx >> 1)
#define MAXARG_A ((1 << SIZE_A) - 1)
#define MAXARG_B ((1 << SIZE_B) - 1)
#define MAXARG_C ((1 << SIZE_C) - 1)

// n one-bits starting at bit p
#define MASK1(n, p) ((~((~(Instruction)0) << (n))) << (p))
#define MASK0(n, p) (~MASK1(n, p))

// The opcode field as stored; the machine dispatches on it (see the variants below).
#define GET_RAWOP(i) (static_cast<int>((i) & MASK1(SIZE_OP, 0)))
// The opcode of the language: a machine variant reads as the instruction it stands for.
#define GET_OPCODE(i) (static_cast<OpCode>(luaP_baseops.mOp[GET_RAWOP(i)]))
#define SET_OPCODE(i, o) ((i) = (((i) & MASK0(SIZE_OP, 0)) | (static_cast<Instruction>(o) & MASK1(SIZE_OP, 0))))

#define GETARG_A(i) (static_cast<int>((i) >> POS_A))
#define SETARG_A(i, u) ((i) = (((i) & MASK0(SIZE_A, POS_A)) | ((static_cast<Instruction>(u) << POS_A) & MASK1(SIZE_A, POS_A))))

#define GETARG_B(i) (static_cast<int>(((i) >> POS_B) & MASK1(SIZE_B, 0)))
#define SETARG_B(i, b) ((i) = (((i) & MASK0(SIZE_B, POS_B)) | ((static_cast<Instruction>(b) << POS_B) & MASK1(SIZE_B, POS_B))))

#define GETARG_C(i) (static_cast<int>(((i) >> POS_C) & MASK1(SIZE_C, 0)))
#define SETARG_C(i, b) ((i) = (((i) & MASK0(SIZE_C, POS_C)) | ((static_cast<Instruction>(b) << POS_C) & MASK1(SIZE_C, POS_C))))

#define GETARG_Bx(i) (static_cast<int>(((i) >> POS_Bx) & MASK1(SIZE_Bx, 0)))
#define SETARG_Bx(i, b) ((i) = (((i) & MASK0(SIZE_Bx, POS_Bx)) | ((static_cast<Instruction>(b) << POS_Bx) & MASK1(SIZE_Bx, POS_Bx))))

#define GETARG_sBx(i) (GETARG_Bx(i) - MAXARG_sBx)
#define SETARG_sBx(i, b) SETARG_Bx((i), static_cast<unsigned int>((b) + MAXARG_sBx))

#define CREATE_ABC(o, a, b, c) \
  (static_cast<Instruction>(o) | (static_cast<Instruction>(a) << POS_A) | \
   (static_cast<Instruction>(b) << POS_B) | (static_cast<Instruction>(c) << POS_C))
#define CREATE_ABx(o, a, bc) \
  (static_cast<Instruction>(o) | (static_cast<Instruction>(a) << POS_A) | \
   (static_cast<Instruction>(bc) << POS_Bx))

// An invalid register that still fits in the A field.
#define NO_REG MAXARG_A

// Registers per function; RK operands at or above it name constant (operand - MAXSTACK).
#ifndef MAXSTACK
#define MAXSTACK 250
#endif

// R(x) register, K(x) constant, RK(x) register or constant (see MAXSTACK).
enum OpCode {
  OP_MOVE,      // A B     R(A) := R(B)
  OP_LOADK,     // A Bx    R(A) := K(Bx)
  OP_LOADBOOL,  // A B C   R(A) := (bool)B; if C then pc++
  OP_LOADNIL,   // A B     R(A) .. R(B) := nil
  OP_GETUPVAL,  // A B     R(A) := UpValue[B]
  OP_GETGLOBAL, // A Bx    R(A) := Gbl[K(Bx)]
  OP_GETTABLE,  // A B C   R(A) := R(B)[RK(C)]
  OP_SETGLOBAL, // A Bx    Gbl[K(Bx)] := R(A)
  OP_SETUPVAL,  // A B     UpValue[B] := R(A)
  OP_SETTABLE,  // A B C   R(A)[RK(B)] := RK(C)
  OP_NEWTABLE,  // A B C   R(A) := {} (array size fb2int(B), hash size 2^C)
  OP_SELF,      // A B C   R(A+1) := R(B); R(A) := R(B)[RK(C)]
  OP_ADD,       // A B C   R(A) := RK(B) + RK(C)
  OP_SUB,       // A B C   R(A) := RK(B) - RK(C)
  OP_MUL,       // A B C   R(A) := RK(B) * RK(C)
  OP_DIV,       // A B C   R(A) := RK(B) / RK(C)
  OP_BAND,      // A B C   R(A) := RK(B) & RK(C)   (unsigned 32-bit)
  OP_BOR,       // A B C   R(A) := RK(B) | RK(C)
  OP_SHL,       // A B C   R(A) := RK(B) << RK(C)
  OP_SHR,       // A B C   R(A) := RK(B) >> RK(C)
  OP_POW,       // A B C   R(A) := RK(B) ^ RK(C)   (exclusive or of two numbers)
  OP_UNM,       // A B     R(A) := -R(B)
  OP_NOT,       // A B     R(A) := not R(B)
  OP_CONCAT,    // A B C   R(A) := R(B) .. ... .. R(C)
  OP_JMP,       // sBx     pc += sBx
  OP_EQ,        // A B C   if ((RK(B) == RK(C)) ~= A) then pc++
  OP_LT,        // A B C   if ((RK(B) <  RK(C)) ~= A) then pc++
  OP_LE,        // A B C   if ((RK(B) <= RK(C)) ~= A) then pc++
  OP_TEST,      // A B C   if (R(B) <=> C) then R(A) := R(B) else pc++
  OP_CALL,      // A B C   R(A), ..., R(A+C-2) := R(A)(R(A+1), ..., R(A+B-1))
  OP_TAILCALL,  // A B C   return R(A)(R(A+1), ..., R(A+B-1))
  OP_RETURN,    // A B     return R(A), ..., R(A+B-2)
  OP_FORLOOP,   // A sBx   R(A) += R(A+2); if R(A) <?= R(A+1) then pc += sBx
  OP_TFORLOOP,  // A C     R(A+2), ..., R(A+2+C) := R(A)(R(A+1), R(A+2)); if R(A+2) ~= nil then pc++
  OP_TFORPREP,  // A sBx   if type(R(A)) == table then R(A+1) := R(A), R(A) := next; pc += sBx
  OP_SETLIST,   // A Bx    R(A)[Bx-Bx%FPF+i] := R(A+i), 1 <= i <= Bx%FPF+1
  OP_SETLISTO,  // A Bx    the same, the count taken from the top
  OP_CLOSE,     // A       close all upvalues >= R(A)
  OP_CLOSURE    // A Bx    R(A) := closure(KPROTO[Bx], R(A), ..., R(A+n))
};

#define NUM_OPCODES (static_cast<int>(OP_CLOSURE) + 1)

// Machine variants of common instructions, chosen once a function's code is complete
// (luaV_specialize) for operands whose kind is known from the code alone: R a register, N a
// number constant, S a narrow string constant. They keep every operand field of the
// instruction they stand for, exist only in memory (chunks and listings show the language's
// opcode) and are never accepted from a chunk.
enum VmOpCode {
  OP_ADD_RR = NUM_OPCODES,
  OP_ADD_RN,
  OP_SUB_RR,
  OP_SUB_RN,
  OP_MUL_RR,
  OP_MUL_RN,
  OP_DIV_RR,
  OP_DIV_RN,
  OP_LT_RR,
  OP_LT_RN,
  OP_LT_NR,
  OP_LE_RR,
  OP_LE_RN,
  OP_LE_NR,
  OP_EQ_RR,
  OP_EQ_RK,
  OP_GETTABLE_R,
  OP_GETTABLE_S,
  OP_SETTABLE_R,
  OP_SETTABLE_S,
  OP_SELF_S,
  OP_VM_END
};

#define NUM_VMOPCODES (1 << SIZE_OP)
static_assert(OP_VM_END <= NUM_VMOPCODES, "the variants fit the opcode field");

// The language's opcode of every stored opcode (unused codes map to themselves).
struct TBaseOps {
  unsigned char mOp[NUM_VMOPCODES];
};
extern const TBaseOps luaP_baseops;

// Notes:
// (1) In OP_CALL a B of 0 takes the arguments up to the top; a C of 0 leaves every result
//     and sets the top for the next open instruction (CALL, TAILCALL, RETURN or SETLISTO).
// (2) In OP_RETURN a B of 0 returns everything up to the top.
// (3) Each OP_CLOSURE is followed by one MOVE or GETUPVAL per upvalue of the new function,
//     read by the machine and never run.

// Bits of luaP_opmodes: 0-1 format, then these flags.
enum OpModeMask {
  OpModeBreg = 2,  // B is a register
  OpModeBrk,       // B is a register or a constant
  OpModeCrk,       // C is a register or a constant
  OpModesetA,      // the instruction sets register A
  OpModeK,         // Bx is a constant index
  OpModeT          // a test: the next instruction is a jump
};

extern const unsigned char luaP_opmodes[NUM_OPCODES];
extern const char *const luaP_opnames[NUM_OPCODES];

#define getOpMode(m) (static_cast<enum OpMode>(luaP_opmodes[m] & 3))
#define testOpMode(m, b) (luaP_opmodes[m] & (1 << (b)))

// List items gathered per SETLIST.
#define LFIELDS_PER_FLUSH 32

#endif
