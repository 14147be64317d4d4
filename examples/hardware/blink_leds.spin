' Runs a light along the eight LEDs of a Propeller Demo Board or a
' QuickStart board (P16 to P23), in a cog debugged through OWLET's kernel.
' Set a breakpoint on the MOV OUTA line and press F5 to see each LED come
' on; the pin viewer follows the light while it runs.
'
' The top object starts the kernel's monitor, which starts the DAT code
' below in a cog of its own and waits for OWLET on the Prop Plug's serial
' line (P30, P31). Compile it with owlet_kernel.spin on the library path
' (see the manual, "Debugging on a real Propeller").
CON
  _clkmode = xtal1 + pll16x
  _xinfreq = 5_000_000

OBJ
  kernel : "owlet_kernel"

PUB main
  kernel.start(@owlet, 0)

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

start         mov     dira, leds    ' P16 to P23: outputs
              mov     lit, first
loop          mov     outa, lit     ' <BP> one LED on
              mov     time, cnt
              add     time, delay
              waitcnt time, #0
              shl     lit, #1       ' the next one
              cmp     lit, last  wz, wc
        if_a  mov     lit, first    ' past P23: P16 again
              jmp     #loop

leds          long    $00FF_0000
first         long    |< 16
last          long    |< 23
delay         long    10_000_000    ' 1/8 s at 80 MHz
lit           res     1
time          res     1
