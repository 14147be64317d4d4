'------------------------------------------------------------------------------
' OWLET debug kernel: the monitor, its start method and the program's text.
'
' A program to debug carries two parts. The stub, the twelve longs of
' owlet_stub.spin, goes first in the DAT block of the cog to debug. This
' object's monitor runs in a cog of its own: it owns the serial line to the
' PC (P31 receive, P30 transmit, 115200 baud) and obeys the debugger's
' commands by handing the stub one instruction at a time through a mailbox
' in hub RAM. Cost: the stub's twelve longs of the debugged cog, the
' monitor's cog, and this object's DAT in hub RAM (the monitor's code, its
' parameters and its two buffers).
'
' Use, from the program's top object:
'
'   OBJ
'     kernel : "owlet_kernel"
'   PUB main
'     kernel.start(@owlet, parameter)    ' owlet: the stub's first long
'     kernel.str(string("n="))           ' text for the debugger's Terminal
'     kernel.dec(42)
'
' How the monitor works the cog: every instruction it writes into the
' mailbox runs in the stub's slot (cog address 3) with the code's own flags,
' so a breakpoint changes neither Z nor C, a step runs the user's
' instruction with them, and the monitor reads a register with
' "mov 9, reg" + "wrlong 9, data" and writes one with "rdlong reg, data".
' The stub takes an instruction before it runs it; the next one taken
' proves the last one done. While the code runs, the mailbox holds a
' never-executed long that the stub takes when it comes home.
'
' The program's text: tx, str and dec (and PASM code, see text_in below)
' put bytes into a small ring in hub RAM; the monitor sends them to the
' debugger in reports of their own while the code runs and right before
' each break report (never between a request and its answer). While the
' cog stands at a break the text waits, and tx waits for room once the ring
' is full. Until a debugger first speaks, the text goes out as plain bytes,
' as from a serial object, so that a terminal shows it.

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
  STUB_LONGS  = 8               ' longs start checks: the code and the slot
  USER_START  = 12
  STEP_RETURN = 8               ' reported after a step: the long after a slot
  PROBE       = 1               ' a long whose condition is never: a marker

  BAUD        = 115_200
  RX_PIN      = 31
  TX_PIN      = 30
  ' The slowest system clock at which the monitor keeps up with the line:
  ' start refuses a slower one.
  MIN_CLOCK   = 64_000_000
  RX_SIZE     = 128             ' bytes the monitor holds while it is busy
  TEXT_SIZE   = 64              ' bytes of the program's text waiting to go

  ' The line's timing in clocks. A bit due within NEAR clocks is waited
  ' for: about the monitor's longest stretch between two turns of the line,
  ' so that hardly a bit is late, yet short enough that at the slowest clock
  ' the line leaves the monitor time between the bits of a byte coming in
  ' and one going out. One due within SOON is taken at once, a WAITCNT
  ' being too slow to catch it.
  NEAR        = 176
  SOON        = 24
  LOOK_WAIT   = 64              ' longer than one look while a bit is waited for

  ' What a byte from the receiver carries above its eight bits: the line
  ' was quiet before it (an entry of bit 9 alone is no byte: bytes were
  ' refused here).
  MARK_QUIET  = $100

  ' What the stub is doing, as the monitor knows it.
  #0, HOME, RUNNING, GONE

PUB start(entry, parameter) | i
'' Starts the monitor in a new cog; the monitor starts the cog to debug with
'' its code at hub address entry (the stub first) and PAR = parameter, which
'' then waits for the debugger at cog address 12. Returns that cog's number
'' plus one, or 0 when the system clock is below MIN_CLOCK, the stub is
'' missing or no cog was free.
  if clkfreq < MIN_CLOCK
    return 0
  repeat i from 0 to constant(STUB_LONGS - 1)
    if long[entry][i] <> stub_code[i]
      return 0
  code_addr := entry
  code_par := parameter
  cog_status := 0
  if cognew(@monitor, @code_addr) < 0
    return 0
  repeat while cog_status == 0
  return cog_status #> 0

PUB tx(c) | following
'' Puts the byte c into the debugger's Terminal (a 0 shows nothing). Waits
'' while the ring is full; does nothing when the monitor does not run.
  if cog_status < 1
    return
  following := (text_in + 1) & constant(TEXT_SIZE - 1)
  repeat while following == text_out
  text_buf[text_in] := c
  text_in := following

