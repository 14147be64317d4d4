{{ Five cogs busy at once, as a program that works its chip hard: a
   checksum over a block of hub RAM, a mover that copies the block's halves
   back and forth, a generator that fills a ring with xorshift numbers, a
   cog that computes in its own RAM and shows its progress on P16..P23, and
   Spin on cog 0 that sorts what the generator made and reports on the
   serial line. }}
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000
  kBlockLongs = 256
  kRingLongs = 64

OBJ
  line : "counter_serial"

VAR
  long block[kBlockLongs], checksumResult
  long ring[kRingLongs]
  long crunchResult
  long sorted[16]

PUB Main | report, i, j, t
  line.Start(31, 30, 115_200)
  repeat i from 0 to kBlockLongs - 1
    block[i] := i * 2_654_435_761
  cognew(@checksum, @block)
  cognew(@mover, @block)
  cognew(@generator, @ring)
  cognew(@crunch, @crunchResult)
  repeat
    longmove(@sorted, @ring, 16)
    repeat i from 1 to 15
      t := sorted[i]
      j := i
      repeat while j > 0 and sorted[j - 1] > t
        sorted[j] := sorted[j - 1]
        j--
      sorted[j] := t
    line.Dec(report++)
    line.Tx(" ")
    line.Hex(checksumResult, 8)
    line.Tx(" ")
    line.Hex(sorted[0], 8)
    line.Tx(" ")
    line.Hex(crunchResult, 8)
    line.Tx(13)
    line.Tx(10)

DAT
              org       0
checksum      mov       p, par
              mov       sum, #0
              mov       n, #kBlockLongs
:long         rdlong    x, p
              add       sum, x
              add       p, #4
              djnz      n, #:long
              wrlong    sum, p              ' checksumResult follows the block
              jmp       #checksum
p             res       1
sum           res       1
n             res       1
x             res       1

              org       0
mover         mov       source, par
              mov       target, par
              add       target, half
              mov       count, #kBlockLongs / 2
:long         rdlong    v, source
              wrlong    v, target
              add       source, #4
              add       target, #4
              djnz      count, #:long
              jmp       #mover
half          long      (kBlockLongs / 2) << 2
source        res       1
target        res       1
count         res       1
v             res       1

              org       0
generator     mov       at, par
              mov       left, #kRingLongs
:next         mov       s, state
              shl       s, #13
              xor       state, s
              mov       s, state
              shr       s, #17
              xor       state, s
              mov       s, state
              shl       s, #5
              xor       state, s
              wrlong    state, at
              add       at, #4
              djnz      left, #:next
              jmp       #generator
state         long      2_463_534_242
at            res       1
left          res       1
s             res       1

              org       0
crunch        mov       dira, leds
:round        mov       k, #32
              mov       acc, #0
              mov       m, seed
:bit          shr       m, #1  wc
        if_c  add       acc, seed
              rol       seed, #3
              djnz      k, #:bit
              add       seed, acc
              mov       shown, acc
              and       shown, leds
              xor       outa, shown
              add       rounds, #1
              test      rounds, #$FF  wz
        if_z  wrlong    acc, par
              jmp       #:round
leds          long      $FF << 16
seed          long      12_345
rounds        long      0
k             res       1
acc           res       1
m             res       1
shown         res       1
