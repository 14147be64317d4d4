' A subroutine called with CALL and left with RET. Step (F8) on a CALL
' goes into the subroutine; Step over (F7) runs it at full speed.
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     value, #5
              call    #double               ' F7 here: value becomes 10 in one step
              call    #double
              mov     result, value         ' <BP> value is 20 here
done          jmp     #done

double        shl     value, #1             ' <BP> inside the subroutine
double_ret    ret                           ' CALL wrote the return address here

value         long    0
result        long    0
