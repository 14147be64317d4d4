' The listing's colours in one source, for the manual's picture: the program
' counter's row (start, after the load), a breakpoint, a watchpoint, a row
' the chip does not hold (the picture changes it after the load), a
' breakpoint on an instruction that the code changes (the RET that the CALL
' patches), and a res line that code follows, against the res rule.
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

start         mov     count, #3
loop          add     sum, count            ' <BP> a breakpoint
              djnz    count, #loop          ' <WP> a watchpoint
              call    #show
done          jmp     #done

show          mov     outa, sum
show_ret      ret                           ' <BP> CALL patches it
count         res     1
sum           long    0                     ' code after res
