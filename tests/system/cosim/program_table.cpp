// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/program_table.h"

#include <string>

#include "tests/system/cosim/booted_hub.h"
#include "tests/system/cosim/pasm_program.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

// Code for another cog, preloaded at a hub address.
struct HubBlock {
  // A byte address in hub RAM, where the block's first long goes. Cog 0's source names it again in
  // the long it gives COGINIT, as in $1000 << 2 | %1000, so the two have to change together. A
  // cog's load takes 496 longs whatever the block's length: from $1000 it reads up to $17BF, and a
  // second block at $1400 lands in that cog too, from register $100 on. The code at $1000 loops or
  // ends in a jump to itself, which keeps it from running on into that.
  uint32_t address;
  // PASM text with a DAT section of its own. It is assembled by itself, so its labels are unknown
  // to cog 0's source and to the other blocks. Its org 0 counts registers in the cog that will
  // load it and has nothing to do with the hub address. A block may also be plain data: the row on
  // what the hub's bus holds puts 16 longs at $6000, one for each of the 16 reads its cog 0 makes.
  const char* source;
};

// One row of kSources, which ProgramTable turns into a TableProgram. The rows fill it by position,
// so a field added or moved here changes which value of a row goes where. The last two fields have
// defaults and most rows leave them out; a row that gives line has to give external before it.
struct Source {
  // The program's name, and with it the key for KnownDifferenceFor. Two rows have an entry in
  // known_differences.cpp under exactly this text: the one on the unused instructions $04-$07 and
  // the one on an unused INSTR with wz alone. If such a name is reworded here only, the lookup
  // gives null and the difference is no longer an expected one.
  const char* name;
  // The PASM that cog 0 runs. Many rows store each result at outp and add 4 to it, so result k,
  // counted from 0, is at $7000 + 4 * k. In the prefetch row the first MOV still runs with its old
  // source and stores 11 at $7000, while the second, with a NOP after the MOVS, stores 22 at
  // $7004. A row ends in a jump to itself, since the registers after it are data that the cog
  // would otherwise run as instructions.
  const char* cog0;
  // Empty where no other cog needs code from hub RAM: the row that starts cogs at $F800 and $F004
  // has none, as their code is in the ROM. Hub RAM outside the blocks is zero, and sources count
  // on that. The reboot row keeps its number of boots at $100, reads 0 there the first time, and
  // ends with 3.
  std::vector<HubBlock> blocks;
  // The length of the run, which includes cog 0's own load: the ROM rows expect CNT to read 8206
  // near their start. Another cog adds a load of 496 longs at 16 clocks each, 7,936 in all, so it
  // runs its first instruction only after clock 16,000. The reboot row stores CNT as $201A and
  // then $4070, 8,278 clocks apart, so its third pass comes near 24,800 and fits into 30,000.
  uint64_t clocks;
  // Hub longs as the Verilog leaves them, address and value. Where the virtual chip is known to
  // part from it, the Verilog's value stands here: in the row on an unused INSTR with wz alone,
  // $7000 is 1 because the if_nz MOV runs in the Verilog only. In the mailbox row cog 1 stores
  // value n at $7400 + 4 * (n - 1), so 19 is at $7448 and 20 at $744C, and the 0 at $7450 shows
  // that no further value came.
  std::vector<HubCheck> verilog;
  // The levels put on the pins from outside, bit n for Pn. Some sources can't do without them: the
  // row on wait results has a WAITPEQ for P28 to P31 all high, which would never end if $F000_0000
  // were not given here. The row on PAR, CNT and INA gives $00AB_CDEF, so that the pins read
  // through INA can be told from the $77 the program wrote to that register.
  uint32_t external = 0;
  // Where it is empty, ProgramTable leaves the program's line settings as they are. The one row
  // that fills it has two sends, of three bytes and of two, and also sets bit 31 of external,
  // because a line that idles low would look like a start bit that never ends.
  std::vector<SerialSend> line = {};  // bytes on the PC's line into P31
};

