' The road of a debugging run: an LED on P16 toggled every 100 ms, a
' subroutine called with CALL, a counted long to watch and a loop branch.
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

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
