' Spin code feeds a PASM cog through hub RAM: the top object writes a
' number into request, the cog squares it into answer and clears request
' to say it is done; Spin shows each square on the LEDs P16 to P23 of a
' Demo Board or QuickStart. Debug the cog with OWLET while Spin keeps
' feeding it: a breakpoint on the MOV A, N line stops it at every number, and
' the Main RAM viewer's PAR page shows request and answer.
'
' Compile it with owlet_kernel.spin on the library path (see the manual,
' "Debugging on a real Propeller").
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

OBJ
  kernel : "owlet_kernel"

VAR
  long request                              ' PAR: the number, 0 once taken
  long answer                               ' PAR + 4: its square

PUB main | number
  dira[23..16]~~
  kernel.start(@owlet, @request)
  repeat
    repeat number from 1 to 15
      request := number
      repeat while request                  ' the cog clears it when done:
        waitcnt(clkfreq / 1000 + cnt)       ' a look each millisecond
      outa[23..16] := answer
      waitcnt(clkfreq / 4 + cnt)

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

start         mov     ask, par
              mov     tell, par
              add     tell, #4
wait          rdlong  n, ask  wz    ' a number from Spin?
        if_z  jmp     #wait
              mov     a, n          ' <BP> a * b, bit by bit
              mov     b, n
              mov     product, #0
multiply      shr     b, #1  wc
        if_c  add     product, a
              shl     a, #1
              tjnz    b, #multiply
              wrlong  product, tell ' the answer first,
              wrlong  zero, ask     ' then the request taken
              jmp     #wait

zero          long    0
ask           res     1
tell          res     1
n             res     1
a             res     1
b             res     1
product       res     1
