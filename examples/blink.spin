' Blinks an LED on P16 twice a second, timed with WAITCNT.
' Run it (F5) and watch P16 in the pin viewer; the breakpoint on the
' XOR line stops at every toggle. Each wait starts from the counter's
' value read after that line, so Run after a break there goes on at
' once. Do not stop between the MOV that reads CNT and the WAITCNT (on
' the ADD, say): the target passes while the chip waits for you, and
' the WAITCNT then waits until CNT comes round, about 54 s at 80 MHz.
' A Step (F8) on the WAITCNT runs a NOP in its place.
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

start         mov     dira, ledmask ' P16 becomes an output
loop          xor     outa, ledmask ' <BP> every toggle
              mov     time, cnt
              add     time, delay
              waitcnt time, delay   ' F8 runs a NOP here
              jmp     #loop

ledmask       long    |< LED
delay         long    20_000_000    ' 1/4 s at 80 MHz
time          res     1
