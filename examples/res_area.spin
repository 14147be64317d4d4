' Fills a buffer reserved with RES at the end of the code. RES takes cog
' addresses but emits nothing, so its longs hold whatever was there before;
' keep RES lines last.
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

start         mov     ptr, #buffer
              mov     count, #8
fill          movd    store, ptr    ' <BP> aim the store
              add     ptr, #1
store         mov     0-0, count
              djnz    count, #fill
done          jmp     #done         ' <BP> buffer: 8, 7 .. 1

ptr           res     1
count         res     1
buffer        res     8
