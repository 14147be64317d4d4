' Adds 10 + 9 + ... + 1 in a DJNZ loop and writes the sum to the hub long
' PAR points at (start owlet-sim with --par $7000 to see it in the Main RAM
' viewer at $7000).
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     count, #10
              mov     sum, #0
loop          add     sum, count            ' <WP> a watchpoint shows sum on every pass
              djnz    count, #loop          ' 4 clocks when it jumps, 8 when it falls through
              wrlong  sum, par              ' <BP> sum is 55 here
done          jmp     #done

count         res     1
sum           res     1
