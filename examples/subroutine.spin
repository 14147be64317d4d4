' A subroutine called with CALL and left with RET. Step (F8) on a CALL
' goes into the subroutine; Step over (F7) runs it at full speed and stops
' after the CALL, unless a breakpoint inside it stops the run first: the
' <BP> row in double does, so uncheck it (F9) to see F7 pass over a call.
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

start         mov     value, #5
              call    #double       ' F8 steps into double
              call    #double       ' F7 stops in double too
              mov     answer, value ' <BP> value is 20 here
done          jmp     #done

double        shl     value, #1     ' <BP> inside double
double_ret    ret                   ' CALL writes the way back

value         long    0
answer        long    0
