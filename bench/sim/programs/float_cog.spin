{{ Single-precision floating point in a PASM cog, for the benchmarks: Spin
   hands a command and its operands over a mailbox and waits for the
   result, as a program's float object does. Numbers are normal IEEE 754
   singles (a zero exponent reads as zero, no infinities or NaNs), results
   rounded to nearest. }}

CON
  kAdd = 1
  kSub = 2
  kMul = 3
  kDiv = 4
  kFloat = 5
  kTrunc = 6

VAR
  long cog
  long command, argA, argB   ' the mailbox: the cog clears command when done

PUB Start : okay
  Stop
  command := 0
  okay := cog := cognew(@entry, @command) + 1

PUB Stop
  if cog
    cogstop(cog - 1)
    cog := 0

PUB FAdd(x, y)
  return Ask(kAdd, x, y)

PUB FSub(x, y)
  return Ask(kSub, x, y)

PUB FMul(x, y)
  return Ask(kMul, x, y)

PUB FDiv(x, y)
  return Ask(kDiv, x, y)

PUB FFloat(n)
  return Ask(kFloat, n, 0)

PUB FTrunc(x)
  return Ask(kTrunc, x, 0)

PRI Ask(what, x, y)
  argA := x
  argB := y
  command := what
  repeat while command
  return argA

DAT
              org       0
entry         mov       pa, par
              add       pa, #4
              mov       pb, pa
              add       pb, #4
:idle         rdlong    cmd, par  wz
        if_z  jmp       #:idle
              rdlong    a, pa
              rdlong    b, pb
              cmp       cmd, #kSub  wz
        if_z  xor       b, sign
              cmp       cmd, #kFloat  wz
        if_z  call      #tofloat
              cmp       cmd, #kTrunc  wz
        if_z  call      #totrunc
              cmp       cmd, #kMul  wz
        if_z  call      #multiply
              cmp       cmd, #kDiv  wz
        if_z  call      #divide
              cmp       cmd, #kSub  wc
        if_be call      #addition
              wrlong    a, pa
              mov       t1, #0
              wrlong    t1, par
              jmp       #:idle

' a := a + b
addition      call      #unpackboth
              tjz       mb, #addition_ret   ' b is zero: a stands
              tjnz      ma, #:align
              mov       a, b                ' a is zero: b
              jmp       #addition_ret
:align        cmps      ea, eb  wc
        if_c  call      #swap               ' a has the larger exponent
              mov       t1, ea
              sub       t1, eb
              cmp       t1, #31  wc
        if_nc jmp       #addition_ret       ' b is too small to count
              shr       mb, t1
              cmp       sa, sb  wz
        if_z  add       ma, mb
        if_nz sub       ma, mb  wc
        if_nz_and_c neg ma, ma
        if_nz_and_c xor sa, #1
              call      #pack
addition_ret  ret

' a := a * b: 30 bits by 30 bits, the top 30 of the product
multiply      call      #unpackboth
              xor       sa, sb
              mov       t1, ma
              mov       ma, #0
              tjz       t1, #:zero
              tjz       mb, #:zero
              mov       t2, #30
:bit          shr       mb, #1  wc
        if_c  add       ma, t1
              shr       ma, #1  wc
              rcr       t3, #1
              djnz      t2, #:bit
              adds      ea, eb
              adds      ea, #1
              call      #pack
              jmp       #multiply_ret
:zero         mov       a, #0
multiply_ret  ret

' a := a / b: 31 quotient bits
divide        call      #unpackboth
              xor       sa, sb
              tjz       ma, #:zero
              tjz       mb, #:zero
              mov       t1, #0
              mov       t2, #31
:bit          cmpsub    ma, mb  wc
              rcl       t1, #1
              shl       ma, #1
              djnz      t2, #:bit
              mov       ma, t1
              subs      ea, eb
              subs      ea, #1
              call      #pack
              jmp       #divide_ret
:zero         mov       a, #0
divide_ret    ret

' a := the float of the integer a
tofloat       mov       sa, a
              shr       sa, #31
              abs       ma, a
              mov       ea, #29
              call      #pack
tofloat_ret   ret

' a := the integer part of a
totrunc       mov       t1, a
              call      #unpack
              mov       a, #0
              cmps      ea, #0  wc
        if_c  jmp       #totrunc_ret
              mov       t1, #29
              subs      t1, ea  wc
        if_c  jmp       #totrunc_ret        ' too large
              shr       ma, t1
              mov       a, ma
              tjz       sa, #totrunc_ret
              neg       a, a
totrunc_ret   ret

' sa, ea, ma of a and sb, eb, mb of b: the sign, the unbiased exponent
' and the mantissa with its leading one at bit 29 (0 for a zero)
unpackboth    mov       t1, b
              call      #unpack
              mov       sb, sa
              mov       eb, ea
              mov       mb, ma
              mov       t1, a
              call      #unpack
unpackboth_ret ret

unpack        mov       sa, t1
              shr       sa, #31
              mov       ea, t1
              shr       ea, #23
              and       ea, #$FF  wz
              mov       ma, t1
              and       ma, mantissa
              or        ma, hidden
              shl       ma, #6
        if_z  mov       ma, #0
              sub       ea, #127
unpack_ret    ret

swap          mov       t1, sa
              mov       sa, sb
              mov       sb, t1
              mov       t1, ea
              mov       ea, eb
              mov       eb, t1
              mov       t1, ma
              mov       ma, mb
              mov       mb, t1
swap_ret      ret

' a := sa, ea, ma normalised and rounded to nearest
pack          mov       a, #0
              tjz       ma, #pack_ret
:high         cmp       ma, top  wc
        if_nc shr       ma, #1
        if_nc adds      ea, #1
        if_nc jmp       #:high
:low          cmp       ma, lead  wc
        if_c  shl       ma, #1
        if_c  subs      ea, #1
        if_c  jmp       #:low
              add       ma, #$20            ' half of the six bits dropped
              cmp       ma, top  wc
        if_nc shr       ma, #1
        if_nc adds      ea, #1
              cmps      ea, #128  wc
        if_nc neg       a, #1               ' too large: all ones, no infinity here
        if_nc jmp       #pack_ret
              cmps      ea, minexp  wc
        if_c  jmp       #pack_ret           ' too small: zero
              mov       a, ea
              add       a, #127
              shl       a, #23
              shr       ma, #6
              and       ma, mantissa
              or        a, ma
              shl       sa, #31
              or        a, sa
pack_ret      ret

sign          long      $8000_0000
mantissa      long      $007F_FFFF
hidden        long      $0080_0000
lead          long      1 << 29
top           long      1 << 30
minexp        long      -126

pa            res       1
pb            res       1
cmd           res       1
a             res       1
b             res       1
sa            res       1
ea            res       1
ma            res       1
sb            res       1
eb            res       1
mb            res       1
t1            res       1
t2            res       1
t3            res       1