PUB str(s)
'' Puts the zero-terminated string at s into the debugger's Terminal.
  repeat strsize(s)
    tx(byte[s++])

PUB dec(number) | divisor, digit, shown
'' Puts number into the debugger's Terminal in decimal, "-" before a negative one.
  if number < 0
    tx("-")
  shown := false
  divisor := 1_000_000_000
  repeat 10
    ' Spin's / and // keep the dividend's sign, so a negative number (NEGX
    ' too) gives its digits as negative numbers.
    digit := ||(number / divisor // 10)
    if digit or shown or divisor == 1
      tx("0" + digit)
      shown := true
    divisor /= 10

DAT
' The monitor's parameters, at PAR: the code to debug and its PAR (set by
' start or by an image builder), the mailbox and the data long, and the
' started cog's number plus one (or -1) for start.
code_addr     long    0
code_par      long    0
mailbox       long    0
data_long     long    0
cog_status    long    0
' The program's text, a ring of TEXT_SIZE bytes at mailbox + 20: a writer
' puts a byte at text_buf[text_in], then sets text_in (at mailbox + 12) to
' the next index (modulo TEXT_SIZE), but only while that index is not
' text_out (mailbox + 16, the monitor's). PASM finds the mailbox's address
' in its cog register 8 (owlet_box). One writer at a time.
text_in       long    0
text_out      long    0
text_buf      byte    0[TEXT_SIZE]
' The bytes received while the monitor is busy: a word each, the byte and
' its marks.
rx_buf        word    0[RX_SIZE]

' The stub's code, as its source assembles it: start checks the code it is
' given against it.
stub_code     rdlong  DO_REG, BOX_REG
              tjz     DO_REG, #IDLE_REG
              wrlong  ZERO_REG, BOX_REG
              long    0
              mov     DO_REG, #511
              add     DO_REG, cnt
              waitcnt DO_REG, #0
              jmp     #0

              org     0
monitor       mov     t1, par
              rdlong  code, t1
              add     t1, #4
              rdlong  t2, t1                    ' the code's PAR
              mov     t3, #6                    ' the hub addresses of the
:address      add     t1, #4                    ' parameters that follow,
:put          mov     boxaddr, t1               ' boxaddr to textbuf
              add     :put, bit9                ' the next destination
              djnz    t3, #:address
              add     t1, #TEXT_SIZE
              mov     rxbuf, t1

              rdlong  clk, #0                   ' the clock frequency
              mov     t1, clk                   ' bitticks := clk / BAUD
:divide       sub     t1, baud_rate  wc
        if_nc add     bitticks, #1
        if_nc jmp     #:divide
              mov     interval, clk             ' pin reports: 3/32 s, about
              shr     interval, #3              ' ten times a second
              mov     t1, interval
              shr     t1, #2
              sub     interval, t1
              mov     gap, clk
              shr     gap, #6                   ' 1/64 s
              mov     quietticks, clk           ' 1/2048 s, about one packet's time
              shr     quietticks, #11

              or      outa, txmask              ' the line idles high
              or      dira, txmask

              ' The coginit long of the debugged cog: its PAR, its code.
              andn    t2, #3
              shl     t2, #16
              mov     cogword, code
              andn    cogword, #3
              shl     cogword, #2
              or      cogword, t2

              ' Start the cog, its code beginning with the stub (start, or
              ' the image's builder, has checked it).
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
              jmp     #:status
:refuse       neg     t1, #1
:status       wrlong  t1, statusaddr

'------------------------------------------------------------------------------
' The main loop: bytes from the PC, and while the code runs, the stub's
' coming home, the program's text and the pin reports. With nothing to do
' at home, the monitor sleeps until the line moves, once a debugger has
' spoken; until then it sends the program's text as plain bytes.
main          call    #io
              cmp     rxtail, rxhead  wz
        if_ne jmp     #:got
              cmp     state, #RUNNING  wz
        if_e  jmp     #:poll
              tjnz    heard, #:idle
              rdlong  tin, textinaddr           ' before a debugger speaks, the
              and     tin, #TEXT_SIZE - 1       ' program's text goes out as it
              cmp     tin, tout  wz             ' is, as from a serial object
        if_e  jmp     #main
              call    #textchar
              wrlong  tout, textoutaddr
              call    #send
              jmp     #main
