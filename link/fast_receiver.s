; The fast receiver: loaded into the KIM-1 through the monitor's own paced L
; loader, started with G, it then talks on the teletype pins at 57600 baud
; with two stop bits, 17 cycles a bit (fast_receiver.h has the arithmetic),
; where the monitor's own routines, timed by a loop of 14 cycles, cannot go.
;
; It only obeys. Each command is ten bytes of code from the host, stored
; from the last to the first after FIRST's opcode (X counts down), then run:
;   FIRST  LDY #f        the first index; the command runs Y from f to $FF
;   PRE    3 bytes       JSR rx (a write), a harmless BIT, or JMP address
;   MEM    3 bytes       STA base,Y (a write) or LDA base,Y
;   POST   3 bytes       JMP TAIL (a write: no time for the check between
;                        two bytes), BIT (the check) or JSR tx (a read back)
; then the check's two sums and the loop, then the answer: the two sums, S2
; then S1 (a read back's bytes went out before it). The host builds the ten
; bytes (fast_receiver.cpp), so the receiver needs no command table, and a
; JMP in PRE starts a program or goes back to the monitor.
;
; The check: S1 += byte, S2 += S1, each ADC taking in the carry the one
; before left, so that no carry is lost as in a sum modulo 256 (Fletcher-16's
; end-around carry, deferred to the next addition). A CRC-16 takes about 100
; cycles a byte without a table, and a table does not fit in these 101 bytes;
; this takes 16. In a read back TX leaves the carry clear before each byte's
; S1. The sums run on from command to command: the host knows them from the
; last answer.
;
; It keeps to its own bytes: no zero page (the image may use all of it, and
; the monitor's is $EF-$FF; a BIT of $00 is only a delay, a read), nothing
; at $17E7-$17FF; the stack is left as G left it (the monitor's START takes
; it as it is). The whole receiver must sit in one page: a branch across a
; page takes a cycle more, and the bit loops are counted to the cycle.
        .setcpu "6502"

SAD     = $1740         ; 6530-002 port A: PA7 is the teletype line in, mark reads 1
SBD     = $1742         ; port B: PB0 the line out; PB1-PB4 select the keypad row
                        ; (row 3, the TTY jumper's), PB5 low keeps the input on

        .export entry, first, pre, mem, post, tail, rx, tx, s1
        .segment "CODE"

entry:  CLD                     ; the check adds in binary; G restored the user's flags
command:
        LDX #9
header: JSR rx
        STA first+1,X
        DEX
        BPL header
first:  LDY #0
pre:    BIT s1
mem:    LDA s1,Y
post:   BIT s1
        ADC s1
        STA s1
        ADC s2
        STA s2
tail:   INY
        BNE pre
        INY                     ; the answer: S2 (s1+1), then S1
answer: LDA s1,Y
        JSR tx
        DEY
        BPL answer
        BMI command

; One byte from the host into A. The start bit is seen within the 7 cycles
; of POLL; the first data bit is read 25 cycles after it was seen, about 1.5
; bits after its edge, and every later bit 17 cycles on. The marker bit in A
; falls into the carry after the eighth bit. A write's next POLL reads the
; line 39 cycles after the byte's last bit was read: at the end of the second
; stop bit (42.5 cycles on from its middle at 2 % slow), where one stop bit
; would leave 25.5.
rx:     LDA #$80
poll:   BIT SAD
        BMI poll
        JSR delay12
        BIT $00                 ; 3, a read: only a delay
rbit:   NOP                     ; 4
        NOP
        ASL SAD                 ; 6, PA7 into the carry (the port's pins are inputs:
                                ; what the write puts in its data register goes nowhere)
        NOP                     ; 2
        ROR A                   ; 2
        BCC rbit                ; 3: 17 cycles a bit
delay12:
        RTS

; A to the host: a start bit, eight data bits, a stop bit, 17 cycles each
; (the start bit and the last data bit 19). Keeps A and Y, not X; leaves the
; carry clear, which a read back's check then adds in (receiver_check.h).
; The byte goes out of TXBYTE from the lowest bit, a marker bit above it:
; when the marker is all that is left, LSR sets Z and the carry, and the
; marker goes out once more as the stop bit; the next LSR clears the carry.
tx:     LDX #$06                ; PB0 low: the start bit
        STX SBD
        PHA
        SEC
        ROR A                   ; the lowest bit into the carry, the marker in
        STA txbyte
txbit:  LDA #$03                ; $06 or $07 with PB0 the carry
        ROL A
        STA SBD
        LSR txbyte              ; 6
        BNE txbit               ; 3: 17 cycles a bit
        BCS txbit               ; the marker, once more: the stop bit
        PLA
        RTS

s1:     .byte 0
s2:     .byte 0
txbyte: .byte 0
