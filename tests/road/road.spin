' The road of a debugging run: an LED on P16 toggled every 100 ms, a
' subroutine called with CALL, a counted long to watch and a loop branch.
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     dira, ledmask         ' P16 becomes an output
loop          xor     outa, ledmask         ' toggle the LED
              call    #pause
              add     count, #1             ' one more toggle
              jmp     #loop

pause         mov     time, cnt             ' each wait starts from the present count
              add     time, delay
              waitcnt time, delay
pause_ret     ret

ledmask       long    |< 16
delay         long    20_000_000            ' a quarter second at 80 MHz
count         long    0
time          res     1