// Cog 0 writes what it sees from $7000 on, cog 1 from $7400, cog 2 from
// $7800; mailboxes are at $6000.
const Source kSources[] = {
    {"prefetch: the instruction after a modifying one runs in its old form", R"(
DAT           org       0
              movs      s1, #22             ' source field
s1            mov       r, #11
              call      #put
              movs      s2, #22             ' one instruction in between
              nop
s2            mov       r, #11
              call      #put
              mov       q, #0
              movd      d1, #q              ' destination field
d1            mov       r, #33
              call      #put
              mov       r, q
              call      #put
              mov       w1, newlong         ' the whole long
w1            mov       r, #44
              call      #put
              movs      j1, #there          ' a jump target
j1            jmp       #here
here          mov       r, #1
              jmp       #both
there         mov       r, #2
both          call      #put
              movi      i1, #%100001_001    ' add becomes sub
i1            add       r, #5
              call      #put
              movi      i2, #%100001_001
              nop
i2            add       r, #5
              call      #put
              mov       k, #3               ' an instruction that changes itself
self          add       self, #1
              djnz      k, #self
              mov       r, self
              call      #put
end           jmp       #end
put           wrlong    r, outp
              add       outp, #4
put_ret       ret
newlong       mov       r, #55
outp          long      $7000
r             long      0
q             long      0
k             long      0
)",
     {},
     9000,
     {{0x7000, 11}, {0x7004, 22}, {0x7008, 33}, {0x700C, 0}, {0x7010, 44}, {0x7014, 1}, {0x7018, 6}, {0x701C, 1}}},

    {"hub windows: rdlong, wrbyte and cogid from all sixteen phases", R"(
DAT           org       0
              movi      op, #%000010_001    ' rdlong x, #0
              call      #phases
              movi      op, #%000000_000    ' wrbyte x, #0
              call      #phases
              movi      op, #%000011_001    ' cogid-like hub op: S = 1
              movs      op, #1
              call      #phases
end           jmp       #end
phases        mov       k, #0
phase         mov       t, cnt
              add       t, #64
              add       t, k
              waitcnt   t, #0
              mov       a, cnt
op            rdlong    x, #0
              mov       b, cnt
              sub       b, a
              wrlong    b, outp
              add       outp, #4
              add       k, #1
              cmp       k, #16 wz
        if_nz jmp       #phase
phases_ret    ret
outp          long      $7000
k             long      0
t             long      0
a             long      0
b             long      0
x             long      0
)",
     {},
     16000,
     {{0x7000, 27}, {0x703C, 12}, {0x7040, 27}, {0x707C, 12}}},

    {"mailbox: two cogs hand values over in order, a third watches", R"(
DAT           org       0
              coginit   c1
              coginit   c2
              mov       n, #1
:send         wrlong    n, box
:wait         rdlong    t, box wz
        if_nz jmp       #:wait
              add       n, #1
              cmp       n, #21 wz
        if_nz jmp       #:send
end           jmp       #end
c1            long      $6000 << 16 | $1000 << 2 | %1000
c2            long      $6000 << 16 | $1400 << 2 | %1000
box           long      $6000
n             long      0
t             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       box, par
:wait         rdlong    v, box wz
        if_z  jmp       #:wait
              wrlong    v, outp
              add       outp, #4
              wrlong    zero, box
              jmp       #:wait
outp          long      $7400
zero          long      0
box           long      0
v             long      0
)"},
      {0x1400, R"(
DAT           org       0
              mov       box, par
:look         rdlong    v, box
              mov       t, cnt
              wrlong    v, outp
              add       outp, #4
              wrlong    t, outp
              add       outp, #4
              djnz      n, #:look
end           jmp       #end
outp          long      $7800
n             long      120
box           long      0
v             long      0
t             long      0
)"}},
     26000,
     {{0x7400, 1}, {0x7404, 2}, {0x7448, 19}, {0x744C, 20}, {0x7450, 0}}},

    {"a cog that polls rests: writes that change its longs wake it at their clocks, others not", R"(
DAT           org       0
              coginit   c1
              mov       t, cnt
              add       t, delay
              waitcnt   t, #300
              wrlong    nine, flag          ' a long the poller writes back each pass
              rdlong    x, flag
              wrlong    x, outp
              add       outp, #4
              waitcnt   t, #300
              rdlong    x, flag
              wrlong    x, outp
              add       outp, #4
              waitcnt   t, #300
              wrbyte    five, box1          ' the mailbox's second byte
:w1           rdlong    x, box wz           ' polls too, until the poller clears it
        if_nz jmp       #:w1
              mov       x, cnt
              wrlong    x, outp
              add       outp, #4
              wrword    zero, box           ' what it holds: nothing changes
              waitcnt   t, #300
              wrlong    seven, flag         ' what it holds: nothing changes
              wrlong    three, box
:w2           rdlong    x, box wz
        if_nz jmp       #:w2
              mov       x, cnt
              wrlong    x, outp
end           jmp       #end
c1            long      $6000 << 16 | $1000 << 2 | %1000
delay         long      12000
flag          long      $6004
box           long      $6000
box1          long      $6001
outp          long      $7000
nine          long      9
five          long      5
three         long      3
seven         long      7
zero          long      0
t             long      0
x             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       box, par
              mov       flag, par
              add       flag, #4
:wait         wrlong    seven, flag
              rdlong    v, box wz
        if_z  jmp       #:wait
              mov       t, cnt
              wrlong    t, outp
              add       outp, #4
              wrlong    v, outp
              add       outp, #4
              rdlong    w, flag
              wrlong    w, outp
              add       outp, #4
              wrlong    zero, box
              djnz      n, #:wait
end           jmp       #end
outp          long      $7400
seven         long      7
zero          long      0
n             long      2
box           long      0
flag          long      0
v             long      0
w             long      0
t             long      0
)"}},
     24000,
     {{0x7404, 0x500}, {0x7408, 7}, {0x7410, 3}, {0x7414, 7}}},

    {"a polling cog's long that is set and cleared within each pass, read at every phase", R"(
DAT           org       0
              coginit   c1
              mov       t, cnt
              add       t, delay
              mov       n, #24
:read         waitcnt   t, #53              ' 53 clocks apart: every phase of the pass
              rdlong    x, a
              shl       acc, #1
              or        acc, x
              djnz      n, #:read
              wrlong    acc, outp
              add       outp, #4
              wrlong    one, stop           ' the loop ends
              waitcnt   t, #300
              rdlong    x, a
              wrlong    x, outp
end           jmp       #end
c1            long      $6000 << 16 | $1000 << 2 | %1000
delay         long      10000
a             long      $6000
stop          long      $6004
outp          long      $7000
one           long      1
acc           long      0
n             long      0
t             long      0
x             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       a, par
              mov       stop, par
              add       stop, #4
:loop         wrlong    one, a
              mov       k, #3
:spin         djnz      k, #:spin
              wrlong    zero, a
              rdlong    v, stop wz
        if_z  jmp       #:loop
              mov       t, cnt
              wrlong    t, outp
end           jmp       #end
outp          long      $7400
one           long      1
zero          long      0
a             long      0
stop          long      0
k             long      0
v             long      0
t             long      0
)"}},
     22000,
     {{0x7004, 0}}},

    {"two cogs poll one mailbox; one is stopped while it rests and started again", R"(
DAT           org       0
              coginit   c1
              coginit   c2
              mov       t, cnt
              add       t, delay
              waitcnt   t, #300
              wrlong    one, box            ' both see it
              waitcnt   t, #300
              cogstop   two                 ' while it rests
              wrlong    d2, box             ' cog 1 alone sees it
              waitcnt   t, delay
              coginit   c3                  ' cog 2 loads again
              waitcnt   t, #300
              wrlong    d3, box
              waitcnt   t, #300
              wrbyte    d4, box
end           jmp       #end
c1            long      $6000 << 16 | $1000 << 2 | %1000
c2            long      $6000 << 16 | $1000 << 2 | %1000
c3            long      $6000 << 16 | $1000 << 2 | 2
two           long      2
delay         long      9000
box           long      $6000
one           long      1
d2            long      2
d3            long      3
d4            long      4
t             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       box, par
              cogid     outp
              shl       outp, #4
              add       outp, base          ' $7400 + 16 * the cog
              mov       n, #4
:wait         rdlong    v, box
              cmp       v, last wz
        if_z  jmp       #:wait
              mov       last, v
              mov       t, cnt
              wrlong    t, outp
              add       outp, #4
              djnz      n, #:wait
end           jmp       #end
base          long      $7400
last          long      0
box           long      0
v             long      0
n             long      0
t             long      0
outp          long      0
)"}},
     30000,
     {}},

    {"a sum over a block and a mover onto its second half both rest; changes in either half", R"(
DAT           org       0
              mov       n, #16              ' the block's first half: each long its address
              mov       p, block
:fill         wrlong    p, p
              add       p, #4
              djnz      n, #:fill
              coginit   c1
              coginit   c2
              mov       t, cnt
              add       t, delay
              waitcnt   t, #300
              rdlong    x, sum
              wrlong    x, outp
              add       outp, #4
              wrbyte    five, block3        ' the first half: both wake
              waitcnt   t, later            ' 300 clocks on, then 2,000
              rdlong    x, sum
              wrlong    x, outp
              add       outp, #4
              wrlong    zero, second5       ' the second half: the mover puts it back
              rdlong    x, sum
              wrlong    x, outp
              add       outp, #4
              waitcnt   t, #0
              rdlong    x, sum
              wrlong    x, outp
              add       outp, #4
              rdlong    x, second5
              wrlong    x, outp
end           jmp       #end
c1            long      $6100 << 16 | $1000 << 2 | %1000
c2            long      $6100 << 16 | $1400 << 2 | %1000
block         long      $6100
block3        long      $610C
second5       long      $6154
sum           long      $6180
delay         long      16000
later         long      2000
outp          long      $7000
five          long      5
zero          long      0
n             long      0
p             long      0
t             long      0
x             long      0
)",
     {{0x1000, R"(
DAT           org       0
:pass         mov       p, par
              mov       s, #0
              mov       n, #32
:long         rdlong    x, p
              add       s, x
              add       p, #4
              djnz      n, #:long
              wrlong    s, p                ' after the block
              jmp       #:pass
p             long      0
s             long      0
n             long      0
x             long      0
)"},
      {0x1400, R"(
DAT           org       0
:pass         mov       src, par
              mov       dst, par
              add       dst, #64
              mov       n, #16
:long         rdlong    v, src
              wrlong    v, dst
              add       src, #4
              add       dst, #4
              djnz      n, #:long
              jmp       #:pass
src           long      0
dst           long      0
n             long      0
v             long      0
)"}},
     32000,
     {{0x7000, 0xC23C0}, {0x700C, 0xC23B2}, {0x7010, 0x6114}}},

    {"waits woken by another cog's pin", R"(
DAT           org       0
              coginit   c1
              mov       t, start
              waitcnt   t, #0
              mov       when, cnt
              or        outa, mask
              or        dira, mask
              wrlong    when, outp
              add       outp, #4
              add       t, #200
              waitcnt   t, #0
              mov       when, cnt
              andn      outa, mask
              wrlong    when, outp
end           jmp       #end
c1            long      $1000 << 2 | %1000
mask          long      1 << 5
start         long      17000
outp          long      $7000
t             long      0
when          long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       m, mask
              waitpeq   m, mask wr wz wc
              mov       t, cnt
              muxc      f, #2
              muxz      f, #1
              wrlong    t, outp
              add       outp, #4
              wrlong    m, outp
              add       outp, #4
              wrlong    f, outp
              add       outp, #4
              waitpne   mask, mask
              mov       t, cnt
              wrlong    t, outp
              add       outp, #4
              waitpeq   zero, mask      ' the pin is low already
              mov       t, cnt
              wrlong    t, outp
end           jmp       #end
mask          long      1 << 5
outp          long      $7400
zero          long      0
m             long      0
f             long      0
t             long      0
)"}},
     18000,
     {{0x7404, 2 << 5}}},

    {"wait results and flags: waitcnt, waitpeq, waitpne written", R"(
DAT           org       0
              mov       d, cnt
              add       d, #100
              waitcnt   d, #5 wr wz wc
              call      #put
              mov       d, cnt
              add       d, #100
              waitcnt   d, ones wr wz wc
              call      #put
              mov       d, #0
              waitpeq   d, #0 wr wz wc
              call      #put
              mov       d, #1
              waitpne   d, #0 wr wz wc
              call      #put
              mov       d, high
              waitpeq   d, high wr wz wc
              call      #put
              mov       d, #0
              waitpne   d, high wr wz wc
              call      #put
              mov       d, cnt
              add       d, #50
              waitcnt   d, #0 nr wz wc
              call      #put
        if_never waitcnt d, #0
              mov       d, cnt
              call      #put
end           jmp       #end
put           muxc      f, #2
              muxz      f, #1
              wrlong    d, outp
              add       outp, #4
              wrlong    f, outp
              add       outp, #4
put_ret       ret
outp          long      $7000
ones          long      $FFFF_FFFF
high          long      $F000_0000
d             long      0
f             long      0
)",
     {},
     10000,
     // waitpne adds D + S + 1: its encoding meets djnz's carry-in term.
     {{0x7010, 0}, {0x7014, 1}, {0x7018, 2}, {0x7020, 0xE0000000}, {0x7024, 2}, {0x7028, 0xF0000001}},
     0xF0000000},

    {"cmpsub, min, max, mins, maxs: flags and write cancel", R"(
DAT           org       0
              mov       o, #ops
:nextop       movs      :getop, o
              nop
:getop        mov       op, 0-0
              mov       p, #pairs
:next         movs      :d, p
              movs      :s, p
              add       :s, #1
              movi      :op, op
              mov       t, #0
:d            mov       d, 0-0
:s            mov       s, 0-0
:op           cmpsub    d, s wz wc
              muxc      t, #2
              muxz      t, #1
              wrlong    d, outp
              add       outp, #4
              wrlong    t, outp
              add       outp, #4
              add       p, #2
              cmp       p, #pairs_end wz
        if_nz jmp       #:next
              add       o, #1
              cmp       o, #ops_end wz
        if_nz jmp       #:nextop
end           jmp       #end
ops           long      %111000_111, %111000_110, %010000_111, %010001_111, %010010_111, %010011_111
ops_end
outp          long      $7000
o             long      0
op            long      0
p             long      0
d             long      0
s             long      0
t             long      0
pairs         long      3, 5
              long      5, 5
              long      7, 5
              long      0, 5
              long      0, 0
              long      $8000_0000, 1
              long      1, $8000_0000
              long      $FFFF_FFFF, $7FFF_FFFF
pairs_end
)",
     {},
     16000,
     {{0x7000, 3}, {0x7004, 0}, {0x7008, 0}, {0x700C, 3}, {0x7010, 2}, {0x7014, 2}}},

    {"PAR, CNT, INA, INB, PHSA, PHSB, OUTA as source and as destination", R"(
DAT           org       0
              coginit   c1
              mov       par, #$55
              mov       r, par
              call      #put
              wrlong    par, outp
              add       outp, #4
              mov       cnt, #$66
              wrlong    cnt, outp
              add       outp, #4
              mov       ina, #$77
              mov       r, ina
              call      #put
              wrlong    ina, outp
              add       outp, #4
              mov       inb, #$88
              mov       r, inb
              call      #put
              mov       frqa, #1
              mov       ctra, always
              mov       phsa, #0
              nop
              nop
              mov       r, phsa
              call      #put
              wrlong    phsa, outp
              add       outp, #4
              add       phsa, #0
              mov       r, phsa
              call      #put
              mov       frqb, #3
              mov       ctrb, always
              mov       phsb, #7
              add       phsb, #1
              mov       r, phsb
              call      #put
              mov       outa, #$F0
              mov       r, outa
              call      #put
              mov       r, ctra
              call      #put
end           jmp       #end
put           wrlong    r, outp
              add       outp, #4
put_ret       ret
c1            long      $1234 << 16 | $1000 << 2 | %1000
always        long      %11111 << 26
outp          long      $7000
r             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       r, par
              wrlong    r, outp
              wrlong    par, outp2
end           jmp       #end
outp          long      $7400
outp2         long      $7404
r             long      0
)"}},
     20000,
     {{0x7000, 0}, {0x7004, 0x55}, {0x7008, 0x66}, {0x7014, 0x88}, {0x7400, 0x1234}},
     0x00ABCDEF},

    {"ROM reads, and cogs loaded from the ROM", R"(
DAT           org       0
              cogid     id
              tjz       id, #first
              mov       outp, second
              wrlong    id, outp
end           jmp       #end
first         mov       p, #addrs
:next         movs      :rd, p
              nop
:rd           rdlong    r, 0-0
              wrlong    r, outp
              add       outp, #4
              add       p, #1
              cmp       p, #addrs_end wz
        if_nz jmp       #:next
              rdword    r, c002
              call      #put
              rdbyte    r, c003
              call      #put
              rdword    r, c001
              call      #put
              coginit   loadf800
              coginit   loadf004
              mov       t, cnt
              add       t, wait
              waitcnt   t, #0
              cogstop   three
              jmp       #end
put           wrlong    r, outp
              add       outp, #4
put_ret       ret
id            long      0
outp          long      $7000
second        long      $7400
loadf800      long      $F800 << 2 | 2
loadf004      long      $7C00 << 16 | $F004 << 2 | 3
three         long      3
wait          long      9000
c002          long      $C002
c003          long      $C003
c001          long      $C001
p             long      0
r             long      0
t             long      0
addrs         long      $8000, $8004, $BFFC, $C000, $C004, $E004, $F004, $F800, $F804, $FFFC, $1_0004, $C001
addrs_end
)",
     {},
     30000,
     {{0x700C, 0x002E0000}, {0x7010, 0x008A005C}, {0x7018, 0x0130CD09}, {0x702C, 0x002E0000}, {0x7400, 2}}},

    {"clkset: every clock mode but the reboot", R"(
DAT           org       0
:next         clkset    mode
              mov       t, cnt
              wrlong    t, outp
              add       outp, #4
              add       mode, #9
              cmp       mode, #$80 wc
        if_c  jmp       #:next
end           jmp       #end
mode          long      0
outp          long      $7000
t             long      0
)",
     {},
     12000,
     {}},

    {"clkset reboot: hub RAM stays, CNT goes on", R"(
DAT           org       0
              rdlong    n, #$100
              mov       t, cnt
              mov       a, n
              shl       a, #2
              add       a, outp
              wrlong    t, a
              add       n, #1
              wrlong    n, #$100
              cmp       n, #3 wz
        if_nz clkset    restart
end           jmp       #end
n             long      0
t             long      0
a             long      0
outp          long      $7000
restart       long      $80 | $6F
)",
     {},
     30000,
     {{0x100, 3}, {0x7000, 0x201A}, {0x7004, 0x4070}}},

    {"coginit, cogstop, cogid, locks and the hub's C flag", R"(
DAT           org       0
              mov       k, #9
:locks        locknew   r wc
              call      #put
              djnz      k, #:locks
              lockret   three
              locknew   r wc
              call      #put
              mov       r, #2
              lockset   r wc
              call      #put
              lockset   r wc
              call      #put
              lockclr   r wc
              call      #put
              lockclr   r wc
              call      #put
              rdlong    r, #0 wc
              call      #put
              mov       k, #8
:cogs         mov       r, idle
              coginit   r wr wc
              call      #put
              djnz      k, #:cogs
              rdlong    r, #0 wc
              call      #put
              cogid     r wc
              call      #put
              cogstop   three
              mov       r, idle
              coginit   r wr wc
              call      #put
              mov       r, idle
              andn      r, #%1111
              or        r, #5
              coginit   r wr wc
              call      #put
              cogstop   r wc
              call      #put
end           jmp       #end
put           muxc      r, c31
              wrlong    r, outp
              add       outp, #4
put_ret       ret
idle          long      $1000 << 2 | %1000
three         long      3
c31           long      $8000_0000
outp          long      $7000
k             long      0
r             long      0
)",
     {{0x1000, R"(
DAT           org       0
end           jmp       #end
)"}},
     60000,
     // A hub read's C is the hub's sys_c: the "all taken" of the last coginit.
     {{0x7000, 0}, {0x701C, 7}, {0x7020, 0x80000007}, {0x7024, 3}, {0x7038, 0}, {0x7058, 0x80000007},
      {0x705C, 0x80000000}, {0x7064, 3}}},

    {"hub reads and writes of bytes, words and longs at every offset", R"(
DAT           org       0
              mov       a, base
              mov       k, #8
:w            wrbyte    v, a
              add       a, #1
              ror       v, #8
              djnz      k, #:w
              mov       k, #8
:ww           wrword    v, a
              add       a, #1
              ror       v, #4
              djnz      k, #:ww
              mov       k, #8
:wl           wrlong    v, a
              add       a, #5
              rol       v, #3
              djnz      k, #:wl
              mov       a, base
              mov       k, #8
:r            rdbyte    r, a
              call      #put
              rdword    r, a
              call      #put
              rdlong    r, a
              call      #put
              add       a, #1
              djnz      k, #:r
end           jmp       #end
put           wrlong    r, outp
              add       outp, #4
put_ret       ret
base          long      $6100
v             long      $8142_C3F5
outp          long      $7000
a             long      0
k             long      0
r             long      0
)",
     {},
     14000,
     {}},

    {"pins: the OR of every cog's output where its DIRA drives it", R"(
DAT           org       0
              coginit   c1
              coginit   c2
              mov       t, start
              waitcnt   t, #0
              mov       dira, #$0F
              mov       outa, #$05
              mov       k, #32
:look         mov       r, ina
              wrlong    r, outp
              add       outp, #4
              xor       outa, #$0A
              djnz      k, #:look
              mov       dira, #0
end           jmp       #end
c1            long      $1000 << 2 | %1000
c2            long      $1400 << 2 | %1000
start         long      17500
outp          long      $7000
t             long      0
k             long      0
r             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       dira, #$3C
:loop         xor       outa, #$14
              jmp       #:loop
)"},
      {0x1400, R"(
DAT           org       0
              mov       outa, #$FF
:loop         xor       dira, #$C0
              jmp       #:loop
)"}},
     20000,
     {},
     0x00000300},

    {"counters: NCO seen by another cog, every detector and LOGIC mode, DUTY", R"(
DAT           org       0
              coginit   c1
              mov       dira, pins
              mov       frqa, fa
              mov       ctra, nco
              mov       t, start
              waitcnt   t, #0
              mov       m, #0
:mode         mov       x, m
              shl       x, #26
              or        x, ab
              mov       phsb, #0
              mov       frqb, fb
              mov       ctrb, x
              mov       t, cnt
              add       t, #200
              waitcnt   t, #0
              mov       r, phsb
              mov       ctrb, #0
              wrlong    r, outp
              add       outp, #4
              add       m, #1
              cmp       m, #1 wz
        if_z  mov       m, #4
              cmp       m, #32 wz
        if_nz jmp       #:mode
              mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              mov       ctrb, duty
              mov       frqb, fduty
              mov       t, cnt
              add       t, #300
              waitcnt   t, #0
              mov       ctrb, #0
end           jmp       #end
c1            long      $1000 << 2 | %1000
pins          long      1 << 3 | 1 << 5 | 1 << 7
nco           long      %00100 << 26 | 3
fa            long      $0123_4567
fb            long      $0000_0101
ab            long      7 << 9 | 3
duty          long      %00111 << 26 | 7 << 9 | 5
fduty         long      $5555_5555
start         long      17000
outp          long      $7000
t             long      0
m             long      0
x             long      0
r             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       dira, #1 << 7
              mov       frqa, f7
              mov       ctra, nco7
              mov       k, #64
:sample       test      mask, ina wc
              rcl       bits, #1
              test      mask, ina wc
              rcl       bits, #1
              djnz      k, #:sample
              wrlong    bits, outp
end           jmp       #end
nco7          long      %00100 << 26 | 7
f7            long      $0765_4321
mask          long      1 << 3
outp          long      $7400
k             long      0
bits          long      0
)"}},
     27000,
     // PHSB after 200 clocks in each mode: off ($7000), NCO ($7004), POS on
     // cog 0's NCO pin ($7014), LOGIC never ($7034) and always ($7070); cog 1
     // reads cog 0's NCO on P3 ($7400)
     {{0x7000, 0x00000000}, {0x7004, 0x0000CFCF}, {0x7008, 0x0000CFCF}, {0x700C, 0x0000CFCF}, {0x7010, 0x0000CFCF}, {0x7014, 0x00007171}, {0x7018, 0x00007171}, {0x701C, 0x00000202}, {0x7020, 0x00000101}, {0x7024, 0x00006F6F}, {0x7028, 0x00005D5D}, {0x702C, 0x00000101}, {0x7034, 0x00000000}, {0x7070, 0x0000CFCF}, {0x7400, 0xFE003FF8}}},

    {"counters: the PLL modes", R"(
DAT           org       0
              mov       dira, #$FF
              mov       frqa, fa
              mov       m, #0
:next         mov       x, m
              shl       x, #23
              or        x, plls
              mov       ctra, x
              mov       ctrb, x
              mov       frqb, fb
              add       ctrb, diff
              mov       t, cnt
              add       t, #400
              waitcnt   t, #0
              mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              add       m, #1
              cmp       m, #8 wz
        if_nz jmp       #:next
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
plls          long      %00010 << 26 | 1 << 9 | 0
diff          long      %00001 << 26
fa            long      $0400_0000
fb            long      $0800_0000
outp          long      $7000
m             long      0
x             long      0
t             long      0
r             long      0
)",
     {},
     14000,
     {}},

    {"video: waitvid paced by the video generator on a PLL clock", R"(
DAT           org       0
              mov       dira, #$FF
              mov       frqa, fa
              mov       ctra, pll
              mov       vscl, scale
              mov       vcfg, vga
              mov       k, #8
:frame        mov       a, cnt
              waitvid   colors, pixels wr wz wc
              mov       b, cnt
              sub       b, a
              wrlong    b, outp
              add       outp, #4
              wrlong    colors, outp
              add       outp, #4
              ror       pixels, #3
              djnz      k, #:frame
              mov       vcfg, #0
              mov       ctra, #0
end           jmp       #end
pll           long      %00001 << 26 | %111 << 23
fa            long      $1000_0000
scale         long      1 << 12 | 16
vga           long      %0_01_0_0_000 << 24 | %000 << 9 | $FF
colors        long      $FC30_0C03
pixels        long      $E4E4_E4E4
outp          long      $7000
k             long      0
a             long      0
b             long      0
)",
     {},
     14000,
     // the first frame lasts 4096 video clocks from the power-up's frame counter;
     // waitvid wr writes D + S
     {{0x7000, 0x00000FFE}, {0x7004, 0xE114F0E7}, {0x7008, 0x0000000E}, {0x703C, 0xFC300BFF}}},

    {"video: four colours on pins 8-15, a PLL rate that mixes half and whole clocks, VSCL changed each frame", R"(
DAT           org       0
              mov       dira, pins
              mov       frqa, fa
              mov       ctra, pll
              mov       vscl, scale
              mov       vcfg, vga4
              mov       k, #12
:frame        waitvid   colors, pixels wc
              rcl       r, #1
              mov       b, cnt
              wrlong    b, outp
              add       outp, #4
              add       scale, stride
              mov       vscl, scale
              ror       pixels, #5
              rol       colors, #4
              djnz      k, #:frame
              wrlong    r, outp
              mov       vcfg, #0
              waitvid   colors, pixels
              mov       ctra, #0
end           jmp       #end
pins          long      $FF << 8
pll           long      %00001 << 26 | %111 << 23
fa            long      $0C00_0000
scale         long      1 << 12 | 12
stride        long      1 << 12 | 3
vga4          long      %0_01_1_0_000 << 24 | %001 << 9 | $F3
colors        long      $FC30_0C93
pixels        long      $E4B4_1B6C
outp          long      $7000
k             long      0
b             long      0
r             long      0
)",
     {},
     16000,
     {{0x7000, 0x0000357E}, {0x7004, 0x000035B2}, {0x702C, 0x0000382A}, {0x7030, 0x00000E6C}}},

    {"video: composite baseband and broadcast, the carrier on counter B, aural from another cog", R"(
DAT           org       0
              coginit   c1
              mov       dira, #$FF
              mov       frqa, fa
              mov       ctra, pll
              mov       frqb, fb
              mov       ctrb, pllb
              mov       vscl, scale
              mov       vcfg, comp
              mov       k, #10
:frame        waitvid   colors, pixels
              ror       pixels, #7
              add       colors, hue
              djnz      k, #:frame
              xor       vcfg, swap
              mov       k, #6
:second       waitvid   colors, pixels
              mov       b, cnt
              wrlong    b, outp
              add       outp, #4
              ror       pixels, #3
              djnz      k, #:second
              mov       vcfg, #0
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
c1            long      $1000 << 2 | %1000
pll           long      %00001 << 26 | %110 << 23
fa            long      $0800_0000
pllb          long      %00001 << 26 | %101 << 23
fb            long      $0B00_0000
scale         long      2 << 12 | 20
comp          long      %0_11_0_1_1_001 << 23 | %000 << 9 | $FF
swap          long      1 << 29
colors        long      $9A0D_6C3B
hue           long      $1010_1010
pixels        long      $5A5A_C3C3
outp          long      $7000
k             long      0
b             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       frqa, f1
              mov       ctra, pll1
end           jmp       #end
pll1          long      %00001 << 26 | %111 << 23
f1            long      $0123_4567
)"}},
     30000,
     {}},

    {"video: a late waitvid, the frame taking whatever S and D hold, and its flags", R"(
DAT           org       0
              mov       dira, #$FF
              mov       frqa, fa
              mov       ctra, pll
              mov       vscl, scale
              mov       vcfg, vga
              mov       k, #16
:frame        waitvid   colors, pixels wr wz wc
              muxc      fl, #2
              muxz      fl, #1
              wrlong    pixels, outp
              add       outp, #4
              wrlong    fl, outp
              add       outp, #4
              mov       j, k
              and       j, #3
              shl       j, #2
              or        j, #1
:busy         xor       junk, cnt
              djnz      j, #:busy
              add       colors, #$31
              djnz      k, #:frame
              mov       vcfg, #0
end           jmp       #end
pll           long      %00001 << 26 | %111 << 23
fa            long      $1000_0000
scale         long      1 << 12 | 10
vga           long      %0_01_0_0_000 << 24 | $FF
colors        long      $FC30_0C03
pixels        long      $8001_7FFE
outp          long      $7000
k             long      0
j             long      0
fl            long      0
junk          long      $A5A5_5A5A
)",
     {},
     16000,
     // the flags a waitvid writes, C and Z in bits 1 and 0
     {{0x7000, 0x80017FFE}, {0x7004, 0x00000002}, {0x7008, 0x80017FFE}, {0x700C, 0x00000000}, {0x7010, 0x80017FFE}, {0x7014, 0x00000002}}},

    {"unused INSTRs with wc: C is the hub's last lock or cog result at their write", R"(
DAT           org       0
              locknew   lk
              coginit   c1
              mov       t, cnt
              add       t, delay
              waitcnt   t, #0
              mov       k, #40
:loop         mov       j, k
              and       j, #7
              add       j, #1
:spin         djnz      j, #:spin
              long      %000100_0100_1111 << 18 | 0          ' C from sys_c
              rcl       bits, #1
              long      %000111_0100_1111 << 18 | 0
              rcl       bits, #1
              test      k, #3 wz
        if_z  wrlong    bits, outp
        if_z  add       outp, #4
              djnz      k, #:loop
              wrlong    bits, outp
end           jmp       #end
c1            long      $1000 << 2 | %1000
delay         long      9000
outp          long      $7000
t             long      0
lk            long      0
k             long      0
j             long      0
bits          long      0
)",
     {{0x1000, R"(
DAT           org       0
:loop         lockset   lock
              lockclr   lock
              add       lock, #1
              and       lock, #7
              jmp       #:loop
lock          long      0
)"}},
     22000,
     {}},

    {"branches and conditions: every condition under every flag, djnz, tjz, tjnz, jmpret", R"(
DAT           org       0
              mov       c, #0
:cond         mov       fl, #0
              mov       bits, #0
:flags        mov       ins, template
              mov       x, c
              shl       x, #18
              or        ins, x
              mov       x, #1
              shl       x, fl
              or        ins, x
              mov       :x, ins
              test      fl, #2 wc
              test      fl, #1 wz
:x            or        bits, #0
              add       fl, #1
              cmp       fl, #4 wz
        if_nz jmp       #:flags
              wrlong    bits, outp
              add       outp, #4
              add       c, #1
              cmp       c, #16 wz
        if_nz jmp       #:cond
              mov       a, cnt
              mov       k, #2
              djnz      k, #:t1
:t1           djnz      k, #:t2
:t2           tjz       k, #:t3
:t3           tjnz      k, #:t4
:t4           jmpret    back, #:t5
:t5           mov       b, cnt
              sub       b, a
              wrlong    b, outp
              add       outp, #4
              wrlong    back, outp
end           jmp       #end
template if_never or    bits, #0
outp          long      $7000
c             long      0
fl            long      0
bits          long      0
ins           long      0
x             long      0
k             long      0
a             long      0
b             long      0
back          long      0
)",
     {},
     16000,
     {{0x7000, 0}, {0x7004, 2}, {0x703C, 15}}},

    {"coginit: the 496-long load, PAR, the registers $1F0-$1FF cleared", R"(
DAT           org       0
              mov       t, cnt
              wrlong    t, outp
              coginit   c1
end           jmp       #end
c1            long      $7F00 << 16 | $1000 << 2 | 1
outp          long      $7000
t             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       t, cnt
              wrlong    t, outp
              mov       p, #$1F0
              mov       n, #16
:dump         movs      :r, p
              add       outp, #4
:r            mov       v, 0-0
              wrlong    v, outp
              add       p, #1
              djnz      n, #:dump
end           jmp       #end
outp          long      $7400
p             long      0
n             long      0
t             long      0
v             long      0
)"},
      {0x1080, "DAT org 0\n long $DEAD_BEEF[300]\n"},
      {0x1080 + 1200, "DAT org 0\n long $FEED_F00D[300]\n"}},
     20000,
     {{0x7404, 0x7F00}}},

    {"coginit: the load reads each long at its own hub window, meeting another cog's writes", R"(
DAT           org       0
              coginit   c1
              mov       n, #396
:write        wrlong    n, a
              sub       a, #4
              djnz      n, #:write
end           jmp       #end
c1            long      $1000 << 2 | %1000
a             long      $1000 + 4 * 495
n             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       p, #100
              mov       n, #396
:dump         movs      :r, p
              add       p, #1
:r            mov       v, 0-0
              wrlong    v, outp
              add       outp, #4
              djnz      n, #:dump
end           jmp       #end
outp          long      $7400
p             long      0
n             long      0
v             long      0
)"}},
     32000,
     {{0x7400, 0}, {0x7800, 0x101}}},

    {"cogstop: the stopped cog lets go of its pins at once; a hub write the hub holds still lands", R"(
DAT           org       0
              mov       r, #0
:round        mov       v, #1
:start        mov       x, r
              shl       x, #3
              add       x, v
              shl       x, #2
              add       x, box
              shl       x, #16
              or        x, code
              or        x, v
              coginit   x
              add       v, #1
              cmp       v, #8 wz
        if_nz jmp       #:start
              mov       t, cnt
              add       t, wait
              mov       v, #1
:stop         add       t, #61
              add       t, r
              waitcnt   t, #0
              cogstop   v
              add       v, #1
              cmp       v, #8 wz
        if_nz jmp       #:stop
              add       r, #1
              cmp       r, #4 wz
        if_nz jmp       #:round
end           jmp       #end
box           long      $6000
code          long      $1000 << 2
wait          long      8700
r             long      0
v             long      0
x             long      0
t             long      0
)",
     {{0x1000, R"(
DAT           org       0
              cogid     n
              mov       a, #1
              shl       a, n
              or        dira, a
              or        outa, a
              mov       a, par
              mov       n, #0
:l            wrlong    n, a
              add       n, #1
              jmp       #:l
a             long      0
n             long      0
)"}},
     48000,
     {{0x6008, 0x3A}}},
    {"the unused instructions $04-$07 write what the hub's bus holds (bus_q, bus_c)", R"(
DAT           org       0
              coginit   c1
              mov       t, cnt
              add       t, wait
              waitcnt   t, #0
              mov       k, #16
:next         rdlong    r, p
              add       p, #4
              long      %000100_111_0_1111 << 18 | r << 9 | p
              muxc      r, c31
              wrlong    r, outp
              add       outp, #4
              long      %000111_111_0_1111 << 18 | r << 9 | p
              nop
              long      %000110_011_0_1111 << 18 | r << 9 | p
              wrlong    r, outp
              add       outp, #4
              djnz      k, #:next
end           jmp       #end
c1            long      $1000 << 2 | %1000
wait          long      8800
p             long      $6000
outp          long      $7000
c31           long      $8000_0000
k             long      0
r             long      0
t             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       a, #$100
:loop         rdlong    v, a
              add       a, #4
              wrlong    a, a
              jmp       #:loop
a             long      0
v             long      0
)"},
      {0x6000, "DAT org 0\n long $0123_4567, $89AB_CDEF, $5555_AAAA, $FFFF_0000, 1, 2, 3, 4\n long 5, 6, 7, 8, 9, 10, 11, 12\n"}},
     26000,
     {{0x7000, 0x0C7C2402}}},
    {"an unused INSTR with wz alone in the chip: Z from the booter's first long, which a stopped cog's request reads", R"(
DAT           org       0
              mov       r, #0
              long      %000111_1000_1111 << 18     ' INSTR $07, wz, nr
        if_nz mov       r, #1
              wrlong    r, outp
end           jmp       #end
outp          long      $7000
r             long      0
)",
     {},
     8600,
     {{0x7000, 1}}},
    {"cogstop: six cogs stop the same cog in consecutive hub windows; its pins go at once", R"(
DAT           org       0
              coginit   victim
              mov       v, #2
:start        mov       x, stopper
              or        x, v
              coginit   x
              add       v, #1
              cmp       v, #8 wz
        if_nz jmp       #:start
end           jmp       #end
victim        long      $1000 << 2 | 1
stopper       long      $1400 << 2
v             long      0
x             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       dira, pins
              mov       outa, pins
:l            xor       outa, #1
              jmp       #:l
pins          long      $00FF_00FF
)"},
      {0x1400, R"(
DAT           org       0
              cogid     x
              mov       t, x
              shl       t, #1
              add       t, at
              waitcnt   t, #0
              cogstop   one
              mov       t, x
              shl       t, #2
              add       t, again
              waitcnt   t, #0
              cogstop   one
              shl       x, #2
              add       x, base
              wrlong    t, x
end           jmp       #end
at            long      18000
again         long      18101
base          long      $7000
one           long      1
t             long      0
x             long      0
)"}},
     19000,
     {{0x7008, 18109}}},
    {"counters: the input delay holds through NCO modes, so a detector starts from what it last saw", R"(
DAT           org       0
              mov       dira, pins
              or        outa, #1 << 4
              mov       frqa, #1
              mov       ctra, pos
              mov       t, cnt
              add       t, #40
              waitcnt   t, #0
              mov       ctra, nco
              andn      outa, #1 << 4
              mov       t, cnt
              add       t, #40
              waitcnt   t, #0
              mov       phsa, #0
              mov       ctra, negfb
              mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              nop
              mov       r, phsa
              wrlong    r, outp
              mov       ctra, #0
end           jmp       #end
pins          long      1 << 4 | 1 << 7
pos           long      %01000 << 26 | 4
nco           long      %00100 << 26 | 9
negfb         long      %01101 << 26 | 7 << 9 | 4
outp          long      $7000
t             long      0
r             long      0
)",
     {},
     9000,
     {}},
    {"counters: NCO, DUTY and the PLL on pins while the cog sleeps in WAITCNT", R"(
DAT           org       0
              mov       dira, #$3F
              mov       frqa, f1
              mov       ctra, nco           ' P0, a period of 225 clocks
              mov       frqb, f2
              mov       ctrb, dutyd         ' P1 and P2, a pulse every 32 clocks
              mov       t, cnt
              add       t, long1
              waitcnt   t, long1
              mov       phsa, nearly        ' the next edge moves
              mov       frqb, f3            ' mostly high, low one clock in 32
              waitcnt   t, short
              mov       frqb, #0            ' the carry falls and stays low
              waitcnt   t, short
              mov       frqa, f4
              mov       ctra, plld          ' P3 and P4, a period of 256 clocks
              waitcnt   t, long1
              mov       frqb, half
              mov       ctrb, ncod          ' P5 and P1, every clock
              waitcnt   t, short
              mov       phsb, #5
              neg       frqb, #1            ' down by one: a change after 6 clocks
              waitcnt   t, short
              mov       frqa, f5
              mov       ctra, pll7          ' P3, a step larger than its bit
              waitcnt   t, long1
              andn      dira, #1 << 3       ' the pin let go, the counter runs on
              waitcnt   t, short
              or        dira, #1 << 3
              waitcnt   t, short
              mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              mov       r, phsb
              wrlong    r, outp
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
nco           long      %00100 << 26 | 0
dutyd         long      %00111 << 26 | 2 << 9 | 1
plld          long      %00011 << 26 | %011 << 23 | 4 << 9 | 3
ncod          long      %00101 << 26 | 1 << 9 | 5
pll7          long      %00010 << 26 | %111 << 23 | 3
f1            long      $0123_4567
f2            long      $0800_0000
f3            long      $F800_0000
f4            long      $0100_0000
f5            long      $3000_0000
half          long      $8000_0000
nearly        long      $7FFF_FFF0
long1         long      1500
short         long      300
outp          long      $7000
t             long      0
r             long      0
)",
     {},
     17000,
     {}},

    {"counters: POSEDGE, NEGEDGE with feedback and LOGIC read pins another cog moves, the cog asleep", R"(
DAT           org       0
              coginit   c1
              coginit   c2
              mov       dira, p10           ' the feedback output
              mov       frqa, #1
              mov       frqb, #3
              mov       ctra, posedge
              mov       ctrb, negedgefb
              mov       t, start
              waitcnt   t, sleep
              call      #put
              mov       ctra, logicab
              mov       ctrb, logicxor
              waitcnt   t, sleep
              call      #put
              or        dira, p11
              mov       ctra, posfb
              mov       ctrb, negdet
              waitcnt   t, sleep
              call      #put
              waitcnt   t, sleep
              call      #put
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
put           mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              mov       r, phsb
              wrlong    r, outp
              add       outp, #4
put_ret       ret
c1            long      $1000 << 2 | %1000
c2            long      $1400 << 2 | %1000
posedge       long      %01010 << 26 | 8
negedgefb     long      %01111 << 26 | 10 << 9 | 9
logicab       long      %10010 << 26 | 9 << 9 | 8       ' A and not B
logicxor      long      %10110 << 26 | 9 << 9 | 8       ' A <> B
posfb         long      %01001 << 26 | 11 << 9 | 8
negdet        long      %01100 << 26 | 9
p10           long      1 << 10
p11           long      1 << 11
start         long      17500
sleep         long      2600
outp          long      $7000
t             long      0
r             long      0
)",
     {{0x1000, R"(
DAT           org       0
              mov       dira, pins
              mov       t, cnt
              add       t, #100
              mov       k, #48
:loop         waitcnt   t, stride
              mov       m, pats
              and       m, #%11
              shl       m, #8
              xor       outa, m
              ror       pats, #2
              add       stride, #11
              djnz      k, #:loop
              xor       outa, p8            ' pulses of one instruction
              xor       outa, p8
              xor       outa, p9
              nop
              xor       outa, p9
end           jmp       #end
pins          long      %11 << 8
p8            long      1 << 8
p9            long      1 << 9
pats          long      %01_11_10_01_00_11_01_10_10_01_11_00_01_10_11_01
stride        long      30
t             long      0
k             long      0
m             long      0
)"},
      {0x1400, R"(
DAT           org       0
              mov       k, #8
:wait         waitpeq   p10, p10            ' the counter's feedback pin
              mov       r, cnt
              wrlong    r, outp
              add       outp, #4
              waitpne   p10, p10
              mov       r, cnt
              wrlong    r, outp
              add       outp, #4
              djnz      k, #:wait
end           jmp       #end
p10           long      1 << 10
outp          long      $7400
k             long      0
r             long      0
)"}},
     29000,
     {}},

    {"counters: a detector and an edge counter with feedback read the serial line, the cog asleep", R"(
DAT           org       0
              mov       dira, #1
              mov       frqa, #1
              mov       frqb, #1
              mov       ctra, negdet        ' the clocks P31 is low
              mov       ctrb, negedgefb     ' its falls, and P0 the line inverted
              mov       t, cnt
              add       t, sleep
:sleep        waitcnt   t, sleep
              mov       r, phsa
              wrlong    r, outp
              add       outp, #4
              mov       r, phsb
              wrlong    r, outp
              add       outp, #4
              djnz      k, #:sleep
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
negdet        long      %01100 << 26 | 31
negedgefb     long      %01111 << 26 | 0 << 9 | 31
sleep         long      1700
k             long      6
outp          long      $7000
t             long      0
r             long      0
)",
     {},
     20500,
     {},
     1u << 31,  // the line idles high
     {{8500, {0x55, 0x00, 0xFF}}, {13000, {0x5A, 0x0F}}}},
    {"counters: the input delay keeps what it saw across a reboot", R"(
DAT           org       0
              rdlong    n, #$100
              add       n, #1
              wrlong    n, #$100
              cmp       n, #1 wz
        if_nz jmp       #second
              mov       dira, #1 << 4
              mov       outa, #1 << 4
              mov       ctra, pos
              mov       t, cnt
              add       t, #40
              waitcnt   t, #0
              clkset    restart
second        mov       dira, #1 << 7
              mov       frqa, #1
              mov       ctra, negfb
              mov       t, cnt
              add       t, #40
              waitcnt   t, #0
              mov       r, phsa
              wrlong    r, #$104
end           jmp       #end
pos           long      %01000 << 26 | 4
negfb         long      %01101 << 26 | 7 << 9 | 4
restart       long      $80
n             long      0
t             long      0
r             long      0
)",
     {},
     17500,
     {{0x100, 2}}},
};

