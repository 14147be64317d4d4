{{ A full-duplex serial line for the benchmarks: one PASM cog runs a
   receiver and a transmitter as two tasks (JMPRET), the receiver sampling
   its pin in the middle of each bit, the transmitter driving its pin with
   counter A in NCO mode: with FRQA 0 the pin is PHSA's bit 31, written once
   a bit. 16-byte buffers in hub RAM each way. }}

VAR
  long cog
  long rxHead, rxTail, txHead, txTail   ' read by the cog from PAR on
  long rxMask, txPin, bitTicks, buffers
  byte rxBuffer[16], txBuffer[16]

PUB Start(rxPinNumber, txPinNumber, baud) : okay
  Stop
  rxHead := rxTail := txHead := txTail := 0
  rxMask := |< rxPinNumber
  txPin := txPinNumber
  bitTicks := clkfreq / baud
  buffers := @rxBuffer
  okay := cog := cognew(@serial, @rxHead) + 1

PUB Stop
  if cog
    cogstop(cog - 1)
    cog := 0

PUB Rx : c
  repeat while rxTail == rxHead
  c := rxBuffer[rxTail]
  rxTail := (rxTail + 1) & 15

PUB Tx(c)
  repeat while ((txHead + 1) & 15) == txTail
  txBuffer[txHead] := c
  txHead := (txHead + 1) & 15

PUB Str(text)
  repeat strsize(text)
    Tx(byte[text++])

PUB Dec(value) | divisor, printing
  if value < 0
    Tx("-")
    -value
  divisor := 1_000_000_000
  printing := false
  repeat 10
    if value => divisor or printing or divisor == 1
      Tx("0" + value / divisor)
      value //= divisor
      printing := true
    divisor /= 10

PUB Hex(value, digits)
  value <<= (8 - digits) << 2
  repeat digits
    Tx(lookupz((value <-= 4) & $F : "0".."9", "A".."F"))

DAT
              org       0
serial        mov       t1, par
              add       t1, #4 << 2         ' rxMask
              rdlong    rxmask_, t1
              add       t1, #4
              rdlong    t2, t1              ' txPin
              add       t1, #4
              rdlong    ticks, t1
              add       t1, #4
              rdlong    rxbuf, t1
              mov       txbuf, rxbuf
              add       txbuf, #16
              mov       frqa, #0
              neg       phsa, #1            ' the line idles high
              movs      ctra, t2
              movi      ctra, #%00100_000   ' NCO on the transmit pin
              mov       t1, #1
              shl       t1, t2
              mov       dira, t1
              mov       txcode, #transmit

receive       jmpret    rxcode, txcode      ' the transmitter's turn
              test      rxmask_, ina  wc
        if_c  jmp       #receive            ' no start bit
              mov       rxbits, #9
              mov       rxtime, ticks
              shr       rxtime, #1
              add       rxtime, cnt         ' the middle of the start bit
:bit          add       rxtime, ticks
:wait         jmpret    rxcode, txcode
              mov       t1, rxtime
              sub       t1, cnt
              cmps      t1, #0  wc
        if_nc jmp       #:wait
              test      rxmask_, ina  wc
              rcr       rxdata, #1
              djnz      rxbits, #:bit
              shr       rxdata, #32 - 9
              and       rxdata, #$FF
              rdlong    t1, par             ' rxHead
              add       t1, rxbuf
              wrbyte    rxdata, t1
              sub       t1, rxbuf
              add       t1, #1
              and       t1, #15
              wrlong    t1, par
              jmp       #receive

transmit      jmpret    txcode, rxcode      ' the receiver's turn
              mov       t1, par
              add       t1, #2 << 2         ' txHead
              rdlong    t2, t1
              add       t1, #4              ' txTail
              rdlong    t3, t1
              cmp       t2, t3  wz
        if_z  jmp       #transmit
              add       t3, txbuf
              rdbyte    txdata, t3
              sub       t3, txbuf
              add       t3, #1
              and       t3, #15
              wrlong    t3, t1
              or        txdata, #$100       ' the stop bit
              shl       txdata, #1          ' the start bit
              mov       txbits, #10
              mov       txtime, cnt
:bit          shr       txdata, #1  wc
              negc      phsa, #1            ' bit 31 is the line
              add       txtime, ticks
:wait         jmpret    txcode, rxcode
              mov       t1, txtime
              sub       t1, cnt
              cmps      t1, #0  wc
        if_nc jmp       #:wait
              djnz      txbits, #:bit
              jmp       #transmit

t1            res       1
t2            res       1
t3            res       1
rxmask_       res       1
ticks         res       1
rxbuf         res       1
txbuf         res       1
rxcode        res       1
txcode        res       1
rxbits        res       1
rxtime        res       1
rxdata        res       1
txbits        res       1
txtime        res       1
txdata        res       1
