' A subroutine called with CALL and left with RET. Step (F8) on a CALL
' goes into the subroutine; Step over (F7) runs it at full speed.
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
              call    #double               ' F7 here: value becomes 10 in one step
              call    #double
              mov     answer, value         ' <BP> value is 20 here
done          jmp     #done

double        shl     value, #1             ' <BP> inside the subroutine
double_ret    ret                           ' CALL wrote the return address here

value         long    0
answer        long    0
