' Adds 10 + 9 + ... + 1 in a DJNZ loop and writes the sum to the hub long
' PAR points at (start owlet-sim with --par $7000 to see it in the Main RAM
' viewer at $7000).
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

start         mov     count, #10
              mov     sum, #0
loop          add     sum, count    ' <WP> sum, each pass
              djnz    count, #loop  ' 4 clocks back, 8 on
              wrlong  sum, par      ' <BP> sum is 55 here
done          jmp     #done

count         res     1
sum           res     1
