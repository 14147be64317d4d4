' The listing's colours in one source, for the manual's picture: the program
' counter's row (start, after the load), a breakpoint, a watchpoint, a
' breakpoint on an instruction that the code changes (the RET that the CALL
' patches), and a res line that code follows, against the res rule.
DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     count, #3
loop          add     sum, count            ' <BP> a breakpoint
              djnz    count, #loop          ' <WP> a watchpoint
              call    #show
done          jmp     #done

show          mov     outa, sum
show_ret      ret                           ' <BP> CALL patches it
count         res     1
sum           long    0                     ' code after res