:idle         tjnz    rxbits, #main
              tjnz    txfull, #main
              tjnz    txbits, #main
              tjnz    rxbreak, #:high
              waitpne rxmask, rxmask            ' the next start bit, which
              mov     rxseen, cnt               ' began just now
              jmp     #main
:high         waitpeq rxmask, rxmask            ' the line coming up after a bad frame
              jmp     #main
:got          call    #feed
              jmp     #main
:poll         rdlong  t1, boxaddr  wz
        if_z  jmp     #arrived
              mov     t1, pintime
              sub     t1, cnt
              cmps    t1, #0  wc
        if_c  add     pintime, interval
        if_c  jmp     #:pins
              rdlong  tin, textinaddr
              call    #textgroup
              jmp     #main
:pins         mov     v, #6                     ' pin report: $0006, two free
              call    #sendlong                 ' bytes, then INA
              mov     v, ina
              call    #sendlong
              jmp     #main

' The stub took the marker: the code trapped, or the stepped instruction
' is done. The text written until now goes first. Register 9 holds the
' return address (8 after a step); a run that comes home with register 9
' as the run left it did not trap: it jumped to cog address 0, which the
' report tells apart (and as cog address 0 to a debugger that does not
' know the mark).
arrived       mov     state, #HOME
              rdlong  tin, textinaddr
:flush        call    #textgroup
              cmp     tin, tout  wz
        if_ne jmp     #:flush
              call    #breakword
              mov     t1, v
              shr     t1, #18
              cmp     t1, #STEP_RETURN  wz
        if_e  tjnz    runmode, #:jumped
              jmp     #sendbreak
:jumped       and     v, flag_bits
              or      v, jumped_word
sendbreak     or      v, break_tag
              call    #sendlong
              jmp     #main

' v := the break report's word in bits 16..26: Z, C and register 9's
' source field.
breakword     mov     x, i_shift
              call    #exec
              mov     x, i_z
              call    #exec
              mov     x, i_c
              call    #exec
              call    #fetch
              shl     v, #21
              shr     v, #5
breakword_ret ret

' Sends one report of the program's text up to index tin, if any waits:
' $06, "T", one or two characters (a 0 for none).
textgroup     and     tin, #TEXT_SIZE - 1       ' whatever a writer left there
              cmp     tin, tout  wz
        if_e  jmp     #textgroup_ret
              call    #io
              call    #textchar
              mov     v, b
              shl     v, #16
              call    #io
              cmp     tin, tout  wz
        if_ne call    #textchar
        if_ne shl     b, #24
        if_ne or      v, b
              wrlong  tout, textoutaddr         ' room for the writers
              or      v, text_tag
              call    #sendlong
textgroup_ret ret

textchar      mov     t1, textbuf
              add     t1, tout
              rdbyte  b, t1
              add     tout, #1
              and     tout, #TEXT_SIZE - 1
textchar_ret  ret

'------------------------------------------------------------------------------
' Packets: $05, the letter with bit 7 set, the value's low and high byte,
' taken from the receive buffer (an entry waits there). A second byte
' without bit 7 belongs to no packet and is taken afresh; so is a byte
' after a quiet line, the packet before it being cut short. Outside a
' packet, $00 and $01 stop the code.
feed          mov     heard, #1
              mov     t1, rxtail
              shl     t1, #1
              add     t1, rxbuf
              rdword  b, t1
              add     rxtail, #1
              and     rxtail, #RX_SIZE - 1
              test    b, bit9  wz               ' the refused mark
        if_nz jmp     #refuse_report
              test    b, #MARK_QUIET  wz
        if_nz mov     plen, #0
              and     b, #$FF
:again        tjnz    plen, #:more
              cmp     b, #5  wz
        if_e  mov     plen, #1
        if_e  jmp     #feed_ret
              cmp     b, #2  wc
        if_c  cmp     state, #HOME  wz
  if_c_and_nz call    #restart
              jmp     #feed_ret
:more         cmp     plen, #1  wz
        if_ne jmp     #:value
              test    b, #$80  wz
        if_z  mov     plen, #0
        if_z  jmp     #:again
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
              call    #io

              cmp     letter, #"p"  wz
        if_e  call    #restart
              cmp     state, #RUNNING  wz       ' busy with the code: p alone
        if_e  jmp     #feed_ret                 ' is obeyed
              cmp     letter, #"l"  wz
        if_e  and     dlong, high_half
        if_e  or      dlong, value
              cmp     letter, #"h"  wz
        if_e  andn    dlong, high_half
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
              call    #io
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

