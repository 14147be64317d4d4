{{ Floating point in two PASM cogs, driven by Spin and reported on the
   serial line: square roots by Newton's steps in one cog, the partial sums
   of 1/k^2 (towards pi^2/6) in the other. }}
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

OBJ
  line : "counter_serial"
  roots : "float_cog"
  sums : "float_cog"

PUB Main | k, a, root, sum
  line.Start(31, 30, 115_200)
  roots.Start
  sums.Start
  k := 1
  sum := 0
  repeat
    a := roots.FFloat(k)
    root := a
    repeat 8
      root := roots.FMul(roots.FAdd(root, roots.FDiv(a, root)), 0.5)
    sum := sums.FAdd(sum, sums.FDiv(1.0, sums.FMul(a, a)))
    line.Dec(k)
    line.Tx(" ")
    line.Dec(roots.FTrunc(roots.FMul(root, 1000.0)))
    line.Tx(" ")
    line.Dec(sums.FTrunc(sums.FMul(sum, 1_000_000.0)))
    line.Tx(13)
    line.Tx(10)
    k++
