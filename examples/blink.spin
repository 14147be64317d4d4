' Blinks an LED on P16 twice a second, timed with WAITCNT.
' Run it (F5) and watch P16 in the pin viewer; the breakpoint on the
' XOR line stops at every toggle. Each wait starts from the counter's
' present value, so Run after a break goes on at once (a target taken
' before the break would have passed, and WAITCNT would wait until CNT
' came round again, about 54 s at 80 MHz).
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000
  LED      = 16

DAT
              org     0
owlet         rdlong  owlet_do, owlet_box       ' OWLET debug kernel: next instruction
              tjz     owlet_do, #owlet_idle     ' none yet
              wrlong  owlet_zero, owlet_box     ' taken
owlet_do      long    0                         ' the monitor's instruction runs here
owlet_idle    mov     owlet_do, #511            ' a pause between two looks
              add     owlet_do, cnt
              waitcnt owlet_do, #0
              jmp     #owlet
owlet_box     long    0                         ' mailbox address, set by the monitor
              long    0                         ' 9: a breakpoint's return address
owlet_data    long    0                         ' data long address, set by the monitor
owlet_zero    long    0

start         mov     dira, ledmask         ' P16 becomes an output
loop          xor     outa, ledmask         ' <BP> every toggle of the LED
              mov     time, cnt
              add     time, delay
              waitcnt time, delay           ' a Step here executes a NOP instead
              jmp     #loop

ledmask       long    |< LED
delay         long    20_000_000            ' a quarter second at 80 MHz
time          res     1