' The receiver's buffer ran full: the bytes after this place were refused.
refuse_report mov     plen, #0
              mov     v, refused_tag
              call    #sendlong
              jmp     #feed_ret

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
single        mov     runmode, #0
              mov     x, i_set
              or      x, #STEP_RETURN
              call    #exec
              mov     x, v
              jmp     #go
' r: the code runs from the address until it traps.
run           mov     runmode, #1
              mov     x, i_set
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
              call    #breakword
              jmp     #sendbreak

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
              and     txbyte, #$FF
              mov     txfull, #1
send_ret      ret

'------------------------------------------------------------------------------
' The serial line's turn, taken by every loop that waits: a look for a
' start bit, then every bit of the receiver and of the transmitter that
' falls due within NEAR clocks, each at its time, the earlier first. A
' frame is a start bit, eight data bits and one stop bit. A bit is waited
' for with WAITCNT, except while the receiver is idle: then the line is
' looked at meanwhile, so that a start bit is seen soon after its edge.
' For a bit after each byte, when the next one may follow at once, the
' line is watched all the time.
io            call    #look
              tjnz    txbits, #:due
              tjz     txfull, #:due
              call    #txload                   ' the line is free: the byte
              mov     txtime, cnt               ' goes out at once
              add     txtime, #SOON
:due          mov     txwait, far
              tjz     txbits, #:rx
              mov     txwait, txtime
              sub     txwait, cnt
:rx           tjnz    rxbits, #:frame
              mov     t4, cnt
              sub     t4, rxlast
              cmp     t4, bitticks  wc          ' watching
        if_nc cmps    txwait, #NEAR  wc         ' or a bit to send
        if_nc jmp     #:leave
              cmps    txwait, #LOOK_WAIT  wc
        if_c  jmp     #:txat
              call    #look
              jmp     #:due
:frame        mov     rxwait, rxtime
              sub     rxwait, cnt
              cmps    rxwait, txwait  wc
        if_nc jmp     #:txframe
              cmps    rxwait, #NEAR  wc
        if_nc jmp     #:leave
              mov     t4, rxtime
              sub     t4, cnt
              cmps    t4, #SOON  wc
        if_nc waitcnt rxtime, #0
              call    #rxbit
              add     rxtime, bitticks
              jmp     #:due
:txframe      cmps    txwait, #NEAR  wc
        if_nc jmp     #:leave
:txat         mov     t4, txtime
              sub     t4, cnt
              cmps    t4, #SOON  wc
        if_nc waitcnt txtime, #0
              call    #txbit
              add     txtime, bitticks
              jmp     #:due
' A byte received waits until the line leaves time to put it into the
' buffer, so that its storing makes no bit late. When the buffer has one
' place left, the refused mark takes it, and the bytes that follow are refused
' until one comes after a quiet line and finds room.
:leave        tjz     rxready, #io_ret
              mov     rxready, #0
              tjz     rxrefuse, #:room
              test    rxbyte, #MARK_QUIET  wz
        if_z  jmp     #io_ret
:room         mov     t4, rxtail
              sub     t4, rxhead
              sub     t4, #1
              and     t4, #RX_SIZE - 1          ' places free
              tjz     t4, #io_ret
              cmp     t4, #1  wz                ' the last one: the mark
        if_e  mov     rxbyte, bit9
              muxz    rxrefuse, #1
              mov     t4, rxhead
              shl     t4, #1
              add     t4, rxbuf
              wrword  rxbyte, t4
              add     rxhead, #1
              and     rxhead, #RX_SIZE - 1
io_ret        ret

' The idle receiver looks at the line. While it is high, the time is
' noted; once it is low, a start bit began between that time and now, and
' its middle comes half a bit after their midpoint. A byte that follows a
' quiet line gets MARK_QUIET. After a bad frame the line must come up
' before a start bit counts.
look          tjnz    rxbits, #look_ret
              test    rxmask, ina  wz
              mov     rxtime, cnt
        if_nz mov     rxseen, rxtime
        if_nz mov     rxbreak, #0
        if_nz jmp     #look_ret
              tjnz    rxbreak, #look_ret
              sub     rxtime, rxseen
              add     rxtime, bitticks
              shr     rxtime, #1
              add     rxtime, rxseen            ' the start bit's middle
              mov     t4, rxtime
              sub     t4, rxlast
              cmp     t4, quietticks  wc
              muxnc   rxquiet, #MARK_QUIET
              mov     rxbits, #10