// Builds a full hub RAM image from the blocks, for the rows of all three tables; an empty list
// gives all zeros. Blocks go in in list order, so where two overlap the later one wins. The row on
// the 496-long load sets its blocks end to end instead: 300 longs at $1080 are 1,200 bytes and end
// at $1530, where the next block begins. A source that does not assemble throws through here and
// out of ProgramTable.
std::vector<uint8_t> PlaceBlocks(const std::vector<HubBlock>& blocks) {
  // The zeros are part of the tests. A cog's load reads on past a short block, and an all-zero
  // long is a NOP there. Mailboxes have to start empty as well: in the row on a polling cog that
  // rests, cog 1 would take any other value at $6000 for its first message, which is expected to
  // be $500, the byte 5 written to $6001.
  std::vector<uint8_t> hub(kHubRamBytes, 0);
  for (const HubBlock& block : blocks) {
    // Not cut to the length of a cog's load, as CogProgram does: a block fills hub memory, where
    // the limit is the end of RAM, and it may hold data that no cog loads.
    std::vector<uint32_t> longs = AssembleLongs(block.source);
    // Stops before a long whose last byte would be outside the image: a long at kHubRamBytes - 4
    // is still copied, one at kHubRamBytes - 3 is not. What is left of the block is then dropped
    // without an error. The bytes go in with the lowest first, as the hub keeps them, so the long
    // $0123_4567 at $6000 becomes $67, $45, $23, $01 from $6000 to $6003, and a RDBYTE of $6000
    // gives $67.
    for (size_t k = 0; k < longs.size() && block.address + 4 * k + 3 < kHubRamBytes; ++k)
      for (uint32_t b = 0; b < 4; ++b) hub[block.address + 4 * k + b] = static_cast<uint8_t>(longs[k] >> (8 * b));
  }
  return hub;
}

