; hello64.asm - writes a greeting with the write system call
; nasm -f elf64 hello64.asm && ld -o hello64 hello64.o

%define SYS_WRITE 1
%define SYS_EXIT  60
%include "macros.inc"

        global  _start
        extern  printf

section .data
msg:    db      "Hello, world!", 10, 0   ; the greeting
len     equ     $ - msg
quote   db      'it''s a "quote"', 0
path    db      `a\tb\n`, 0
table   dd      0x10, 20h, 0b1010, 17q, 1010b
pi      dq      3.14159
buffer  times 64 db 0

section .bss
scratch resb    256

section .text
_start:
        mov     rax, SYS_WRITE          ; write(1, msg, len)
        mov     rdi, 1
        lea     rsi, [rel msg]
        mov     rdx, len
        syscall
.loop:  dec     rcx
        jnz     .loop
        mov     byte [scratch], al
        mov     dword [rbp-8], 0xFFFF
        movaps  xmm0, [rsp+16]
        mov     rax, SYS_EXIT
        xor     edi, edi                ; status 0
        syscall

; The 16-bit spellings: bracketed directives, h suffixes and $$.
[bits 16]
print:
        lodsb
        or      al, al
        jz      .done
        mov     ah, 0Eh                 ; teletype output
        int     10h
        jmp     short print
.done:  ret

%macro PAD 1
        times %1 - ($ - $$) db 0
%endmacro
        PAD     510
        dw      0xAA55
