{{ Counts on the serial line at 115200 baud through counter_serial's
   counter, as a program that reports its progress does: Spin on cog 0
   formats each line, the driver's cog sends it. }}
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

OBJ
  line : "counter_serial"

PUB Main | n
  line.Start(31, 30, 115_200)
  repeat
    line.Str(string("count "))
    line.Dec(n++)
    line.Str(string(" $"))
    line.Hex(n * 7919, 8)
    line.Tx(13)
    line.Tx(10)