// Assembles cog 0's source for the rows of kSources, the video variants and the ROM starts; the
// booted images take theirs from LaunchProgram. A cog's load fills registers $000 to $1EF, 496
// longs, and leaves out the sixteen special registers from PAR to VSCL, so code and data together
// have to fit into that. A source that does not assemble throws std::invalid_argument from here.
std::vector<uint32_t> CogProgram(const char* source) {
  std::vector<uint32_t> longs = AssembleLongs(source);
  // Only ever shortens: without the test, resize would fill a short source with zeros up to a full
  // load. Longs past the limit are dropped without a message. As the sources keep their data after
  // the code, a source that grows too long loses its last variables first.
  if (longs.size() > kCogLoadLongs) longs.resize(kCogLoadLongs);
  return longs;
}

// The video generator in one frame loop under several settings: VCFG's
// modes, pin groups and masks, counter A's PLL rate (a video clock on whole
// and half clocks, or every few clocks), VSCL growing each frame, frames
// the cog misses, and the aural carrier from cog 1's PLL.
struct VideoVariant {
  // Follows "video variant: " in the program's name. known_differences.cpp has no entry under such
  // a name, so no difference is expected for these programs.
  const char* what;
  // VideoSource puts pins into DIRA, fa and fb into FRQA and FRQB, scale into VSCL and config into
  // VCFG. diva and divb are the PLL dividers, bits 23 to 25 of CTRA and CTRB: 7 divides by 1, 6 by
  // 2, 5 by 4. With fa $1000_0000 counter A runs at a sixteenth of the clock, the PLL multiplies
  // that by 16, and a diva of 7 gives a video clock every clock; $0800_0000 with 6 gives one every
  // four clocks. step is added to scale after each frame.
  uint32_t pins, fa, diva, fb, divb, scale, step, config;
  // The busy loop makes (k & late) + 1 passes, with k the frame counter that runs from 10 down to
  // 1. With 7, k = 10 gives 3 passes, k = 8 gives 1 and k = 7 gives 8, so the delay changes from
  // frame to frame; with 0 it is one pass in each frame. The number goes into the source as an
  // immediate operand, so it has to stay below 512.
  int late;  // the busy loop's mask: the larger, the more frames come late
  // Has to cover cog 0's load, about 8,200 clocks, and a long first frame, which lasts 4096 video
  // clocks as the video rows of kSources note. In the variant with the aural carrier from cog 1 a
  // video clock takes four clocks, so that frame alone takes 16,384 and ends near 24,600; hence
  // its 34,000. With a video clock every clock the first frame ends near 12,300, and 16,000 is
  // enough.
  uint64_t clocks;
};

