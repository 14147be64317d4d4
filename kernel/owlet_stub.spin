' The debug kernel's twelve longs, which go first in the DAT block of the
' cog to debug, right after its "org 0"; the cog's own code follows at cog
' address 12. Copy the lines between the two rulers unchanged: the kernel's start
' (owlet_kernel.spin) checks them before it starts the cog, and a
' breakpoint jumps to cog address 0 and leaves its return address in
' register 9.
'
' The stub does one thing: it takes an instruction from the monitor's
' mailbox in hub RAM and executes it, over and over, with a pause of 511
' clocks after each look at the mailbox (so the cog rests while it waits).
' Its loop changes no flag and no register outside cog addresses 0 to 11,
' so the code being debugged keeps its Z, C and registers while the
' monitor reads and writes the cog through it.

DAT
              org     0
'------------------------------------------------------------------------------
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
'------------------------------------------------------------------------------