look_ret      ret

' The receiver's bit, sampled now: a start bit that is not low was a
' glitch; a stop bit that is not high makes a bad frame, dropped. A byte
' waits with its mark for the buffer.
rxbit         test    rxmask, ina  wc
              rcr     rxdata, #1
              sub     rxbits, #1
              cmp     rxbits, #9  wz
  if_z_and_c  jmp     #:glitch
              tjnz    rxbits, #rxbit_ret
        if_nc mov     rxbreak, #1
        if_nc jmp     #rxbit_ret
              mov     rxlast, rxtime
              mov     rxseen, rxtime            ' the stop bit was high
              mov     rxbyte, rxdata
              shr     rxbyte, #23
              and     rxbyte, #$FF
              or      rxbyte, rxquiet
              mov     rxready, #1
              jmp     #rxbit_ret
:glitch       mov     rxbits, #0
              mov     rxseen, rxtime            ' the line was up
rxbit_ret     ret

' The transmitter's bit, put out now; after the stop bit, the next byte's
' start bit when one waits.
txbit         sub     txbits, #1  wz
        if_z  jmp     #:end
              shr     txshift, #1  wc
              muxc    outa, txmask
              cmp     txbits, #10  wz           ' a start bit put out late times
        if_z  mov     txtime, cnt               ' the frame's other edges
              jmp     #txbit_ret
:end          tjz     txfull, #txbit_ret
              call    #txload
              jmp     #txbit
txbit_ret     ret

' The byte waiting becomes the frame going out: 11 steps, the last one
' the stop bit's end.
txload        mov     txshift, txbyte
              or      txshift, #$100
              shl     txshift, #1
              mov     txbits, #11
              mov     txfull, #0
txload_ret    ret

'------------------------------------------------------------------------------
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
' A jump to cog address 0 in a break report: bit 11 of the word, and
' return address 1 (cog address 0 to a debugger that ignores bit 11).
jumped_word   long    ($800 | 1 << 2) << 16
flag_bits     long    %11 << 16
text_tag      long    $5406                     ' "T": the program's text
refused_tag   long    $5206                     ' "R": bytes were refused
' Bit 9: a receive buffer's entry that is no byte but the mark that bytes
' were refused; added to an instruction, the next destination register.
bit9          long    1 << 9
probe_long    long    PROBE
high_half     long    $FFFF_0000
baud_rate     long    BAUD
txmask        long    |< TX_PIN
rxmask        long    |< RX_PIN
far           long    $7FFF_FFFF
zero          long    0
dcog          long    8                         ' the debugged cog; 8: none
state         long    GONE
runmode       long    0                         ' 1 while r runs the code
heard         long    0                         ' 1 once a byte has come from the PC
plen          long    0
rxhead        long    0
rxtail        long    0
txfull        long    0
rxbits        long    0                         ' bits left of the byte coming in
txbits        long    0                         ' steps left of the byte going out
rxbreak       long    0                         ' a bad frame: the line must come up
rxquiet       long    0                         ' the byte coming in follows a quiet line
rxrefuse      long    0                         ' the buffer ran full
rxseen        long    0                         ' when the idle line was last seen high
rxlast        long    0
rxready       long    0                         ' a byte waits to go into the buffer
tout          long    0                         ' where the ring's text goes on
bitticks      long    0

code          res     1
cogword       res     1
boxaddr       res     1                         ' these six in this order
dataaddr      res     1
statusaddr    res     1
textinaddr    res     1
textoutaddr   res     1
textbuf       res     1
rxbuf         res     1
clk           res     1
interval      res     1
gap           res     1
quietticks    res     1
t1            res     1
t2            res     1
t3            res     1
              fit     496
' The main loop's registers lie over the start's code, which has done its
' work by then.
              org     monitor
tin           res     1
pintime       res     1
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
t4            res     1
rxwait        res     1
txwait        res     1
rxtime        res     1
rxdata        res     1
rxbyte        res     1
txbyte        res     1
txshift       res     1
txtime        res     1
