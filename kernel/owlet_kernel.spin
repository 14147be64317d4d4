' OWLET debug kernel: the monitor and its start method.
'
' A program to debug carries two parts. The stub, the twelve longs of
' owlet_stub.spin, goes first in the DAT block of the cog to debug. This
' object's monitor runs in a cog of its own: it owns the serial line to the
' PC (P31 receive, P30 transmit, 115200 baud) and obeys the debugger's
' commands by handing the stub one instruction at a time through a mailbox
' in hub RAM. Cost: the stub's twelve longs of the debugged cog, the
' monitor's cog, and this object's DAT in hub RAM (the monitor's code and
' five longs).
'
' Use, from the program's top object:
'
'   OBJ
'     kernel : "owlet_kernel"
'   PUB main
'     kernel.start(@owlet, parameter)    ' owlet: the stub's first long
'
' How the monitor works the cog: every instruction it writes into the
' mailbox runs in the stub's slot (cog address 3) with the code's own flags,
' so a breakpoint changes neither Z nor C, a step runs the user's
' instruction with them, and the monitor reads a register with
' "mov 9, reg" + "wrlong 9, data" and writes one with "rdlong reg, data".
' The stub takes an instruction before it runs it; the next one taken
' proves the last one done. While the code runs, the mailbox holds a
' never-executed long that the stub takes when it comes home.

CON
  ' Cog addresses in the debugged cog: the stub's slot, its two hub
  ' pointers, its scratch register (where a breakpoint leaves its return
  ' address) and the first long of the user's code.
  DO_REG      = 3
  IDLE_REG    = 4
  BOX_REG     = 8
  RETURN_REG  = 9
  DATA_REG    = 10
  ZERO_REG    = 11
  STUB_LONGS  = 8               ' longs the monitor checks: the code and the slot
  USER_START  = 12
  STEP_RETURN = 8               ' reported after a step: the long after a slot
  PROBE       = 1               ' a long whose condition is never: a marker

  BAUD        = 115_200
  RX_PIN      = 31
  TX_PIN      = 30
  RX_SIZE     = 16              ' bytes the monitor holds while it is busy
  LOOK_CLOCKS = 100             ' about one round of the main loop
  MIN_REST    = 16              ' a WAITCNT's target must not pass meanwhile

  ' What the stub is doing, as the monitor knows it.
  #0, HOME, RUNNING, GONE

PUB start(entry, parameter)
'' Starts the monitor in a new cog; the monitor starts the cog to debug with
'' its code at hub address entry (the stub first) and PAR = parameter, which
'' then waits for the debugger at cog address 12. Returns that cog's number
'' plus one, or 0 when no cog was free or the stub is missing.
  code_addr := entry
  code_par := parameter
  cog_status := 0
  if cognew(@monitor, @code_addr) < 0
    return 0
  repeat while cog_status == 0
  return cog_status #> 0

