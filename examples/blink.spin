' Blinks an LED on P16 twice a second, timed with WAITCNT.
' Run it (F5) and watch P16 in the pin viewer; set a breakpoint on the
' XOR line to stop at every toggle.
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000
  LED      = 16

DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     dira, ledmask         ' P16 becomes an output
              mov     time, cnt
              add     time, delay
loop          xor     outa, ledmask         ' <BP> every toggle of the LED
              waitcnt time, delay           ' a Step here executes a NOP instead
              jmp     #loop

ledmask       long    |< LED
delay         long    20_000_000            ' a quarter second at 80 MHz
time          res     1