// The values are in the order of the fields. In config, bits 29 and 30 are the mode (1 for VGA, 2
// and 3 composite), 28 four colours, 26 and 27 chroma, 23 to 25 the aural cog, 9 to 11 the pin
// group and the low eight the pin mask. So 3 << 9 | 0xF0 is the upper half of group 3, P28 to P31,
// and pins has to drive the same ones. In scale, 2 << 12 | 24 means 2 clocks a pixel and 24 a
// frame, 12 pixels. The VGA rows have fb 0, so counter B adds nothing.
const VideoVariant kVideoVariants[] = {
    {"VGA, two colours on pins 16-23, a video clock every clock", 0xFF << 16, 0x10000000, 7, 0, 0, 1 << 12 | 16, 0,
     0x01u << 29 | 2 << 9 | 0xFF, 7, 16000},
    {"VGA, four colours on pins 2-5, an irregular video clock", 0x3C, 0x09000000, 7, 0, 0, 2 << 12 | 24, 1 << 12,
     0x01u << 29 | 1u << 28 | 0x3C, 3, 24000},
    {"composite, broadcast high, chroma on both, aural from cog 1", 0xFF, 0x08000000, 6, 0x0B000000, 5, 3 << 12 | 30,
     0, 0x02u << 29 | 1u << 27 | 1u << 26 | 1u << 23 | 0xFF, 15, 34000},
    {"composite, baseband high on pins 28-31, aural from cog 0", 0xFu << 28, 0x0C000000, 7, 0x05000000, 7,
     1 << 12 | 20, 1, 0x03u << 29 | 1u << 26 | 3 << 9 | 0xF0, 1, 20000},
    {"VGA, frames of three clocks the cog cannot keep up with", 0xFF, 0x10000000, 7, 0, 0, 1 << 12 | 3, 0,
     0x01u << 29 | 0xFF, 0, 16000},
    {"VGA, a video clock on one half clock in three", 0xFF00, 0x18000000, 7, 0, 0, 2 << 12 | 12, 1 << 12 | 4,
     0x01u << 29 | 1u << 28 | 1 << 9 | 0xFF, 7, 18000},
};

