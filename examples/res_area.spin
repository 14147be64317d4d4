' Fills a buffer reserved with RES at the end of the code. RES takes cog
' addresses but emits nothing, so its longs hold whatever was there before;
' keep RES lines last.
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

DAT
              org     0
entry         long    0,0,0,0,0,0           ' the debug kernel's twelve longs
              long    0,0,0,0,0,0

start         mov     ptr, #buffer
              mov     count, #8
fill          movd    store, ptr            ' <BP> point the store at the next long
              add     ptr, #1
store         mov     0-0, count
              djnz    count, #fill
done          jmp     #done                 ' <BP> buffer holds 8, 7, ... 1

ptr           res     1
count         res     1
buffer        res     8
