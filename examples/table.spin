' Sums a table of longs by patching the source field of an instruction
' (MOVS), the usual way to index cog memory.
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

start         mov     index, #0
              mov     total, #0
again         mov     ptr, #table
              add     ptr, index
              movs    fetch, ptr    ' <BP> patches fetch
              add     index, #1     ' one between, then use
fetch         mov     value, 0-0
              add     total, value
              cmp     index, #4      wz
        if_ne jmp     #again
done          jmp     #done         ' <BP> total is 26 here

table         long    3, 5, 7, 11

index         res     1
ptr           res     1
value         res     1
total         res     1