// Writes a number as a PASM hex literal, with all eight digits and the leading zeros: $3C becomes
// $0000003C. The $ belongs to the result, since without it the assembler would read the digits as
// decimal or as a name.
std::string Hex(uint32_t v) {
  const char* digits = "0123456789ABCDEF";
  std::string text = "$";
  // From the highest four bits to the lowest. shift has to be signed: the loop ends when it goes
  // from 0 to -4, and an unsigned one would wrap round to a large number and never get below 0.
  for (int shift = 28; shift >= 0; shift -= 4) text += digits[(v >> shift) & 15];
  return text;
}

// Makes cog 0's source for one variant: a fixed frame loop with the row's settings as its data
// longs. Cog 1 is started first, because its load takes the longest. The counters and VSCL are set
// before VCFG, which turns the generator on, so its clock and frame length are there by then; at
// the end VCFG is cleared before the counters. Each of the ten frames stores CNT and then the
// flags, C in bit 1 and Z in bit 0, so the results fill $7000 to $704F.
std::string VideoSource(const VideoVariant& v) {
  // The WAITVID has wr and so writes D + S back into colors, and the XOR then changes pixels,
  // which gives each frame other data. After the first, colors is $9A0D_6C3B + $5A5A_C3C3 =
  // $F468_2FFE and pixels is $5A5A_C3C3 ^ $F468_2FFE = $AE32_EC3D. The two WRLONGs of a pass need
  // a hub window each, and a cog has one every 16 clocks, so a pass takes at least 32 clocks: a
  // frame of three video clocks is long over before the next WAITVID.
  return R"(
DAT           org       0
              coginit   c1
              mov       dira, pins
              mov       frqa, fa
              mov       ctra, plla
              mov       frqb, fb
              mov       ctrb, pllb
              mov       vscl, scale
              mov       vcfg, config
              mov       k, #10
:frame        waitvid   colors, pixels wr wc wz
              muxc      fl, #2
              muxz      fl, #1
              mov       t, cnt
              wrlong    t, outp
              add       outp, #4
              wrlong    fl, outp
              add       outp, #4
              mov       j, k
              and       j, #)" + std::to_string(v.late) + R"(
              add       j, #1
:busy         djnz      j, #:busy
              xor       pixels, colors
              add       scale, stride
              mov       vscl, scale
              djnz      k, #:frame
              mov       vcfg, #0
              mov       ctra, #0
              mov       ctrb, #0
end           jmp       #end
c1            long      $1000 << 2 | %1000
pins          long      )" + Hex(v.pins) + R"(
fa            long      )" + Hex(v.fa) + R"(
plla          long      %00001 << 26 | )" + std::to_string(v.diva) + R"( << 23
fb            long      )" + Hex(v.fb) + R"(
pllb          long      %00001 << 26 | )" + std::to_string(v.divb) + R"( << 23
scale         long      )" + Hex(v.scale) + R"(
stride        long      )" + Hex(v.step) + R"(
config        long      )" + Hex(v.config) + R"(
colors        long      $9A0D_6C3B
pixels        long      $5A5A_C3C3
outp          long      $7000
k             long      0
j             long      0
t             long      0
fl            long      0
)";
}