DAT
' The monitor's parameters, at PAR: the code to debug and its PAR (set by
' start or by an image builder), the mailbox and the data long, and the
' started cog's number plus one (or -1) for start.
code_addr     long    0
code_par      long    0
mailbox       long    0
data_long     long    0
cog_status    long    0

              org     0
monitor       mov     t1, par
              rdlong  code, t1
              add     t1, #4
              rdlong  t2, t1                    ' the code's PAR
              add     t1, #4
              mov     boxaddr, t1
              add     t1, #4
              mov     dataaddr, t1
              add     t1, #4
              mov     statusaddr, t1
              wrlong  zero, boxaddr

              rdlong  clk, #0                   ' the clock frequency
              mov     dn, clk
              mov     dd, baud_rate
              call    #divide
              mov     bitticks, dq
              mov     dn, clk
              mov     dd, #10
              call    #divide
              mov     interval, dq              ' pin reports ten times a second
              mov     gap, clk
              shr     gap, #6                   ' 1/64 s
              mov     rest, bitticks            ' a quarter of a bit between
              shr     rest, #2                  ' two looks at the line, the
              sub     rest, #LOOK_CLOCKS        ' look itself included; none
              cmps    rest, #MIN_REST  wc       ' when the clock leaves too
        if_c  mov     rest, #0                  ' little for a WAITCNT
              mov     halfbit, bitticks
              shr     halfbit, #1

              or      outa, txmask              ' the line idles high
              or      dira, txmask

              ' The coginit long of the debugged cog: its PAR, its code.
              andn    t2, #3
              shl     t2, #16
              mov     cogword, code
              andn    cogword, #3
              shl     cogword, #2
              or      cogword, t2

              ' Start the cog only when its code begins with the stub.
              mov     t1, code
              mov     t3, #STUB_LONGS
:check        rdlong  t2, t1
              add     t1, #4
:compare      cmp     t2, stub_code  wz
        if_ne jmp     #:refuse
              add     :compare, #1
              djnz    t3, #:check
              mov     t1, code
              add     t1, #BOX_REG * 4
              wrlong  boxaddr, t1               ' the stub's two pointers
              add     t1, #(DATA_REG - BOX_REG) * 4
              wrlong  dataaddr, t1
              mov     t1, cogword
              or      t1, #%1000                ' a free cog
              coginit t1  wc, wr
        if_c  jmp     #:refuse
              mov     dcog, t1
              mov     state, #HOME
              add     t1, #1
              wrlong  t1, statusaddr
              jmp     #main
:refuse       neg     t1, #1
              wrlong  t1, statusaddr

'------------------------------------------------------------------------------
' The main loop: bytes from the PC, and while the code runs, the stub's
' coming home and the pin reports. With nothing to do, the monitor waits
' for the next start bit, or while the code runs, rests a quarter of a bit
' between two looks (a simulated chip keeps up better; the receiver
' allows for the start bit being seen that late).
main          call    #io
              cmp     rxtail, rxhead  wz
        if_ne jmp     #:got
              tjz     plen, #:quiet
              mov     t1, cnt                   ' a packet left unfinished
              sub     t1, pkttime               ' for 1/64 s is forgotten
              cmp     t1, gap  wc
        if_nc mov     plen, #0
:quiet        cmp     state, #RUNNING  wz
        if_e  jmp     #:poll
              tjnz    plen, #main
              tjnz    txfull, #main
              tjnz    txbits, #main
              tjnz    rxbits, #main
              waitpne rxmask, rxmask
              mov     rxseen, cnt               ' the start bit's edge
              jmp     #main
:got          call    #rxget
              call    #feed
              jmp     #main
:poll         rdlong  t1, boxaddr  wz
        if_z  jmp     #arrived
              mov     t1, pintime
              sub     t1, cnt
              cmps    t1, #0  wc
        if_c  add     pintime, interval
        if_c  jmp     #:pins
              tjnz    txfull, #main
              tjnz    txbits, #main
              tjnz    rxbits, #main
              tjz     rest, #main
              mov     t1, rest
              add     t1, cnt
              waitcnt t1, #0
              jmp     #main
:pins         mov     v, #6                     ' pin report: $0006, two free
              call    #sendlong                 ' bytes, then INA
              mov     v, ina
              call    #sendlong
              jmp     #main

' The stub took the marker: the code trapped, or the stepped instruction
' is done. Register 9 holds the return address (8 after a step); the break
' report carries it with the flags.
arrived       mov     state, #HOME
report        mov     x, i_shift
              call    #exec
              mov     x, i_z
              call    #exec
              mov     x, i_c
              call    #exec
              call    #fetch
              shl     v, #21                    ' bits 0..10: Z, C, address
              shr     v, #5
              or      v, break_tag
              call    #sendlong
              jmp     #main

'------------------------------------------------------------------------------
' Packets: $05, the letter with bit 7 set, the value's low and high byte.
' A second byte without bit 7 belongs to no packet and is taken afresh;
' outside a packet, $00 and $01 stop the code.
feed          tjnz    plen, #:more
              cmp     b, #5  wz
        if_e  jmp     #:begin
              cmp     b, #2  wc
        if_c  cmp     state, #HOME  wz
  if_c_and_nz call    #restart
              jmp     #feed_ret
:begin        mov     plen, #1
              mov     pkttime, cnt
              jmp     #feed_ret
:more         mov     pkttime, cnt
              cmp     plen, #1  wz
        if_ne jmp     #:value
              test    b, #$80  wz
        if_z  mov     plen, #0
        if_z  jmp     #feed
              mov     letter, b
              and     letter, #$7F
              mov     plen, #2
              jmp     #feed_ret
:value        cmp     plen, #2  wz
        if_e  mov     value, b
        if_e  mov     plen, #3
        if_e  jmp     #feed_ret
              shl     b, #8
              or      value, b
              mov     plen, #0
              mov     addr, value
              and     addr, #$1FF

              cmp     letter, #"p"  wz
        if_e  call    #restart
              cmp     state, #RUNNING  wz       ' busy with the code: p alone
        if_e  jmp     #feed_ret                 ' is obeyed
              cmp     letter, #"l"  wz
        if_e  and     dlong, high_half
        if_e  or      dlong, value
              cmp     letter, #"h"  wz
        if_e  and     dlong, low_half
        if_e  shl     value, #16
        if_e  or      dlong, value
              cmp     letter, #"i"  wz
        if_e  mov     v, code
        if_e  call    #sendlong
              cmp     letter, #"m"  wz
        if_e  jmp     #hub_page
              ' The rest needs the stub at home.
              cmp     state, #HOME  wz
        if_ne jmp     #feed_ret
              cmp     letter, #"d"  wz
        if_e  jmp     #cog_dump
              cmp     letter, #"b"  wz
        if_e  mov     v, i_jump                 ' the breakpoint: jmpret 9, #0
        if_e  or      v, break_bits
        if_e  jmp     #write
              cmp     letter, #"w"  wz
        if_e  mov     v, dlong
        if_e  jmp     #write
              cmp     letter, #"r"  wz
        if_ne cmp     letter, #"s"  wz
        if_ne cmp     letter, #"e"  wz
        if_ne jmp     #feed_ret                 ' no such command
              cmp     addr, #USER_START  wc
        if_c  jmp     #in_kernel
              cmp     letter, #"r"  wz
        if_e  jmp     #run
              cmp     letter, #"s"  wz
        if_e  jmp     #step_cmd
              mov     v, dlong
              jmp     #single
feed_ret      ret

' m: 512 bytes of hub memory from the address on.
hub_page      mov     n, #256
              shl     n, #1
:each         rdbyte  b, value
              call    #send
              add     value, #1
              djnz    n, #:each
              jmp     #feed_ret

' d: the 512 longs of the cog, each read as a source operand, so the
' special registers give their live values.
cog_dump      mov     n, #0
:each         mov     x, i_read
              or      x, n
              call    #exec
              call    #fetch
              cmp     state, #HOME  wz          ' the stub is gone: the PC
        if_ne jmp     #feed_ret                 ' sees a short dump
              call    #sendlong
              add     n, #1
              test    n, #$1FF  wz
        if_nz jmp     #:each
              jmp     #feed_ret

' b and w: a long into the cog, never into the kernel's own twelve.
write         cmp     addr, #USER_START  wc
        if_c  jmp     #feed_ret
              wrlong  v, dataaddr
              mov     x, addr
              shl     x, #9
              or      x, i_write
              call    #exec
              mov     x, #PROBE                 ' done before the data long
              call    #exec                     ' changes again
              jmp     #feed_ret

' s: the instruction at the address runs in the stub's slot. A JMPRET (or
' CALL) would note the slot as its return address, so it runs where it
' stands instead, as r does.
step_cmd      mov     x, i_read
              or      x, addr
              call    #exec
              call    #fetch
              mov     t1, v
              shr     t1, #23
              and     t1, #%111111_001
              cmp     t1, #%010111_001  wz
        if_e  jmp     #run
' e (and s): the long v runs in the slot with the code's flags; then the
' stub comes home with register 9 still 8, unless the long jumped away
' and the code trapped at a breakpoint.
single        mov     x, i_set
              or      x, #STEP_RETURN
              call    #exec
              mov     x, v
              jmp     #go
' r: the code runs from the address until it traps.
run           mov     x, i_set
              or      x, #STEP_RETURN
              call    #exec
              mov     x, addr
              or      x, i_jump
go            call    #exec
              cmp     state, #HOME  wz
        if_ne jmp     #feed_ret
              wrlong  probe_long, boxaddr
              mov     state, #RUNNING
              mov     pintime, cnt
              add     pintime, interval
              jmp     #feed_ret

' r, s or e in the kernel's own longs runs nothing: the break report comes
' at once, as from a breakpoint at that address.
in_kernel     mov     x, i_set
              add     addr, #1
              or      x, addr
              call    #exec
              jmp     #report

'------------------------------------------------------------------------------
' The debugged cog starts again from its hub image and waits in the stub.
restart       cmp     dcog, #8  wc
        if_nc jmp     #restart_ret              ' it was never started
              wrlong  zero, boxaddr
              mov     t1, cogword
              or      t1, dcog
              coginit t1
              mov     state, #HOME
restart_ret   ret

' Hands the stub instruction x and waits until it has been taken. A stub
' that does not take it within 1/64 s is gone: the monitor stops using it.
exec          cmp     state, #HOME  wz
        if_ne jmp     #exec_ret
              wrlong  x, boxaddr
              mov     deadline, cnt
              add     deadline, gap
:wait         call    #io
              rdlong  t1, boxaddr  wz
        if_z  jmp     #exec_ret
              mov     t1, deadline
              sub     t1, cnt
              cmps    t1, #0  wc
        if_nc jmp     #:wait
              mov     state, #GONE
              wrlong  zero, boxaddr
exec_ret      ret

' v := the stub's register 9.
fetch         mov     x, i_store
              call    #exec
              mov     x, #PROBE
              call    #exec
              rdlong  v, dataaddr
fetch_ret     ret

' Sends v, low byte first.
sendlong      mov     bytes, #4
:each         mov     b, v
              call    #send
              shr     v, #8
              djnz    bytes, #:each
sendlong_ret  ret

' Sends the low byte of b once the transmitter can take it.
send          call    #io
              tjnz    txfull, #send
              mov     txbyte, b
              mov     txfull, #1
send_ret      ret

' b := the oldest byte received (there is one).
rxget         movs    :take, rxtail
              add     rxtail, #1
:take         mov     b, 0-0
              cmp     rxtail, #rxbuf + RX_SIZE  wz
        if_e  mov     rxtail, #rxbuf
rxget_ret     ret

' dq := dn / dd, unsigned.
divide        mov     dr, #0
              mov     dcount, #32
:bit          shl     dn, #1  wc
              rcl     dr, #1
              cmpsub  dr, dd  wc
              rcl     dq, #1
              djnz    dcount, #:bit
divide_ret    ret

'------------------------------------------------------------------------------
' The serial line: a receiver and a transmitter that run as coroutines, a
' slice each whenever the monitor calls io, which it does in every loop
' that waits. Each keeps its own flags only within its slice.
io            jmpret  rxlink, rxpc
              jmpret  txlink, txpc
io_ret        ret

' Receiver: a start bit, then each bit sampled in its middle; a frame
' without its stop bit is dropped and the line waited for. The start bit
' began between the last look that saw the line high and this one: its
' middle is taken half a bit after the midpoint of the two.
rx            jmpret  rxpc, rxlink
              test    rxmask, ina  wz
        if_nz mov     rxseen, cnt
        if_nz jmp     #rx
              mov     rxtime, cnt
              sub     rxtime, rxseen
              shr     rxtime, #1
              add     rxtime, rxseen
              add     rxtime, halfbit
              mov     rxbits, #10
:bit          jmpret  rxpc, rxlink
              mov     t4, rxtime
              sub     t4, cnt
              cmps    t4, #0  wc
        if_nc jmp     #:bit
              test    rxmask, ina  wc
              rcr     rxdata, #1
              add     rxtime, bitticks
              djnz    rxbits, #:bit
              mov     rxseen, cnt               ' the stop bit was just looked at
              test    rxdata, start_bit  wz     ' a glitch, not a start bit
        if_nz jmp     #rx
              test    rxdata, stop_bit  wz
        if_z  jmp     #:idle
              shr     rxdata, #23
              and     rxdata, #$FF
              mov     t4, rxhead
              add     t4, #1
              cmp     t4, #rxbuf + RX_SIZE  wz
        if_e  mov     t4, #rxbuf
              cmp     t4, rxtail  wz            ' full: the byte is lost
        if_e  jmp     #rx
              movd    :put, rxhead
              mov     rxhead, t4
:put          mov     0-0, rxdata
              jmp     #rx
:idle         jmpret  rxpc, rxlink
              test    rxmask, ina  wz
        if_z  jmp     #:idle
              mov     rxseen, cnt
              jmp     #rx

' Transmitter: a start bit, eight data bits, a stop bit.
tx            jmpret  txpc, txlink
              tjz     txfull, #tx
              mov     txshift, txbyte
              and     txshift, #$FF
              or      txshift, #$100
              shl     txshift, #1
              mov     txfull, #0
              mov     txbits, #10
              mov     txtime, cnt
:bit          shr     txshift, #1  wc
              muxc    outa, txmask
              add     txtime, bitticks
:wait         jmpret  txpc, txlink
              mov     t5, txtime
              sub     t5, cnt
              cmps    t5, #0  wc
        if_nc jmp     #:wait
              djnz    txbits, #:bit
              jmp     #tx

'------------------------------------------------------------------------------
' The stub's code, as its source assembles it.
stub_code     rdlong  DO_REG, BOX_REG
              tjz     DO_REG, #IDLE_REG
              wrlong  ZERO_REG, BOX_REG
              long    0
              mov     DO_REG, #511
              add     DO_REG, cnt
              waitcnt DO_REG, #0
              jmp     #0

' Instructions for the stub, run in its slot.
i_read        mov     RETURN_REG, 0-0           ' | address
i_store       wrlong  RETURN_REG, DATA_REG
i_write       rdlong  0-0, DATA_REG             ' | address << 9
i_jump        jmp     #0-0                      ' | address
i_set         mov     RETURN_REG, #0-0          ' | value
i_shift       shl     RETURN_REG, #2
i_z           muxz    RETURN_REG, #1
i_c           muxc    RETURN_REG, #2

' What makes the jump a breakpoint: its result flag and register 9. The
' breakpoint long itself is made when it is planted, so that none stands in
' the monitor's image, which a debugged cog's RES longs may load.
break_bits    long    1 << 23 | RETURN_REG << 9
break_tag     long    $7F06
probe_long    long    PROBE
high_half     long    $FFFF_0000
low_half      long    $0000_FFFF
baud_rate     long    BAUD
txmask        long    |< TX_PIN
rxmask        long    |< RX_PIN
start_bit     long    |< 22
stop_bit      long    |< 31
zero          long    0
dcog          long    8                         ' the debugged cog; 8: none
state         long    GONE
plen          long    0
rxhead        long    rxbuf
rxtail        long    rxbuf
txfull        long    0
rxbits        long    0                         ' bits left of the byte coming in
txbits        long    0                         ' bits left of the byte going out
rxpc          long    rx
txpc          long    tx

code          res     1
cogword       res     1
boxaddr       res     1
dataaddr      res     1
statusaddr    res     1
clk           res     1
bitticks      res     1
interval      res     1
gap           res     1
rest          res     1
halfbit       res     1
rxseen        res     1
pintime       res     1
pkttime       res     1
deadline      res     1
letter        res     1
value         res     1
addr          res     1
dlong         res     1
n             res     1
bytes         res     1
b             res     1
v             res     1
x             res     1
t1            res     1
t2            res     1
t3            res     1
t4            res     1
t5            res     1
dn            res     1
dd            res     1
dq            res     1
dr            res     1
dcount        res     1
rxlink        res     1
txlink        res     1
rxtime        res     1
rxdata        res     1
txbyte        res     1
txshift       res     1
txtime        res     1
rxbuf         res     RX_SIZE
              fit     496