// Cog 1's program in the video variants: counter A in the PLL mode that drives no pin, as the
// source of the aural carrier. FRQA $0123_4567 makes the counter go round once in about 225
// clocks, and the PLL, 16 times as fast with its divider at 7, once in about 14. The jump to
// itself keeps the cog running, and with it the counter, and keeps it from running its two data
// longs as instructions.
constexpr char kAuralCog[] = R"(
DAT           org       0
              mov       frqa, f1
              mov       ctra, pll1
end           jmp       #end
pll1          long      %00001 << 26 | %111 << 23
f1            long      $0123_4567
)";

// Cogs started on the ROM's tables, as a COGINIT of a random long may start
// one: the font and the sine table, run as code, hold the unused INSTRs
// $04-$07, whose result and Z are hub.v's bus_q (what each shows is in the
// known differences).
struct RomStart {
  // Follows "ROM tables run as code: " in the program's name. All three names made this way have
  // an entry in known_differences.cpp, spelled the same, so a change to this text has to be made
  // there too.
  const char* what;
  // A PASM expression, put into the source as it stands: PAR shifted by 16, the code's address
  // shifted by 2, and in the low four bits either %1000 for any free cog or a cog's number. In the
  // first row $B6C0 << 16 is $B6C0_0000 and $86E8 << 2 is $0002_1BA0, which with %1000 makes
  // $B6C2_1BA8. Both addresses have to be multiples of 4, or their low bits would spill into the
  // field below.
  const char* start;  // the COGINIT long
  // Tied to the entries in known_differences.cpp: for the first two rows the entry's clock, 20000,
  // is the length of the run, and for the third it is 20182 in a run of 20200. A length changed
  // here means looking at the entry as well. The ROM's code starts only after a cog's load, near
  // clock 16,200, so some 3,800 clocks of it are run.
  uint64_t clocks;
  // The 8206 at $7000 is the CNT that cog 0 stores before its COGINIT: it shows that cog 0 got
  // that far and that the ROM's code left the long alone. The third row also expects $F1 at hub
  // $0000, the Verilog's value; the virtual chip stores 0 there, as the entry for that program
  // says.
  std::vector<HubCheck> verilog;
};

// The rows differ in how the COGINIT picks its cog: %1000 takes a free one, 2 names a cog that is
// not running yet, and 0 names cog 0, which runs the COGINIT itself. Worked out, the second and
// third longs are $FFFF_B2F2 and $0012_0DE0, the same that the random programs of seeds 11693 and
// 21289 came upon, by their entries in known_differences.cpp.
const RomStart kRomStarts[] = {
    {"a new cog on the font at $86E8", "$B6C0 << 16 | $86E8 << 2 | %1000", 20000, {{0x7000, 8206}}},
    {"cog 2 on the sine table at $ECBC", "$FFFC << 16 | $ECBC << 2 | 2", 20000, {{0x7000, 8206}}},
    {"cog 0 restarting itself on the font at $8378", "$0010 << 16 | $8378 << 2 | 0", 20200,
     {{0x7000, 8206}, {0x0000, 0xF1}}},
};

// Cog 0 stores CNT before the COGINIT and not after it, because in the third row the COGINIT
// restarts cog 0 itself: from then on nothing of this source is left in the cog. The jump at end
// is reached in the other two rows only, where cog 0 then idles while the other cog runs the
// table.
std::string RomStartSource(const RomStart& r) {
  // The first plus needs a std::string on one side: the literal and r.start are both char
  // pointers, and those can't be added. The shifts and ORs in r.start are left for the assembler
  // to work out.
  return std::string(R"(
DAT           org       0
              mov       t, cnt
              wrlong    t, outp
              coginit   start
end           jmp       #end
start         long      )") + r.start + R"(
outp          long      $7000
t             long      0
)";
}

// A program image booted as the booter leaves it; clock frequency from its
// header, P30 read at 115200 baud.
TableProgram Image(const std::string& fixtures, const std::string& file, uint64_t clocks) {
  // RAM contents and header are taken from this one result, so the clock frequency set below is
  // that of the file whose code runs. Nothing here goes through the assembler, PlaceBlocks or
  // CogProgram.
  image::ProgramImage image = BootedImage(fixtures + "/boot/" + file);
  TableProgram t;
  t.program.name = "boots " + file;
  // The same for every image: LaunchProgram takes no argument, so what sets one booted program
  // apart from another is its hub RAM and the clock frequency of its header.
  t.program.cog0 = LaunchProgram();
  t.program.hub = image.hubRam;
  // Bits 31 and 30 are P31 and P30, the chip's serial input and output. Were P31 low, a program
  // that listens on it would see a start bit at once. The constants are unsigned because bit 31 is
  // the sign bit of an int.
  t.program.external = 1u << 31 | 1u << 30;  // the serial line idles high
  t.program.clocks = clocks;
  // The length of a bit on the line depends on it: at 80 MHz, for example, a bit at 115200 baud
  // lasts 80,000,000 / 115,200, about 694 clocks, and at half that frequency about 347. The rows
  // of the three tables leave this field alone.
  t.program.serialClockHz = image.header.clockHz;
  return t;
}

}  // namespace

// Builds the table afresh on each call: the rows of kSources, the video variants, the ROM starts
// and then the booted images, in that order. The fixtures path is used for the images alone, so a
// wrong one matters only after all the PASM has been assembled. A source that does not assemble
// throws out of here, so the caller gets no table rather than one that lacks a row. Each program
// carries a hub RAM image of its own.
std::vector<TableProgram> ProgramTable(const std::string& fixtures) {
  std::vector<TableProgram> table;
  for (const Source& s : kSources) {
    // A new one for each row, so that nothing set for one program, such as its line bytes, carries
    // over to the next. What a row does not set keeps its default.
    TableProgram t;
    t.program.name = s.name;
    // This code goes into cog0 only and is not part of the hub image built on the next line. That
    // is why a row whose COGINIT starts another cog from RAM needs a HubBlock for it, even where
    // that cog does something as short as a jump to itself.
    t.program.cog0 = CogProgram(s.cog0);
    t.program.hub = PlaceBlocks(s.blocks);
    t.program.external = s.external;
    t.program.clocks = s.clocks;
    // Kept beside the program and not inside it: these values are what to expect after a run,
    // while everything in t.program describes the run itself.
    t.verilog = s.verilog;
    // Both line settings go together, and only for a row with bytes to send; for the others
    // lineXinHz stays at its default too, so a row without line is not given a crystal frequency
    // by the way.
    if (!s.line.empty()) {
      t.program.lineXinHz = 5'000'000;  // cog 0 runs on RCFAST: the crystal does not matter
      t.program.lineBytes = s.line;
    }
    // Moved because t holds a whole hub RAM image, which a plain push_back would copy. Nothing
    // reads t after this, and the next row starts with a new one.
    table.push_back(std::move(t));
  }
  // These programs get no expected hub values and no outside levels: t.verilog stays empty and
  // external keeps its default. A fault in both chips alike would therefore not show up in numbers
  // kept here, as it would for the rows with checks.
  for (const VideoVariant& v : kVideoVariants) {
    TableProgram t;
    // The prefix tells these programs from the video rows of kSources, whose names begin with
    // "video: ".
    t.program.name = std::string("video variant: ") + v.what;
    // The pointer from c_str() leads into a temporary string, which lives until the end of this
    // statement. By then CogProgram has assembled the text and returned longs of its own, so
    // nothing points into it any more; a pointer kept in a variable for the next line would
    // dangle.
    t.program.cog0 = CogProgram(VideoSource(v).c_str());
    // The address is the one VideoSource gives COGINIT for c1. Each variant starts this cog,
    // though only one config names cog 1 for its aural carrier. With %1000 the chip picks the cog,
    // and it is cog 1 because cog 0 alone is running. In the two variants of 16,000 clocks the run
    // ends before this cog has loaded: 7,936 clocks from about 8,200 go past 16,100.
    t.program.hub = PlaceBlocks({{0x1000, kAuralCog}});
    t.program.clocks = v.clocks;
    table.push_back(std::move(t));
  }
  for (const RomStart& r : kRomStarts) {
    TableProgram t;
    // The joined text is what KnownDifferenceFor compares, so the prefix, with its colon and
    // space, counts as much as the row's own words.
    t.program.name = std::string("ROM tables run as code: ") + r.what;
    t.program.cog0 = CogProgram(RomStartSource(r).c_str());
    // No blocks, as the code that gets started is in the ROM. The zeros still matter: hub $0000
    // holds 0 at the start, so the $F1 expected there in the third row has to come from a write
    // during the run.
    t.program.hub = PlaceBlocks({});
    t.program.clocks = r.clocks;
    // These hold the Verilog's side of a difference that is already known, so a check of them
    // against the virtual chip can't succeed at hub $0000 in the third row while that difference
    // lasts.
    t.verilog = r.verilog;
    table.push_back(std::move(t));
  }
  // The images come last and are built from files, not from PASM in this source. All three get the
  // same 60,000 clocks, as long as the longest row of kSources, and no expected hub values.
  table.push_back(Image(fixtures, "launch1.binary", 60000));
  table.push_back(Image(fixtures, "launch2.binary", 60000));
  table.push_back(Image(fixtures, "launch3.binary", 60000));
  return table;
}

}  // namespace owlet::cosim
